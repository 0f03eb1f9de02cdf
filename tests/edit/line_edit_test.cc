// Line editing: deleting, joining, splitting, Return and Tab.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "block/block.h"
#include "block/markers.h"
#include "edit/cursor.h"
#include "edit/line_edit.h"
#include "fixture.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

// Checks the line editing commands by their effect on the text, the cursor and the links between
// lines. The table cases run the whole program: the text is typed in, the cursor moved, a key
// script sent, and the lines, line number, column and screen rows compared. The direct cases call
// the routines on text placed by SetText, for states that are awkward to type, such as margins,
// line flags, block ends, markers and columns near the limit. They set the cursor after SetText,
// which resets it.
struct EditCase {
  const char* Name;
  std::vector<std::string> Text;
  int StartLine, StartCol;
  const char* Script;
  std::vector<std::string> Result;
  int Line, Col;  // where the cursor ends
};

class LineEdit : public EditorTest, public ::testing::WithParamInterface<EditCase> {};

// Changes the text as expected.
TEST_P(LineEdit, Changes) {
  const EditCase& c = GetParam();
  TypeText(c.Text);
  // The moves start from the top of the text and count single steps, so a start column may lie
  // behind the end of the line, as several cases need.
  MoveTo(c.StartLine, c.StartCol);
  Keys(c.Script);
  EXPECT_EQ(TextLines(), c.Result);
  EXPECT_EQ(LineNo(), c.Line);
  // The window keeps its line number as a separate count; walking the links from the first line
  // must give the same one.
  EXPECT_EQ(LineNumberOf(CurrentWindow->CurLine), c.Line);
  EXPECT_EQ(Col(), c.Col);
  for (size_t i = 0; i < c.Result.size() && i < 21; ++i) {
    EXPECT_EQ(Row(static_cast<int>(i) + 1).substr(0, c.Result[i].size()), c.Result[i]);
  }
}

using Lines = std::vector<std::string>;

// A join starts the next line's text at the cursor: abc with the cursor on column 9 gets five
// blanks before def. ^T drops the leading blanks of the joined line, ^G does not. Tab stops are 1,
// 9, 17 and so on, so inserting a tab at column 3 puts six blanks before the c. Return in
// overwrite mode only moves down, and adds a line when there is none below. The string "a\x0b" "b"
// is in two pieces because the b would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEdit,
    ::testing::Values(
        EditCase{"CtrlGDeletesAtCursor", {"abcd"}, 1, 2, "^G", {"acd"}, 1, 2},
        EditCase{"CtrlGJoinsRightBehindTheText", {"abc", "def", "g"}, 1, 4, "^G",
                 {"abcdef", "g"}, 1, 4},
        EditCase{"CtrlGJoinsWithAGap", {"abc", "def"}, 1, 9, "^G", {"abc     def"}, 1, 9},
        EditCase{"CtrlGOnTheLastLineBehindTheText", {"abc"}, 1, 6, "^G", {"abc"}, 1, 6},
        EditCase{"CtrlGOnABlankLineJoins", {"", "def"}, 1, 1, "^G", {"def"}, 1, 1},
        EditCase{"CtrlHInColumnOneOfTheFirstLine", {"abc"}, 1, 1, "^H", {"abc"}, 1, 1},
        EditCase{"CtrlHInColumnOneJoins", {"abc", "def"}, 2, 1, "^H", {"abcdef"}, 1, 4},
        EditCase{"CtrlHJoinsOntoABlankLine", {"", "def"}, 2, 1, "^H", {"def"}, 1, 1},
        EditCase{"CtrlHWithinTheLine", {"abcd"}, 1, 3, "^H", {"acd"}, 1, 2},
        EditCase{"CtrlHBehindTheLine", {"ab"}, 1, 30, "^H", {"ab"}, 1, 29},
        EditCase{"CtrlTDeletesTheWordAndBlanks", {"abc def"}, 1, 1, "^T", {"def"}, 1, 1},
        EditCase{"CtrlTFromInsideAWord", {"abcdef gh"}, 1, 3, "^T", {"abgh"}, 1, 3},
        EditCase{"CtrlTOnPunctuation", {"ab,,cd"}, 1, 3, "^T", {"abcd"}, 1, 3},
        EditCase{"CtrlTOnBlanks", {"ab   cd"}, 1, 3, "^T", {"abcd"}, 1, 3},
        EditCase{"CtrlTBehindTheTextJoins", {"ab", "   cd"}, 1, 3, "^T",
                 {"abcd"}, 1, 3},
        EditCase{"CtrlTOnTheLastWord", {"ab cd"}, 1, 4, "^T", {"ab"}, 1, 4},
        EditCase{"CtrlYOnTheOnlyLine", {"abc"}, 1, 3, "^Y", {""}, 1, 1},
        EditCase{"CtrlYOnTheLastLine", {"abc", "def"}, 2, 3, "^Y", {"abc"}, 1, 1},
        EditCase{"CtrlYOnTheFirstLine", {"abc", "def"}, 1, 3, "^Y", {"def"}, 1, 1},
        EditCase{"CtrlYInTheMiddle", {"a", "b", "c"}, 2, 1, "^Y", {"a", "c"}, 2, 1},
        EditCase{"CtrlYInTheMiddleFurtherDown", {"a", "b", "c", "d", "e"}, 3, 2, "^Y",
                 {"a", "b", "d", "e"}, 3, 1},
        EditCase{"CtrlQYToTheLineEnd", {"abcdef"}, 1, 3, "^Qy", {"ab"}, 1, 3},
        EditCase{"CtrlNAtColumnFour", {"abcdef"}, 1, 4, "^N", {"abc", "def"}, 1, 4},
        EditCase{"CtrlNBehindTheText", {"abc"}, 1, 6, "^N", {"abc", ""}, 1, 6},
        EditCase{"ReturnSplitsTheLine", {"abcdef"}, 1, 4, "\r", {"abc", "def"}, 2, 1},
        EditCase{"ReturnDropsTheBlanksAtTheBreak", {"abc   def"}, 1, 4, "\r", {"abc", "def"}, 2,
                 1},
        EditCase{"ReturnInOverwriteModeAddsNoLine", {"abc", "def"}, 1, 2, "^V\r",
                 {"abc", "def"}, 2, 1},
        EditCase{"OverwriteReturnOnLastLineAdds", {"abc"}, 1, 2, "^V\r",
                 {"abc", ""}, 2, 1},
        EditCase{"TabFromColumn1", {""}, 1, 1, "^I", {""}, 1, 9},
        EditCase{"TabFromColumn8", {""}, 1, 8, "^I", {""}, 1, 9},
        EditCase{"TabFromColumn9", {""}, 1, 9, "^I", {""}, 1, 17},
        EditCase{"TabInsideTheTextMovesIt", {"abcdef"}, 1, 3, "^I", {"ab      cdef"}, 1, 9},
        EditCase{"TabInOverwriteModeMovesNoText", {"abcdef"}, 1, 3, "^V^I", {"abcdef"}, 1, 9},
        EditCase{"CtrlPStoresAControlCode", {"ab"}, 1, 2, "^Pk", {"a\x0b" "b"}, 1, 3}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.Name); });

// Return under an indented line keeps the indent with auto indent.
TEST_F(EditorTest, ReturnKeepsTheIndentWithAutoIndent) {
  if (!CurrentWindow->AutoIndent) Keys("^Qi");
  Keys("    abc\rd");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"    abc", "    d"}));
  EXPECT_EQ(Col(), 6);
  // ^Qi toggles, so this turns the indent off again and the e starts in column 1.
  Keys("^Qi\re");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"    abc", "    d", "e"}));
}

TEST_F(EditorTest, CtrlPWithCtrlUStoresNothing) {
  TypeText({"ab"});
  Keys("^P^U");
  EXPECT_EQ(Messages.LastMessage, kMsgInterrupted);
  // This ESC only answers the message. Without it the next keys would meet the message instead of
  // the text, and the ESC after ^P is the one that is stored.
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(TextLines(), std::vector<std::string>{"ab"});
  pc.Ctrl('P');
  pc.Esc();  // ESC itself, taken as a character
  pc.Settle();
  EXPECT_EQ(TextLines(), std::vector<std::string>{"\x1b" "ab"});
}

class LineEditDirect : public DirectEditTest {};

// The carried def starts at the left margin, behind four blanks, and the cursor goes to that
// column instead of column 1.
TEST_F(LineEditDirect, ReturnWithLeftMarginFive) {
  SetText({"abcdef"});
  CurrentWindow->LeftMargin = 5;
  CurrentWindow->AutoIndent = false;
  CurrentWindow->Overwrite = false;
  Cursor(1, 4);
  ReturnKey();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"abc", "    def"}));
  EXPECT_EQ(CurrentWindow->CurLine, Line(2));
  EXPECT_EQ(CurrentWindow->CursorCol, 5);
  EXPECT_EQ(CurrentWindow->CursorRow, 2);
  EXPECT_EQ(CurrentWindow->LineNo, 2);
}

// The split is before the d in column 9. The four blanks of the line above are repeated, so def
// starts in column 5.
TEST_F(LineEditDirect, ReturnWithAutoIndentUnderAnIndentedLine) {
  SetText({"    abc def"});
  CurrentWindow->AutoIndent = true;
  CurrentWindow->Overwrite = false;
  Cursor(1, 9);
  ReturnKey();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"    abc", "    def"}));
  EXPECT_EQ(CurrentWindow->CursorCol, 5);
}

// Return in overwrite mode with auto indent goes to the indent.
TEST_F(LineEditDirect, ReturnInOverwriteGoesToTheIndent) {
  SetText({"   abc", "xyz"});
  CurrentWindow->AutoIndent = true;
  CurrentWindow->Overwrite = true;
  Cursor(1, 5);
  ReturnKey();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"   abc", "xyz"}));
  EXPECT_EQ(CurrentWindow->CurLine, Line(2));
  EXPECT_EQ(CurrentWindow->CursorCol, 4);
}

TEST_F(LineEditDirect, ReturnAndSplitClearTheSoftBreakOfTheSplitLine) {
  SetText({"abc def", "ghi"});
  Line(1)->Flags = kSoftBreak;
  Cursor(1, 5);
  OpenLine();
  EXPECT_FALSE(Line(1)->Flags & kSoftBreak);
  EXPECT_EQ(Line(2)->Flags, 0);
  Line(1)->Flags = kSoftBreak;
  ReturnKey();
  EXPECT_FALSE(Line(1)->Flags & kSoftBreak);
}

TEST_F(LineEditDirect, ReturnOnTheBottomRowScrollsTheWindow) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 21; ++i) lines.push_back(std::to_string(i) + " line");
  SetText(lines);
  Cursor(21, 3);
  ASSERT_EQ(CurrentWindow->CursorRow, 21);
  ReturnKey();
  EXPECT_EQ(CurrentWindow->TopLine, Line(2));
  EXPECT_EQ(CurrentWindow->CurLine, Line(22));
  EXPECT_EQ(CurrentWindow->CursorRow, 21);
}

// Ctrl-T on the last position of a full line changes nothing.
TEST_F(LineEditDirect, CtrlTAtTheEndOfAFullLineChangesNothing) {
  const std::string full(15, 'w');
  SetText({full, "next"});
  Cursor(1, 15);
  DeleteWord();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{full, "next"}));
}

// The joined text starts in column 16, right behind the 15 letters, and the cursor goes there.
TEST_F(LineEditDirect, CtrlHAtColumnOneAfterAFullLineJoinsBehindIt) {
  const std::string full(15, 'w');
  SetText({full, "next"});
  Cursor(2, 1);
  Backspace();
  EXPECT_EQ(TextLines(), std::vector<std::string>{full + "next"});
  EXPECT_EQ(CurrentWindow->CursorCol, 16);
}

struct TabLimitCase {
  int32_t From;
  int32_t To;
};

class TabLimit : public DirectEditTest, public ::testing::WithParamInterface<TabLimitCase> {};

// Stops lie at multiples of 8 plus 1, so 32753 leads to 32761. The next would be 32769, which is
// cut to 32766, and a tab from there stays put. The cursor is far behind abc, so no text moves.
TEST_P(TabLimit, TheLastTabStopIsTheLastCursorColumn) {
  SetText({"abc"});
  Cursor(1, GetParam().From);
  TabKey();
  EXPECT_EQ(CurrentWindow->CursorCol, GetParam().To);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"abc"});
}

INSTANTIATE_TEST_SUITE_P(Columns, TabLimit,
                         ::testing::Values(TabLimitCase{32753, 32761}, TabLimitCase{32761, 32766},
                                           TabLimitCase{32766, 32766}));

TEST_F(LineEditDirect, DeletingLinesKeepsTheWindowConsistent) {
  SetText({"a", "b", "c"});
  Cursor(2, 1);
  DeleteLine();
  EXPECT_EQ(CurrentWindow->CurLine, Line(2));
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"a", "c"}));
  // Now the deleted line is also the window's top line, so TopLine must move to the line that
  // takes its place.
  Cursor(1, 1);
  DeleteLine();
  EXPECT_EQ(CurrentWindow->TopLine, CurrentWindow->CurLine);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"c"});
  EXPECT_EQ(CurrentWindow->CursorRow, 1);
}

TEST_F(LineEditDirect, LinesTakenOutLeaveNoReferenceBehind) {
  SetText({"a", "b", "c", "d"});
  Block.BlockBegin = Line(2);
  Block.BlockEnd = Line(2);
  Block.BlockHidden = false;
  Markers.MarkerTable[1] = MarkerRec{Line(2)};
  Markers.MarkerTable[2] = MarkerRec{Line(3)};
  Cursor(2, 1);
  DeleteLine();
  EXPECT_EQ(Block.BlockBegin, nullptr);
  EXPECT_EQ(Block.BlockEnd, nullptr);
  EXPECT_TRUE(Block.BlockHidden);
  EXPECT_EQ(Markers.MarkerTable[1].Line, nullptr);
  EXPECT_EQ(Markers.MarkerTable[2].Line, Line(2));
  // The joined line was the block's end: the end moves up onto the line it joined.
  Block.BlockBegin = Line(1);
  Block.BlockEnd = Line(2);
  Block.BlockHidden = false;
  Cursor(1, 2);
  DeleteChar();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"ac", "d"}));
  EXPECT_EQ(Block.BlockBegin, Line(1));
  EXPECT_EQ(Block.BlockEnd, Line(1));
  // The marker stood on c, whose line is gone after the join. Unlike the block's end it does not
  // move up but is cleared.
  EXPECT_EQ(Markers.MarkerTable[2].Line, nullptr);
}

}  // namespace
}  // namespace edit_test
