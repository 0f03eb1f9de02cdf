// The errors the editing commands meet: messages 25, 35, 37 and 41, each stopping its command
// with the text as it was or as far as the command had got.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "edit/cursor.h"
#include "edit/enter_char.h"
#include "edit/line_edit.h"
#include "fixture.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

// Drives the editing commands into limits they must respect and checks the message number together
// with the text and, where it matters, the cursor. Most tests call the routines directly; since
// such a call runs on the test thread, the ESC that answers its message is typed before the call.
// LastMessage is set to 0 first wherever a number left from earlier could be mistaken for the
// result. One test goes through the running program instead, because it also looks at the message
// on the screen.
class EditingErrors : public DirectEditTest {};

// A word reaching back to the left margin stays with message 25.
TEST_F(EditingErrors, WordBackToLeftMarginGivesMessage25) {
  SetText({""});
  CurrentWindow->LeftMargin = 5;
  CurrentWindow->RightMargin = 30;
  CurrentWindow->WordWrap = true;
  Cursor(1, 5);
  Messages.LastMessage = 0;
  for (int i = 0; i < 26; ++i) EnterChar('w');  // columns 5..30
  EXPECT_EQ(Messages.LastMessage, 0);
  pc.Esc();  // answers the message
  EnterChar('w');  // column 31, beyond the margin
  EXPECT_EQ(Messages.LastMessage, kMsgWordTooLong);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"    " + std::string(27, 'w')});
  EXPECT_EQ(CurrentWindow->CursorCol, 32);
  EXPECT_FALSE(Line(1)->Flags & kSoftBreak);
}

TEST_F(EditingErrors, AFullLineThatCannotGrowGivesMessage35) {
  const std::string full(kMaxLineSize, 'a');
  SetText({full});
  ASSERT_EQ(Line(1)->Size, kMaxLineSize);
  Cursor(1, 1);
  pc.Esc();
  EnterChar('x');
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(TextLines(), std::vector<std::string>{full});
  EXPECT_EQ(CurrentWindow->CursorCol, 1);
}

struct JoinCase {
  int32_t Col;
  bool Joins;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << "column " << c.Col; }

class JoinLimit : public DirectEditTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinLimit, TheJoinedLengthIsChecked) {
  SetText({"a", "xyz"});
  Cursor(1, GetParam().Col);
  Messages.LastMessage = 0;
  if (!GetParam().Joins) pc.Esc();
  EXPECT_EQ(JoinNextLine(), GetParam().Joins);
  if (GetParam().Joins) {
    EXPECT_EQ(Messages.LastMessage, 0);
    EXPECT_EQ(Line(1)->Size, MaxJoinedLength);
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"a" + std::string(32746, ' ') + "xyz"}));
  } else {
    EXPECT_EQ(Messages.LastMessage, kMsgJoinTooLong);
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"a", "xyz"}));
    EXPECT_EQ(Line(1)->Size, 15);
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, JoinLimit,
                         ::testing::Values(JoinCase{32748, true}, JoinCase{32749, false},
                                           JoinCase{MaxCursorCol, false}));

// Ctrl-G and Ctrl-T at column 32751 say the joined line would be too long.
TEST_F(EditingErrors, CtrlGAndCtrlTAtColumn32751AreTooLong) {
  for (void (*command)() : {DeleteChar, DeleteWord}) {
    SetText({"abc", "def"});
    Cursor(1, 32751);
    Messages.LastMessage = 0;
    pc.Esc();
    command();
    EXPECT_EQ(Messages.LastMessage, kMsgJoinTooLong);
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"abc", "def"}));
  }
}

// A tab that would push text past the line limit gives message 35.
TEST_F(EditingErrors, TabPastTheLineLimitGivesMessage35) {
  SetText({std::string(32745, 'a') + "bcd"});
  Cursor(1, 32746);
  Messages.LastMessage = 0;
  pc.Esc();
  TabKey();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(CurrentWindow->CursorCol, 32746);
  EXPECT_EQ(Line(1)->Text[32748], 'd');
}

TEST_F(EditorTest, CtrlUAtThePromptShowsMessage37AndRunsNothing) {
  TypeText({"abc"});
  MoveTo(1, 2);
  const Row1 before = ReadRow1(pc);
  Keys("^K^U");
  EXPECT_EQ(Messages.LastMessage, kMsgInterrupted);
  EXPECT_NE(pc.RowText(1).find(" - Press ESC"), std::string::npos);
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(ReadRow1(pc), before);
  EXPECT_EQ(Col(), 2);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"abc"});
}

}  // namespace
}  // namespace edit_test
