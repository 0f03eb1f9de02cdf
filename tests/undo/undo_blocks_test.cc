// Undo and redo of the block commands, by direct calls: a move between the texts of two windows,
// the deletion of a whole text, and a copy into a lone blank line; the very line records come
// back, so the markers and the marks stay good.
#include <gtest/gtest.h>

#include <vector>

#include "block/block.h"
#include "block/block_fixture.h"
#include "block/markers.h"
#include "platform/pc.h"
#include "text/window.h"
#include "undo/undo.h"

namespace block_test {
namespace {

// A text's line records and their contents, first to last.
struct Records {
  std::vector<const LineRec*> Lines;
  block_test::Lines Texts;
  bool operator==(const Records&) const = default;
};

Records RecordsOf(const LineRec* line) {
  while (line->Prev != nullptr) line = line->Prev;
  Records r;
  for (; line != nullptr; line = line->Next) {
    r.Lines.push_back(line);
    r.Texts.push_back(Content(line));
  }
  return r;
}

// The marks, the markers and the cursor of every window.
struct Marks {
  LineRec *Begin, *End;
  bool Hidden;
  std::vector<LineRec*> Markers;
  std::vector<LineRec*> Cursors;
  std::vector<int32_t> Columns;
  bool operator==(const Marks&) const = default;
};

Marks MarksNow() {
  Marks m{Block.BlockBegin, Block.BlockEnd, Block.BlockHidden, {}, {}, {}};
  for (int i = 1; i <= kMarkerCount; ++i) m.Markers.push_back(Markers.MarkerTable[i].Line);
  WindowRec* w = WindowRing;
  do {
    m.Cursors.push_back(w->CurLine);
    m.Columns.push_back(w->CursorCol);
    w = w->Next;
  } while (w != WindowRing);
  return m;
}

class UndoBlocks : public BlockTest {};

TEST_F(UndoBlocks, AMoveBetweenTwoWindowsTextsComesBackLineForLine) {
  SetText({"here 1", "here 2", "here 3"});
  WindowRec* other = OtherWindow({"there 1", "there 2", "there 3", "there 4"});
  Cursor(2, 4);
  Block.BlockBegin = other->TopLine->Next;
  Block.BlockEnd = Block.BlockBegin->Next;
  Block.BlockHidden = false;
  Markers.MarkerTable[5] = MarkerRec{Block.BlockBegin};
  UndoClear();
  const Records here = RecordsOf(CurrentWindow->CurLine), there = RecordsOf(other->TopLine);
  const Marks marks = MarksNow();
  MoveBlock();
  const Records hereMoved = RecordsOf(CurrentWindow->CurLine), thereMoved = RecordsOf(other->TopLine);
  ASSERT_EQ(hereMoved.Texts, (Lines{"here 1", "here 2", "there 2", "there 3", "here 3"}));
  ASSERT_EQ(thereMoved.Texts, (Lines{"there 1", "there 4"}));
  const Marks moved = MarksNow();
  UndoCommand();
  EXPECT_EQ(RecordsOf(CurrentWindow->CurLine), here);
  EXPECT_EQ(RecordsOf(other->TopLine), there);
  EXPECT_EQ(MarksNow(), marks);
  RedoCommand();
  EXPECT_EQ(RecordsOf(CurrentWindow->CurLine), hereMoved);
  EXPECT_EQ(RecordsOf(other->TopLine), thereMoved);
  EXPECT_EQ(MarksNow(), moved);
}

TEST_F(UndoBlocks, AMoveOfAnotherWindowsWholeTextComesBack) {
  SetText({"here"});
  WindowRec* other = OtherWindow({"x", "y", "z"});
  Block.BlockBegin = other->TopLine;
  Block.BlockEnd = other->TopLine->Next->Next;
  Block.BlockHidden = false;
  UndoClear();
  const Records here = RecordsOf(FirstLine()), there = RecordsOf(other->TopLine);
  MoveBlock();
  ASSERT_EQ(TextLines(), (Lines{"here", "x", "y", "z"}));
  ASSERT_EQ(TextOf(other->TopLine), Lines{""});
  UndoCommand();
  EXPECT_EQ(RecordsOf(FirstLine()), here);
  EXPECT_EQ(RecordsOf(other->TopLine), there);
  RedoCommand();
  EXPECT_EQ(TextLines(), (Lines{"here", "x", "y", "z"}));
  EXPECT_EQ(TextOf(other->TopLine), Lines{""});
}

TEST_F(UndoBlocks, AMoveNextToItselfInOneTextComesBack) {
  struct {
    int Begin, End, Cur;
  } const cases[] = {{1, 2, 3}, {2, 3, 4}, {3, 4, 1}, {1, 4, 5}};
  for (const auto& c : cases) {
    SetText({"a", "b", "c", "d", "e"});
    Mark(c.Begin, c.End);
    Cursor(c.Cur, 1);
    UndoClear();
    const Records before = RecordsOf(FirstLine());
    MoveBlock();
    const Records after = RecordsOf(FirstLine());
    ASSERT_NE(after.Texts, before.Texts);
    UndoCommand();
    EXPECT_EQ(RecordsOf(FirstLine()), before) << c.Begin << "-" << c.End << " below " << c.Cur;
    RedoCommand();
    EXPECT_EQ(RecordsOf(FirstLine()), after) << c.Begin << "-" << c.End << " below " << c.Cur;
  }
}

TEST_F(UndoBlocks, DeletingTheWholeTextComesBack) {
  SetText({"first", "", "middle", "last"});
  Mark(1, 4);
  Cursor(3, 2);
  UndoClear();
  const Records before = RecordsOf(FirstLine());
  const Marks marks = MarksNow();
  DeleteBlock();
  ASSERT_EQ(TextLines(), Lines{""});
  UndoCommand();
  EXPECT_EQ(RecordsOf(FirstLine()), before);
  EXPECT_EQ(MarksNow(), marks);
  EXPECT_FALSE(TextChanged);
  RedoCommand();
  EXPECT_EQ(TextLines(), Lines{""});
  EXPECT_EQ(Block.BlockBegin, nullptr);
  EXPECT_TRUE(TextChanged);
}

TEST_F(UndoBlocks, ADeletedBlockIsKeptOnceNotCopied) {
  std::vector<std::string> lines(2000, std::string(40, 'x'));
  SetText(lines);
  Mark(2, 1999);
  UndoClear();
  const int64_t inUse = pc.HeapInUse();
  DeleteBlock();
  // The lines' records and buffers go from the text to the step as they are; the step adds
  // only its list of them (32 bytes a line), no copy of a buffer (48 bytes more a line here).
  const int64_t perLine = (pc.HeapInUse() - inUse) / 1998;
  EXPECT_LT(perLine, 40);
  UndoCommand();
  EXPECT_EQ(TextLines().size(), 2000u);
}

TEST_F(UndoBlocks, ACopyIntoALoneBlankLineComesBack) {
  SetText({""});
  WindowRec* other = OtherWindow({"x", "y"});
  Block.BlockBegin = other->TopLine;
  Block.BlockEnd = other->TopLine->Next;
  Block.BlockHidden = true;
  UndoClear();
  const Records before = RecordsOf(FirstLine());
  CopyBlock();
  ASSERT_EQ(TextLines(), (Lines{"x", "y"}));
  UndoCommand();
  EXPECT_EQ(RecordsOf(FirstLine()), before);
  EXPECT_EQ(RecordsOf(other->TopLine).Texts, (Lines{"x", "y"}));
  RedoCommand();
  EXPECT_EQ(TextLines(), (Lines{"x", "y"}));
}

}  // namespace
}  // namespace block_test
