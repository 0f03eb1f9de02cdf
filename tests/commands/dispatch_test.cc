// The control-key dispatcher and the prefix prompt.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "edit/fixture.h"
#include "edit/second_key.h"
#include "platform/scan_codes.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

// Runs control and prefix keys two ways. The EditorTest cases type scripts such as "^Qs" into the
// running editor, where "^Q" opens the prompt and the next key picks the command, then check
// cursor, text, flags and row 1. The DispatchDirect cases call ReadPrefixCommand and
// RunControlCommand themselves, so folding and dispatch are checked apart from the typing loop.
struct FoldCase {
  const char* Name;
  const char* Script;  // the second key
};

class PrefixFolding : public EditorTest, public ::testing::WithParamInterface<FoldCase> {};

// Lower upper and Ctrl give the same command.
TEST_P(PrefixFolding, SameCommand) {
  TypeText({"abcdef"});
  // Column 5 tells the outcomes apart: ^Q S goes to column 1, while a lone ^S is the Left key's
  // code and would stop at 4.
  MoveTo(1, 5);
  Keys(std::string("^Q") + GetParam().Script);
  EXPECT_EQ(Col(), 1);
}

INSTANTIATE_TEST_SUITE_P(SecondKeys, PrefixFolding,
                         ::testing::Values(FoldCase{"Lower", "s"}, FoldCase{"Upper", "S"},
                                           FoldCase{"Ctrl", "^S"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorTest, DigitsAreNotFoldedToControlCodes) {
  TypeText({"abcdef"});
  MoveTo(1, 5);
  Keys("^Q3");  // 51 = 0x33: folded, its low five bits would be ^S
  // Two checks for two failures: a folded 3 would move the cursor to column 1, a 3 passed on as
  // typing would change the text.
  EXPECT_EQ(Col(), 5);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"abcdef"});
}

TEST_F(EditorTest, ThePromptStandsOnRowOneAndGoesWithoutATrace) {
  TypeText({"abc"});
  MoveTo(1, 3);
  const Row1 before = ReadRow1(pc);
  Keys("^Q");
  const Row1 prompt = ReadRow1(pc);
  // The prompt takes 10 cells and is padded with 40 blanks, so it owns columns 1 to 50; the rest
  // of the row must stay as it was.
  EXPECT_EQ(prompt.Chars.substr(0, 50), " <Ctrl-Q> " + std::string(40, ' '));
  for (int col = 1; col <= 10; ++col)
    EXPECT_EQ(prompt.Attrs[col - 1], CellWriter.HighlightAttr) << col;
  for (int col = 11; col <= 50; ++col) EXPECT_EQ(prompt.Attrs[col - 1], CellWriter.MenuAttr) << col;
  EXPECT_EQ(prompt.Chars.substr(50), before.Chars.substr(50));
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(ReadRow1(pc), before);
  EXPECT_EQ(Col(), 3);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"abc"});
}

TEST_F(EditorTest, CtrlKWithCtrlADoesNothing) {
  TypeText({"abc def"});
  MoveTo(1, 6);
  const Row1 before = ReadRow1(pc);
  // Alone, ^A is the code of Ctrl-Left, so a second key leaking out of the prefix would move the
  // cursor off column 6.
  Keys("^K^A");
  EXPECT_EQ(Col(), 6);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"abc def"});
  EXPECT_EQ(ReadRow1(pc), before);
}

// An untranslated extended key after a prefix or Ctrl-P is dropped whole.
TEST_F(EditorTest, ExtendedKeyAfterPrefixIsDroppedWhole) {
  TypeText({"abc"});
  MoveTo(1, 4);
  for (const char* prefix : {"^Q", "^K", "^O", "^P"}) {
    Keys(prefix);
    pc.Extended(kScanF1);  // 0, 59: the 59 must not arrive as a typed ";"
    pc.Settle();
    EXPECT_EQ(TextLines(), std::vector<std::string>{"abc"}) << prefix;
    EXPECT_EQ(Col(), 4) << prefix;
  }
  // A plain letter typed last shows that no prefix is still waiting for its second key.
  Keys("d");
  EXPECT_EQ(TextLines(), std::vector<std::string>{"abcd"});
}

TEST_F(EditorTest, TheDelKeyDeletesLikeCtrlG) {
  TypeText({"abcd", "ef"});
  MoveTo(1, 2);
  pc.Extended(kScanDel);
  // Del takes the b and ^G the c, both at column 2, leaving "ad".
  Keys("^G");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"ad", "ef"}));
  // Column 3 is just past the end of "ad", where Del joins the next line.
  MoveTo(1, 3);
  pc.Extended(kScanDel);
  pc.Settle();
  EXPECT_EQ(TextLines(), std::vector<std::string>{"adef"});
}

TEST_F(EditorTest, CtrlVSwitchesBetweenInsertAndOverwrite) {
  TypeText({"abc"});
  ASSERT_FALSE(CurrentWindow->Overwrite);
  EXPECT_EQ(pc.RowText(2).substr(52, 2), "IN");
  Keys("^Vx");
  EXPECT_TRUE(CurrentWindow->Overwrite);
  EXPECT_EQ(pc.RowText(2).substr(52, 2), "  ");
  EXPECT_EQ(TextLines(), std::vector<std::string>{"xbc"});
  // The x left the cursor on column 2, so back in insert mode the y goes in before the b.
  Keys("^Vy");
  EXPECT_EQ(TextLines(), std::vector<std::string>{"xybc"});
}

TEST_F(EditorTest, CtrlOWAndCtrlQISwitchWordWrapAndAutoIndent) {
  const bool wrap = CurrentWindow->WordWrap;
  const bool indent = CurrentWindow->AutoIndent;
  Keys("^Ow");
  EXPECT_EQ(CurrentWindow->WordWrap, !wrap);
  Keys("^Qi");
  EXPECT_EQ(CurrentWindow->AutoIndent, !indent);
}

class DispatchDirect : public DirectEditTest {};

TEST_F(DispatchDirect, SecondKeysAreFoldedDigitsAreNot) {
  struct KeyCase {
    char Key;
    bool WithCtrl;
    uint8_t Code;
  };
  // Letters keep their low five bits: 'b' is 0x62 and gives 2. '[' comes right after 'Z' and would
  // fold to 27, the code of ESC, so it marks the upper end of the folded range.
  for (const KeyCase& k : {KeyCase{'b', false, 2}, KeyCase{'B', false, 2}, KeyCase{'b', true, 2},
                           KeyCase{'z', false, 26}, KeyCase{'1', false, 49},
                           KeyCase{'9', false, 57}, KeyCase{'[', false, '['}}) {
    if (k.WithCtrl) {
      pc.Ctrl(k.Key);
    } else {
      pc.Type(std::string(1, k.Key));
    }
    EXPECT_EQ(ReadPrefixCommand(" <Ctrl-K> "), k.Code) << k.Key;
  }
}

// Codes without a command change nothing but mark the cursor.
TEST_F(DispatchDirect, CodesWithoutACommandOnlyMarkTheCursor) {
  SetText({"abc", "def"});
  Cursor(2, 2);
  for (uint8_t code : {28, 29, 30, 31}) {
    // Cleared on each pass, or a flag set by the previous code would decide this one's result.
    CursorDirty = false;
    TextChanged = false;
    RunControlCommand(code);
    EXPECT_TRUE(CursorDirty) << int(code);
    EXPECT_FALSE(TextChanged) << int(code);
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"abc", "def"}));
    EXPECT_EQ(CurrentWindow->CurLine, Line(2));
    EXPECT_EQ(CurrentWindow->CursorCol, 2);
  }
}

}  // namespace
}  // namespace edit_test
