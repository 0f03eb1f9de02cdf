// The block commands on one text: copy, move and delete, where the lines, the marks and the
// cursor end, and going to the block's ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "block/block.h"
#include "block_fixture.h"
#include "text/window.h"
#include "ui/messages.h"

namespace block_test {
namespace {

// Calls the block commands directly, without keys, and checks the text, the marks, the cursor,
// TextChanged and the last message. A table covers copy, move and delete on texts short enough to
// fit the window, so line numbers and cursor rows agree there. The single tests after it look at
// markers, line flags and buffer sizes, and at longer texts where the window has to scroll. Each
// test sets its text first, then the marks and the cursor, since marks point at line records of
// the current text.
struct CommandCase {
  const char* Name;
  void (*Command)();
  Lines Text;
  int Begin, End;    // the block's lines; 0 0 for no block
  int Cur, Col;      // the cursor before
  Lines Result;
  int NewBegin, NewEnd;  // the marks after, 0 for none
  int NewCur, NewCol;    // the cursor after
  bool Changed;          // TextChanged afterwards
  int Message = 0;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.Name; }

class BlockCommands : public BlockTest, public ::testing::WithParamInterface<CommandCase> {};

// Leave the lines marks and cursor as expected.
TEST_P(BlockCommands, Leave) {
  const CommandCase& c = GetParam();
  SetText(c.Text);
  if (c.Begin != 0) Mark(c.Begin, c.End);
  Cursor(c.Cur, c.Col);
  TextChanged = false;
  Messages.LastMessage = 0;
  if (c.Message != 0) pc.Esc();
  c.Command();
  EXPECT_EQ(Messages.LastMessage, c.Message);
  EXPECT_EQ(TextLines(), c.Result);
  EXPECT_EQ(NumberOf(Block.BlockBegin), c.NewBegin);
  EXPECT_EQ(NumberOf(Block.BlockEnd), c.NewEnd);
  EXPECT_EQ(Block.BlockHidden, c.NewBegin == 0);
  EXPECT_EQ(NumberOf(CurrentWindow->CurLine), c.NewCur);
  EXPECT_EQ(CurrentWindow->CursorRow, c.NewCur);  // the whole text fits the window
  EXPECT_EQ(CurrentWindow->CursorCol, c.NewCol);
  EXPECT_EQ(TextChanged, c.Changed);
}

const Lines kAbcde = {"a", "b", "c", "d", "e"};

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockCommands,
    ::testing::Values(
        CommandCase{"CopyOnTheBlocksLastLine", CopyBlock, kAbcde, 2, 3, 3, 4,
                    {"a", "b", "c", "b", "c", "d", "e"}, 2, 3, 3, 4, true},
        CommandCase{"CopyInsideKeepsTheMarks", CopyBlock, kAbcde, 2, 3, 2, 1,
                    {"a", "b", "b", "c", "c", "d", "e"}, 2, 5, 2, 1, true},
        CommandCase{"CopyAboveTheBlock", CopyBlock, kAbcde, 4, 4, 1, 1,
                    {"a", "d", "b", "c", "d", "e"}, 5, 5, 1, 1, true},
        CommandCase{"CopyBelowTheLastLine", CopyBlock, kAbcde, 1, 2, 5, 2,
                    {"a", "b", "c", "d", "e", "a", "b"}, 1, 2, 5, 2, true},
        CommandCase{"MoveDown", MoveBlock, kAbcde, 2, 3, 4, 3, {"a", "d", "b", "c", "e"}, 3, 4,
                    2, 3, true},
        CommandCase{"MoveUp", MoveBlock, kAbcde, 4, 5, 1, 1, {"a", "d", "e", "b", "c"}, 2, 3, 1,
                    1, true},
        CommandCase{"MoveTheTopToTheEnd", MoveBlock, kAbcde, 1, 2, 5, 1,
                    {"c", "d", "e", "a", "b"}, 4, 5, 3, 1, true},
        CommandCase{"MoveIntoItselfDoesNothing", MoveBlock, kAbcde, 2, 4, 3, 2, kAbcde, 2, 4, 3,
                    2, false},
        CommandCase{"MoveOntoItsLastLineDoesNothing", MoveBlock, kAbcde, 2, 4, 4, 2, kAbcde, 2,
                    4, 4, 2, false},
        CommandCase{"MoveJustAboveItselfDoesNothing", MoveBlock, kAbcde, 3, 4, 2, 2, kAbcde, 3,
                    4, 2, 2, false},
        CommandCase{"DeleteTheWholeText", DeleteBlock, kAbcde, 1, 5, 3, 4, {""}, 0, 0, 1, 1,
                    true},
        CommandCase{"DeleteWithTheCursorInside", DeleteBlock, kAbcde, 2, 3, 2, 5,
                    {"a", "d", "e"}, 0, 0, 2, 1, true},
        // Each line leaving the view above the cursor moves the cursor on a line, ahead of the
        // deletion: it must still end below the block.
        CommandCase{"DeleteWithTheCursorDeepInside", DeleteBlock,
                    {"a", "b", "c", "d", "e", "f", "g"}, 2, 6, 4, 3, {"a", "g"}, 0, 0, 2, 1, true},
        CommandCase{"DeleteAtTheEndCursorInside", DeleteBlock, kAbcde, 4, 5, 5, 3,
                    {"a", "b", "c"}, 0, 0, 3, 1, true},
        CommandCase{"DeleteAboveTheCursorKeepsItsLine", DeleteBlock, kAbcde, 2, 3, 4, 2,
                    {"a", "d", "e"}, 0, 0, 2, 2, true},
        CommandCase{"DeleteBelowTheCursor", DeleteBlock, kAbcde, 4, 4, 2, 2,
                    {"a", "b", "c", "e"}, 0, 0, 2, 2, true},
        CommandCase{"CopyWithoutABlock", CopyBlock, kAbcde, 0, 0, 2, 2, kAbcde, 0, 0, 2, 2, false,
                    26},
        CommandCase{"MoveWithoutABlock", MoveBlock, kAbcde, 0, 0, 2, 2, kAbcde, 0, 0, 2, 2, false,
                    26},
        CommandCase{"DeleteWithoutABlock", DeleteBlock, kAbcde, 0, 0, 2, 2, kAbcde, 0, 0, 2, 2,
                    false, 26}),
    [](const auto& info) { return std::string(info.param.Name); });

// A moved block keeps its shown or hidden state and the copies carry no old markers.
TEST_F(BlockTest, MovedBlockKeepsShownStateCopiesNoMarkers) {
  for (bool hidden : {false, true}) {
    SetText(kAbcde);
    Mark(1, 2);
    Block.BlockHidden = hidden;
    SetMarker(1);  // on line 1, which moves
    Cursor(4, 1);
    SetMarker(2);  // on line 4, which stays
    MoveBlock();
    EXPECT_EQ(TextLines(), (Lines{"c", "d", "a", "b", "e"}));
    EXPECT_EQ(Block.BlockHidden, hidden);
    EXPECT_EQ(Markers.MarkerTable[1].Line, nullptr);
    EXPECT_EQ(Markers.MarkerTable[2].Line, Line(2));
    for (LineRec* l = FirstLine(); l != nullptr; l = l->Next) EXPECT_EQ(l->Flags & kInBlock, 0);
  }
}

TEST_F(BlockTest, CopiesKeepCapacityAndSoftBreaksButNotTheBlockFlag) {
  SetText({"x", std::string(100, 'y')});
  // Both flags are set by hand, so the exact comparison below shows that the copy takes one and
  // drops the other.
  Line(1)->Flags = kSoftBreak | kInBlock;
  Mark(1, 2);
  Cursor(2, 1);
  CopyBlock();
  EXPECT_EQ(Line(3)->Flags, kSoftBreak);
  // Size is the buffer's capacity, which equal contents alone would not prove to be the same.
  EXPECT_EQ(Line(4)->Size, Line(2)->Size);
  EXPECT_EQ(Content(Line(4)), std::string(100, 'y'));
}

// Deleting the block from its top row leaves the cursor on the line after it.
TEST_F(BlockTest, DeleteFromTopRowLeavesCursorOnNextLine) {
  // ^Q B puts the begin line on the window's top row, where the cursor stands in the block.
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) lines.push_back("line " + std::to_string(i));
  SetText(lines);
  Mark(10, 12);
  GotoBlockBegin();
  ASSERT_EQ(CurrentWindow->TopLine, Line(10));
  DeleteBlock();
  EXPECT_EQ(Content(CurrentWindow->CurLine), "line 13");
  EXPECT_EQ(CurrentWindow->CursorCol, 1);
  EXPECT_EQ(CurrentWindow->CursorRow, NumberOf(CurrentWindow->CurLine) -
                                          NumberOf(CurrentWindow->TopLine) + 1);
}

TEST_F(BlockTest, GoingToTheEndsPlacesTheLinesAsTheWindowAllows) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back("line " + std::to_string(i));
  SetText(lines);
  // Text row r of a window is screen row TopRow + r, so this is the number of text rows.
  const int rows = CurrentWindow->BottomRow - CurrentWindow->TopRow;
  struct {
    int Begin, End;
  } const cases[] = {{30, 50}, {2, 4}};
  for (auto [b, e] : cases) {
    Mark(b, e);
    // Column 7 makes sure that the column 1 expected below is set by the command.
    Cursor(1, 7);
    GotoBlockBegin();
    EXPECT_EQ(CurrentWindow->TopLine, Line(b));
    EXPECT_EQ(CurrentWindow->CurLine, Line(b));
    EXPECT_EQ(CurrentWindow->CursorRow, 1);
    EXPECT_EQ(CurrentWindow->CursorCol, 1);
    GotoBlockEnd();
    EXPECT_EQ(CurrentWindow->CurLine, Line(e));
    // As low as the text above allows: the last row, or row e near the text's start.
    EXPECT_EQ(CurrentWindow->CursorRow, std::min(e, rows)) << e;
    EXPECT_EQ(CurrentWindow->CursorCol, static_cast<int>(Content(Line(e)).size()) + 1);
  }
}

// Going to a mark in no window's text gives message 27 and moves nothing.
TEST_F(BlockTest, MarkInNoWindowGivesMessage27) {
  SetText({"a", "b"});
  LineRec* stray = NewLine(15);  // a line of no window's text
  stray->Prev = stray->Next = nullptr;
  Block.BlockBegin = Block.BlockEnd = stray;
  Block.BlockHidden = false;
  Cursor(2, 3);
  for (void (*command)() : {GotoBlockBegin, GotoBlockEnd}) {
    Messages.LastMessage = 0;
    pc.Esc();
    command();
    EXPECT_EQ(Messages.LastMessage, kMsgBlockNotInText);
    EXPECT_EQ(CurrentWindow->CurLine, Line(2));
    EXPECT_EQ(CurrentWindow->CursorCol, 3);
  }
  for (void (*command)() : {GotoBlockBegin, GotoBlockEnd}) {
    Block.BlockBegin = nullptr;
    Messages.LastMessage = 0;
    pc.Esc();
    command();
    EXPECT_EQ(Messages.LastMessage, kMsgNoBlock);
  }
  FreeLine(stray);
}

}  // namespace
}  // namespace block_test
