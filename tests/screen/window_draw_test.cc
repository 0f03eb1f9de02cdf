// Window rows, horizontal scrolling, the idle pass and its interruption.
#include <gtest/gtest.h>

#include <string>

#include "block/block.h"
#include "platform/pc.h"
#include "screen/output.h"
#include "screen/window_draw.h"
#include "screen_fixture.h"

namespace {

using WindowDrawing = EditScreen;

TEST_F(WindowDrawing, RowsShowTheTextInTheirAttributes) {
  auto v = SetText({"first", "second", "third"});
  // Begin and end on the same line make a block of one line, so only row 6 should take the block
  // attribute.
  Block.BlockBegin = v[1];
  Block.BlockEnd = v[1];
  Block.BlockHidden = false;
  Idle();
  const std::string blanks(80, ' ');
  EXPECT_EQ(pc.RowText(5), "first" + blanks.substr(5));
  EXPECT_EQ(pc.RowText(6), "second" + blanks.substr(6));
  EXPECT_EQ(pc.RowText(7), "third" + blanks.substr(5));
  for (int row = 8; row <= 25; ++row) EXPECT_EQ(pc.RowText(row), blanks) << row;
  // The attribute covers the full width, so the marked row is 0x70 in the blanks behind "second"
  // too, and rows below the last line keep 0x07.
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(pc.Attr(col, 5), 0x07);
    EXPECT_EQ(pc.Attr(col, 6), 0x70);
    EXPECT_EQ(pc.Attr(col, 25), 0x07);
  }
}

TEST_F(WindowDrawing, AHiddenBlockIsNotMarked) {
  auto v = SetText({"first", "second"});
  Block.BlockBegin = v[0];
  Block.BlockEnd = v[1];
  Block.BlockHidden = true;
  Idle();
  EXPECT_EQ(pc.Attr(1, 5), 0x07);
  EXPECT_EQ(pc.Attr(1, 6), 0x07);
}

TEST_F(WindowDrawing, ALongLineScrollsTheViewWithTheCursor) {
  std::string line;
  for (int i = 0; i < 100; ++i) line += static_cast<char>('a' + i % 26);
  SetText({line, "short"});
  Idle();
  EXPECT_EQ(pc.RowText(5), line.substr(0, 80));
  EXPECT_EQ(w->FirstCol, 1);

  w->CursorCol = 80;  // the unscrolled view uses all 80 columns
  CursorDirty = true;
  Idle();
  EXPECT_EQ(w->FirstCol, 1);
  EXPECT_EQ(pc.CursorCol(), 79);

  // One column past the edge moves the view by just one: the first column becomes 2, and text
  // column 81 lands on screen column 81 - 2 + 1 = 80, which the machine reports 0-based as 79.
  w->CursorCol = 81;
  CursorDirty = true;
  Idle();
  EXPECT_EQ(w->FirstCol, 2);
  EXPECT_EQ(pc.CursorCol(), 79);  // screen column 80
  EXPECT_EQ(pc.CursorRow(), 4);   // screen row 5
  EXPECT_EQ(pc.RowText(5), line.substr(1, 80));
  // The whole window shifts, not just the cursor's line, so "short" loses its first letter.
  EXPECT_EQ(Cols(6, 1, 5), "hort ");

  w->CursorCol = 1;
  CursorDirty = true;
  Idle();
  EXPECT_EQ(w->FirstCol, 1);
  EXPECT_EQ(pc.CursorCol(), 0);
  EXPECT_EQ(pc.RowText(5), line.substr(0, 80));
}

TEST_F(WindowDrawing, ScrollingLeftPutsTheCursorInColumn1) {
  SetText({"x"});
  // The view starts at column 10, right of the cursor. It moves back only as far as column 5, not
  // to column 1.
  w->FirstCol = 10;
  w->CursorCol = 5;
  KeepCursorVisible();
  EXPECT_EQ(w->FirstCol, 5);
}

TEST_F(WindowDrawing, AnIdlePassThatFindsNothingChangedWritesNothing) {
  SetText({"one", "two"}, 2, 2);
  Idle();
  std::string before[26];
  for (int row = 1; row <= 25; ++row) before[row] = pc.RowText(row);
  // A cell is a character byte and an attribute byte, hence the factor 2. Writing straight to the
  // screen bypasses the shadow rows, so the pass sees no difference and the Z must survive.
  TextScreen()[(9 * 80 + 9) * 2] = 'Z';  // row 10, column 10: a window row unchanged since
  // The hardware cursor is put away from the editing cursor; finding it still there shows the pass
  // left it alone as well.
  SetCursorPos(3, 3);
  EXPECT_TRUE(IdlePass());
  for (int row = 1; row <= 25; ++row) {
    if (row == 10) before[row][9] = 'Z';
    EXPECT_EQ(pc.RowText(row), before[row]) << row;
  }
  EXPECT_EQ(pc.CursorCol(), 3);
  EXPECT_EQ(pc.CursorRow(), 3);
}

TEST_F(WindowDrawing, DrawWindowFullRewritesEveryRow) {
  SetText({"one"});
  Idle();
  TextScreen()[(9 * 80 + 9) * 2] = 'Z';
  // Unlike the idle pass, this must overwrite a cell even though the line behind it has not
  // changed.
  DrawWindowFull(w);
  EXPECT_EQ(pc.Char(10, 10), ' ');
}

TEST_F(WindowDrawing, AKeyDuringARefreshStopsItAfterTheCursorLine) {
  std::vector<std::string> lines(21, "old");
  auto v = SetText(lines, 3, 3);
  Idle();
  // Text starts at index 1 of a line, and the new word has the old one's length, so no size needs
  // updating.
  for (LineRec* l : v) std::memcpy(l->Text + 1, "new", 3);
  w->CursorCol = 7;
  pc.Type("x");
  RefreshWindows();
  EXPECT_FALSE(KeyQueueEmpty());
  EXPECT_EQ(Cols(7, 1, 3), "new");  // the cursor line comes first
  EXPECT_EQ(Cols(5, 1, 3), "old");
  EXPECT_EQ(Cols(25, 1, 3), "old");
  EXPECT_EQ(Cols(2, 58, 21), "Line:    3 Col:    1 ");  // no status update yet
  // The waiting key has to be taken first, or the next pass would be cut short too.
  EXPECT_EQ(TakeCode(), 'x');
  EXPECT_TRUE(IdlePass());
  for (int row = 5; row <= 25; ++row) EXPECT_EQ(Cols(row, 1, 3), "new") << row;
  EXPECT_EQ(Cols(2, 58, 21), "Line:    3 Col:    7 ");
}

TEST_F(WindowDrawing, CountingLineNumbersGivesUpWhenAKeyArrives) {
  std::vector<std::string> lines(50, "x");
  SetText(lines, 40, 10);
  // Zero stands for a number not yet known; an interrupted count leaves it so and stores no
  // partial result.
  w->LineNo = 0;
  pc.Type("x");
  CountLineNumbers();
  EXPECT_EQ(w->LineNo, 0);
  TakeCode();
  CountLineNumbers();
  EXPECT_EQ(w->LineNo, 40);
}

TEST_F(WindowDrawing, MarkBlockLinesStopsAtTheBlockEnd) {
  auto v = SetText({"1", "2", "3", "4"});
  Block.BlockBegin = v[1];
  Block.BlockEnd = v[2];
  Block.BlockHidden = false;
  MarkBlockLines();
  EXPECT_EQ(v[0]->Flags & kInBlock, 0);
  EXPECT_NE(v[1]->Flags & kInBlock, 0);
  EXPECT_NE(v[2]->Flags & kInBlock, 0);
  EXPECT_EQ(v[3]->Flags & kInBlock, 0);
}

TEST_F(WindowDrawing, PutRowReportsAChange) {
  // Index 0 is not shown: column n comes from text[n], so 80 columns need 81 bytes.
  uint8_t text[81];
  std::memset(text, 'q', sizeof text);
  EXPECT_TRUE(PutRow(text, 12, 0x07));
  EXPECT_FALSE(PutRow(text, 12, 0x07));
  // The same characters in another attribute count as a change.
  EXPECT_TRUE(PutRow(text, 12, 0x70));
  EXPECT_EQ(pc.Char(1, 12), ' ');  // the shadow only, until flushed
  FlushRow(12);
  EXPECT_EQ(pc.Char(1, 12), 'q');
  EXPECT_EQ(pc.Attr(80, 12), 0x70);
}

}  // namespace
