// The line store: capacities, growth, the memory reserve, unlinking and auto indent.
#include <gtest/gtest.h>

#include <vector>

#include "block/block.h"
#include "block/markers.h"
#include "edit/line_edit.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "text/line.h"
#include "text/window.h"
#include "text_fixture.h"
#include "ui/messages.h"

namespace {

using LineStore = ProgramState;

// A line's text starts at index 1 and its last column is Text[Size], so a buffer takes Size + 1
// bytes, a multiple of 16. Asking for 15 fits the first 16 bytes; asking for 16 needs 17 and so
// gets 32, which is a Size of 31.
TEST_F(LineStore, NewLineCapacityIsAMultipleOf16MinusOne) {
  const struct {
    int32_t Asked, Size;
  } cases[] = {{1, 15}, {15, 15}, {16, 31}, {31, 31}, {32, 47}, {kMaxLineSize, kMaxLineSize}};
  for (const auto& c : cases) {
    LineRec* l = NewLine(c.Asked);
    ASSERT_NE(l, nullptr) << c.Asked;
    EXPECT_EQ(l->Size, c.Size) << c.Asked;
    EXPECT_EQ(l->Flags, 0);
    EXPECT_TRUE(IsBlankLine(l));
    EXPECT_EQ(l->Text[l->Size], ' ');
    FreeLine(l);
  }
  // A size past the limit is refused with null, not cut down to the limit.
  EXPECT_EQ(NewLine(kMaxLineSize + 1), nullptr);
}

// A freed line's address goes to the next new line of its size: a marker on the freed line must
// not come to mark the new one.
TEST_F(LineStore, AFreedLineTakesItsMarkersWithIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer a freed block's address is not given out again at once";
#endif
  LineRec* a = NewLine(1);
  Markers.MarkerTable[2] = {a};
  FreeLine(a);
  LineRec* b = NewLine(1);
  // This guards the test itself: with a different address the checks below would pass without
  // proving anything.
  EXPECT_EQ(b, a) << "the address is reused";
  EXPECT_EQ(Markers.MarkerTable[2].Line, nullptr);
  EXPECT_TRUE(Markers.MarkerTable[2].Gone);
  FreeLine(b);
}

// Records and buffers: 28 bytes a record, packed to 4; a block of a multiple of 8 bytes stays
// aligned to 8 whatever record came before it.
TEST_F(LineStore, RecordsArePackedAndBuffersStayAligned) {
  int64_t before = PcHeapInUse();
  std::vector<LineRec*> lines;
  // Asks for 1, 21, 41, 61 and 81, which give Sizes 15, 31, 47, 63 and 95: 256 bytes of buffers
  // and 140 of records, 396 in all.
  for (int i = 0; i < 5; ++i) lines.push_back(NewLine(i * 20 + 1));
  int64_t buffers = 0;
  for (LineRec* l : lines) {
    buffers += l->Size + 1;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(l) % 4, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(l->Text) % 8, 0u);
  }
  EXPECT_EQ(PcHeapInUse() - before, 5 * 28 + buffers);
  void* wide = HeapAlloc(24);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 8, 0u);
  HeapFree(wide, 24);
  for (LineRec* l : lines) FreeLine(l);
  EXPECT_EQ(PcHeapInUse(), before);
}

TEST_F(LineStore, GrowLineKeepsTextAndFlagsUpToTheLimit) {
  LineRec* l = MakeLine("abc");
  l->Flags = kSoftBreak;
  // The record stays where it is and only its buffer may be replaced, so pointers to the line held
  // by windows, markers and the block remain good after growth.
  ASSERT_TRUE(GrowLine(l, kMaxLineSize));
  EXPECT_EQ(l->Size, kMaxLineSize);
  EXPECT_EQ(LineText(l), "abc");
  EXPECT_EQ(l->Flags, kSoftBreak);
  EXPECT_EQ(LastNonBlank(l), 3);

  LineRec* m = MakeLine("xyz");
  uint8_t* before = m->Text;
  // A refused growth must leave the line usable: same buffer, same Size.
  EXPECT_FALSE(GrowLine(m, kMaxLineSize + 1));
  EXPECT_EQ(m->Text, before);
  EXPECT_EQ(m->Size, 15);
  EXPECT_TRUE(GrowLine(m, 15));  // already large enough: nothing changes
  EXPECT_EQ(m->Text, before);
  FreeLine(l);
  FreeLine(m);
}

// The line is grown before it is freed, so the count comes out even only if GrowLine gave back the
// first buffer and FreeLine goes by the new Size.
TEST_F(LineStore, FreeLineGivesBackWhatTheLineTook) {
  int64_t inUse = pc.HeapInUse();
  LineRec* l = NewLine(100);
  ASSERT_TRUE(GrowLine(l, 1000));
  FreeLine(l);
  EXPECT_EQ(pc.HeapInUse(), inUse);
}

// The reserve tests count whole 16-byte units of the largest free block.
TEST_F(LineStore, NewLineKeepsTheReserveFree) {
  pc.SetHeapCapacity(pc.HeapInUse() + 20000);
  int64_t units = HeapMaxAvail() / 16;
  // With 20000 bytes in the largest block, units is 1250 and refused is 15872. Sizes 15872 to
  // 15887 all come to 1250 units with the reserve and fail; 15871 comes to 1249 and succeeds.
  auto refused = static_cast<int32_t>(units * 16 - kNewLineReserve);  // (n + 4128) div 16 = units
  EXPECT_EQ(NewLine(refused), nullptr);
  EXPECT_EQ(NewLine(refused + 15), nullptr);
  LineRec* l = NewLine(refused - 1);
  ASSERT_NE(l, nullptr);
  FreeLine(l);

  pc.SetHeapCapacity(pc.HeapInUse());  // nothing free at all
  EXPECT_EQ(NewLine(1), nullptr);
}

TEST_F(LineStore, GrowLineKeepsTheReserveFreeAndTheLineUnchanged) {
  LineRec* l = MakeLine("keep");
  pc.SetHeapCapacity(pc.HeapInUse() + 20000);
  int64_t units = HeapMaxAvail() / 16;
  // Growth stops one unit earlier than a new line does. With 20000 bytes available a is 15904: a -
  // 1 comes to 1249 units and is already refused, while a - 17 comes to 1248 and is granted. Since
  // a is a multiple of 16, a - 17 is itself a valid Size and is not rounded up.
  auto a = static_cast<int32_t>(units * 16 - kGrowLineReserve);  // (a + 4096) div 16 = units
  EXPECT_FALSE(GrowLine(l, a - 1));
  EXPECT_EQ(l->Size, 15);
  EXPECT_EQ(LineText(l), "keep");
  EXPECT_TRUE(GrowLine(l, a - 17));
  EXPECT_EQ(l->Size, a - 17);
  EXPECT_EQ(LineText(l), "keep");
  FreeLine(l);
}

// The counter's value is handed out first and stepped afterwards, so 32767 is never given as an
// id.
TEST_F(LineStore, NextTextIdWrapsAfter32766) {
  TextIdCounter = 32765;
  EXPECT_EQ(NextTextId(), 32765);
  EXPECT_EQ(NextTextId(), 32766);
  EXPECT_EQ(NextTextId(), 0);
}

TEST_F(LineStore, InsertLineAfterCursorScrollsOnTheLastRow) {
  WindowRec* w = CurrentWindow;  // rows 2-25: 23 text rows
  auto v = SetText(w, {"a", "b"}, 1, 1);
  ASSERT_TRUE(InsertLineAfterCursor(40));
  EXPECT_EQ(w->CurLine->Size, 47);
  EXPECT_EQ(w->CurLine->Prev, v[0]);
  EXPECT_EQ(w->CurLine->Next, v[1]);
  EXPECT_EQ(v[1]->Prev, w->CurLine);
  EXPECT_EQ(w->CursorRow, 2);
  EXPECT_EQ(w->TopLine, v[0]);

  // Only the row is changed, not TopLine, so the next insertion has to scroll: the top moves down
  // one line and the row stays.
  w->CursorRow = w->BottomRow - w->TopRow;  // pretend the cursor is on the last row
  ASSERT_TRUE(InsertLineAfterCursor(1));
  EXPECT_EQ(w->CursorRow, w->BottomRow - w->TopRow);
  EXPECT_EQ(w->TopLine, v[0]->Next);
}

// Unlinking line `gone` of a five-line text from a window whose top and cursor lines are given
// (1-based line numbers, before the removal).
struct UnlinkCase {
  const char* What;
  int Top, Cur, Gone;
  int NewTop, NewCur, NewRow;  // line numbers before the removal
};

TEST_F(LineStore, UnlinkLineRefsMovesTheWindowOffTheLine) {
  const UnlinkCase cases[] = {
      {"top, first line, cursor below", 1, 3, 1, 2, 3, 2},
      {"top and cursor, first line", 1, 1, 1, 2, 2, 1},
      {"top, not first, cursor below", 2, 4, 2, 1, 4, 3},
      {"top and cursor, not first", 3, 3, 3, 2, 2, 1},
      {"cursor line with a next line", 1, 3, 3, 1, 4, 3},
      {"cursor on the last line", 1, 5, 5, 1, 4, 4},
      {"above the cursor", 1, 4, 2, 1, 5, 4},
      {"above the cursor on the last line", 1, 5, 2, 1, 5, 4},
      {"below the cursor", 1, 2, 4, 1, 2, 2},
  };
  for (const UnlinkCase& c : cases) {
    WindowRec* w = CurrentWindow;
    auto v = SetText(w, {"1", "2", "3", "4", "5"}, c.Cur, c.Cur - c.Top + 1);
    RemoveLine(v[static_cast<size_t>(c.Gone - 1)]);
    EXPECT_EQ(w->TopLine, v[static_cast<size_t>(c.NewTop - 1)]) << c.What;
    EXPECT_EQ(w->CurLine, v[static_cast<size_t>(c.NewCur - 1)]) << c.What;
    EXPECT_EQ(w->CursorRow, c.NewRow) << c.What;
  }
}

TEST_F(LineStore, UnlinkLineRefsMovesTheBlockEnds) {
  struct {
    const char* What;
    int Begin, End, Gone;
    int NewBegin, NewEnd;  // 0: nil
    bool Hidden;
  } cases[] = {
      {"the only block line", 2, 2, 2, 0, 0, true},
      {"begin with a next line", 2, 4, 2, 3, 4, false},
      {"end with a line before", 2, 3, 3, 2, 2, false},
  };
  for (const auto& c : cases) {
    auto v = SetText(CurrentWindow, {"1", "2", "3"}, 1, 1);
    Block.BlockBegin = v[static_cast<size_t>(c.Begin - 1)];
    Block.BlockEnd = v[static_cast<size_t>(c.End - 1)];
    Block.BlockHidden = false;
    // The window now shows another text, so the block ends must be moved even when no window holds
    // their lines.
    SetText(CurrentWindow, {"another text"});
    UnlinkLineRefs(v[static_cast<size_t>(c.Gone - 1)]);
    EXPECT_EQ(Block.BlockBegin, c.NewBegin ? v[static_cast<size_t>(c.NewBegin - 1)] : nullptr)
        << c.What;
    EXPECT_EQ(Block.BlockEnd, c.NewEnd ? v[static_cast<size_t>(c.NewEnd - 1)] : nullptr) << c.What;
    EXPECT_EQ(Block.BlockHidden, c.Hidden) << c.What;
  }
}

TEST_F(LineStore, UnlinkLineRefsClearsOnlyTheMarkersOfTheLine) {
  auto v = SetText(CurrentWindow, {"1", "2", "3"}, 1, 1);
  Markers.MarkerTable[3] = {v[1]};
  Markers.MarkerTable[9] = {v[1]};
  Markers.MarkerTable[4] = {v[2]};
  RemoveLine(v[1]);
  EXPECT_EQ(Markers.MarkerTable[3].Line, nullptr);
  EXPECT_EQ(Markers.MarkerTable[9].Line, nullptr);
  EXPECT_EQ(Markers.MarkerTable[4].Line, v[2]);
}

TEST_F(LineStore, UnlinkLineRefsReachesEveryWindow) {
  SplitWindow(22, 1);
  WindowRec* first = WindowRing;
  WindowRec* second = WindowRing->Next;
  auto v = SetText(first, {"1", "2"}, 2, 2);
  // Linked by hand, because SetText would make new lines instead of sharing these.
  second->TopLine = v[0];  // a second window on the same text
  second->CurLine = v[1];
  second->CursorRow = 2;
  RemoveLine(v[1]);
  EXPECT_EQ(first->CurLine, v[0]);
  EXPECT_EQ(second->CurLine, v[0]);
  EXPECT_EQ(second->CursorRow, 1);
}

TEST_F(LineStore, ClearBlockFlagsClearsWholeTexts) {
  auto v = SetText(CurrentWindow, {"1", "2", "3", "4"}, 3, 1);
  for (LineRec* l : v) l->Flags = kInBlock | kSoftBreak;
  ClearBlockFlags();
  for (LineRec* l : v) EXPECT_EQ(l->Flags, kSoftBreak);
}

TEST_F(LineStore, RecountCursorRowsScrollsTheCursorLineIntoTheWindow) {
  std::vector<std::string> lines(40, "x");
  WindowRec* w = CurrentWindow;  // 23 text rows
  auto v = SetText(w, lines, 1, 1);
  w->CurLine = v[29];
  RecountCursorRows();
  EXPECT_EQ(w->CursorRow, 23);
  EXPECT_EQ(w->TopLine, v[7]);
  w->CurLine = v[10];
  RecountCursorRows();
  EXPECT_EQ(w->CursorRow, 4);
  EXPECT_EQ(w->TopLine, v[7]);
}

// The indent is that of the line above, or the left margin when that line is blank, even if it
// holds spaces. Blanks already in front of the text are replaced, not added to: six become two
// under "  x". With a target of column 1 the line is left as it is, and its own blanks stay.
TEST_F(LineStore, AutoIndentLineFollowsTheLineAbove) {
  const struct {
    const char* Above;
    const char* Line;
    int LeftMargin;
    const char* Result;
    int Col;
  } cases[] = {
      {"", "abc", 1, "abc", 1},
      {"", "abc", 5, "    abc", 5},
      {"    xyz", "abc", 1, "    abc", 5},
      {"  x", "      abc d", 1, "  abc d", 3},
      {"x", "  abc", 1, "  abc", 1},
      {"      ", "", 3, "", 3},
  };
  for (const auto& c : cases) {
    WindowRec* w = CurrentWindow;
    w->LeftMargin = c.LeftMargin;
    SetText(w, {c.Above, c.Line}, 2, 2);
    AutoIndentLine();
    EXPECT_EQ(LineText(w->CurLine), c.Result) << c.Above << "|" << c.Line;
    EXPECT_EQ(w->CursorCol, c.Col) << c.Above << "|" << c.Line;
  }
}

TEST_F(LineStore, AutoIndentLineReportsALineThatCannotGrow) {
  WindowRec* w = CurrentWindow;
  auto v = SetText(w, {"    x", "abc"}, 2, 2);
  // At the largest Size the line cannot be grown for the four blanks of indent, though it holds
  // only three characters; the text must then stay unindented.
  ASSERT_TRUE(GrowLine(v[1], kMaxLineSize));
  pc.Esc();
  AutoIndentLine();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(LineText(v[1]), "abc");
  EXPECT_EQ(w->CursorRow, 2);
}

}  // namespace
