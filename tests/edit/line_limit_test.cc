// One line limit for editing and reading: no command makes a line longer than reading a file
// takes back (32,750 characters), and joining an empty line onto a full one always works.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/centre_case.h"
#include "edit/enter_char.h"
#include "edit/line_edit.h"
#include "edit/reformat.h"
#include "edit/replace_text.h"
#include "files/text_file.h"
#include "fixture.h"
#include "search/search.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

const std::string kFull(kMaxReadLine, 'f');

struct GrowCase {
  const char* Name;
  int32_t Col;
  bool Overwrite;
  void (*Command)();
};

void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.Name; }

void TypeX() { EnterChar('x'); }

class FullLine : public DirectEditTest, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(FullLine, RefusesToGrowBeyondWhatIsReadBack) {
  const GrowCase& c = GetParam();
  SetText({kFull, "next"});
  Cursor(1, c.Col);
  CurrentWindow->Overwrite = c.Overwrite;
  CurrentWindow->FirstCol = c.Col > 40 ? c.Col - 40 : 1;  // shown: nothing scrolls first
  Messages.LastMessage = 0;
  pc.Esc();  // for the message
  c.Command();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{kFull, "next"}));
  EXPECT_EQ(CurrentWindow->CursorCol, c.Col);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FullLine,
    ::testing::Values(GrowCase{"typed at column 1", 1, false, TypeX},
                      GrowCase{"typed in the middle", 20000, false, TypeX},
                      GrowCase{"typed behind the end", kMaxReadLine + 1, false, TypeX},
                      GrowCase{"overwritten behind the end", kMaxReadLine + 1, true, TypeX},
                      GrowCase{"Tab at column 1", 1, false, TabKey},
                      GrowCase{"Tab in the middle", 20000, false, TabKey}));

// Return carrying a full line to an indented margin is refused.
TEST_F(DirectEditTest, FullLineToAnIndentedMarginIsRefused) {
  SetText({kFull});
  Cursor(1, 1);
  CurrentWindow->LeftMargin = 2;
  Messages.LastMessage = 0;
  pc.Esc();
  ReturnKey();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(TextLines(), std::vector<std::string>{kFull});
  EXPECT_EQ(CurrentWindow->CurLine, Line(1));
  // at the margin of column 1 the whole line moves down
  CurrentWindow->LeftMargin = 1;
  Messages.LastMessage = 0;
  ReturnKey();
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"", kFull}));
}

TEST_F(DirectEditTest, AReplaceThatWouldOverfillTheLineIsRefused) {
  // 32,735 characters fill a line of that capacity: a replacement 16 longer would make 32,751.
  const std::string line = "a" + std::string(32734, 'f');
  SetText({line});
  ASSERT_EQ(Line(1)->Size, 32735);
  Cursor(1, 1);
  Search.SearchText = "a";
  Search.ReplaceText = std::string(17, 'x');
  Messages.LastMessage = 0;
  pc.Esc();
  EXPECT_FALSE(ReplaceAtCursor());
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(TextLines(), std::vector<std::string>{line});
  Search.ReplaceText = std::string(16, 'x');  // to the limit exactly
  EXPECT_TRUE(ReplaceAtCursor());
  EXPECT_EQ(TextLines(), std::vector<std::string>{std::string(16, 'x') + line.substr(1)});
}

TEST_F(DirectEditTest, CentringAFullLineToAnIndentedMarginIsRefused) {
  SetText({kFull});
  Cursor(1, 1);
  CurrentWindow->WordWrap = true;
  CurrentWindow->LeftMargin = 2;  // the full line would start in column 2
  CurrentWindow->RightMargin = 70;
  Messages.LastMessage = 0;
  pc.Esc();
  CentreLine();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(TextLines(), std::vector<std::string>{kFull});
}

struct ReplaceCase {
  const char* Name;
  int32_t Col;
  const char* Found;  // the characters replaced from Col on
  const char* With;
  bool Spelling;  // a spelling correction (ReplaceLineText) instead of a find-and-replace match
  bool Fits;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.Name; }

class FullLineReplace : public DirectEditTest, public ::testing::WithParamInterface<ReplaceCase> {};

// A match may reach into the blanks behind the last character; a correction may be longer.
TEST_P(FullLineReplace, KeepsTheLineWithinTheLimit) {
  const ReplaceCase& c = GetParam();
  SetText({kFull});
  Cursor(1, c.Col);
  const std::string found = c.Found;
  const std::string with = c.With;
  Messages.LastMessage = 0;
  pc.Esc();
  bool done = false;
  if (c.Spelling) {
    done = ReplaceLineText(Line(1), c.Col, static_cast<int32_t>(found.size()), with);
  } else {
    Search.SearchText = found;
    Search.ReplaceText = with;
    done = ReplaceAtCursor();
  }
  std::string expected = kFull;
  if (c.Fits) {
    expected.replace(static_cast<size_t>(c.Col - 1), found.size(), with);
    expected.erase(expected.find_last_not_of(' ') + 1);
  }
  EXPECT_EQ(done, c.Fits);
  EXPECT_EQ(Messages.LastMessage, c.Fits ? 0 : kMsgNoMemory);
  EXPECT_EQ(TextLines(), std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FullLineReplace,
    ::testing::Values(ReplaceCase{"a match ending in a blank behind the end", kMaxReadLine, "f ", "fx", false, false},
                      ReplaceCase{"the same, its blank kept", kMaxReadLine, "f ", "g ", false, true},
                      ReplaceCase{"a correction one longer", 1, "f", "xy", true, false},
                      ReplaceCase{"a correction as long", 1, "ff", "xy", true, true}));

// On its way through a paragraph the reformat indents each line to the left margin; a line it
// cannot break then (its one word is too long) may not stay longer than is read back.
class FullLineReformat : public EditorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FullLineReformat, LeavesNoLineBeyondTheLimit) {
  const bool oneWord = GetParam();
  std::string line = kFull;
  if (!oneWord) {
    for (size_t i = 2; i < line.size(); i += 3) line[i] = ' ';  // "ff ff ... ff"
  }
  pc.Paste(line);
  pc.Settle();
  CurrentWindow->LeftMargin = 2;
  CurrentWindow->RightMargin = 70;
  Keys("^Qr^B");
  EXPECT_EQ(Messages.LastMessage, oneWord ? kMsgWordTooLong : 0);
  if (oneWord) {
    pc.Esc();  // the message goes
    pc.Settle();
  }
  std::string joined;
  for (const std::string& l : TextLines()) {
    EXPECT_LE(l.size(), static_cast<size_t>(oneWord ? kMaxReadLine : 70));
    if (l.empty()) continue;
    joined += (joined.empty() ? "" : " ") + l.substr(l.find_first_not_of(' '));
  }
  EXPECT_EQ(joined, line);
}

INSTANTIATE_TEST_SUITE_P(Lines, FullLineReformat, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "OneWord" : "Words"; });

// Return with auto indent indents the new line like the one above: not beyond the limit.
TEST_F(DirectEditTest, AutoIndentRefusesToPassTheLimit) {
  const std::string indented = std::string(16, ' ') + "x";
  const std::string filled(32735, 'a');  // its capacity is exactly that, so 16 more fit it
  SetText({indented, filled});
  ASSERT_EQ(Line(2)->Size, 32735);
  Cursor(2, 1);
  Messages.LastMessage = 0;
  pc.Esc();
  AutoIndentLine();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{indented, filled}));
}

TEST_F(DirectEditTest, OverwritingInAFullLineStillWorks) {
  SetText({kFull});
  Cursor(1, kMaxReadLine);
  CurrentWindow->Overwrite = true;
  CurrentWindow->FirstCol = kMaxReadLine - 40;
  Messages.LastMessage = 0;
  EnterChar('x');
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_EQ(TextLines(), std::vector<std::string>{kFull.substr(0, kMaxReadLine - 1) + "x"});
}

struct JoinCase {
  const char* Name;
  int Line;
  int32_t Col;
  void (*Command)();
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.Name; }

class EmptyLineJoin : public DirectEditTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(EmptyLineJoin, OntoAFullLineSucceeds) {
  const JoinCase& c = GetParam();
  SetText({kFull, "", "after"});
  Cursor(c.Line, c.Col);
  Messages.LastMessage = 0;
  c.Command();
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{kFull, "after"}));
  EXPECT_EQ(CurrentWindow->CurLine, Line(1));
  EXPECT_EQ(CurrentWindow->CursorCol, kMaxReadLine + 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, EmptyLineJoin,
                         ::testing::Values(JoinCase{"Del at the end", 1, kMaxReadLine + 1, DeleteChar},
                                           JoinCase{"^T at the end", 1, kMaxReadLine + 1, DeleteWord},
                                           JoinCase{"Backspace on the empty line", 2, 1, Backspace}));

}  // namespace
}  // namespace edit_test
