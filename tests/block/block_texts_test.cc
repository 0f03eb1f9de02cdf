// The block between two texts, and copy and move when memory runs short: every copy is made
// before the first line moves, so a shortage leaves both texts exactly as they were.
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

TEST_F(BlockTest, MovingAnotherWindowsWholeTextLeavesItOneBlankLine) {
  struct {
    Lines Here;
    Lines Result;
    int Begin, End, Cur;
  } const cases[] = {
      {{"a", "b"}, {"a", "x", "y", "z", "b"}, 2, 4, 1},
      {{""}, {"x", "y", "z"}, 1, 3, 1},  // the lone blank line takes the first moved line
  };
  for (const auto& c : cases) {
    SetText(c.Here);
    WindowRec* other = OtherWindow({"x", "y", "z"});
    Block.BlockBegin = other->TopLine;
    Block.BlockEnd = other->TopLine->Next->Next;
    Block.BlockHidden = false;
    MoveBlock();
    EXPECT_EQ(TextLines(), c.Result);
    EXPECT_EQ(TextOf(other->CurLine), Lines{""});
    EXPECT_EQ(other->TopLine, other->CurLine);
    EXPECT_EQ(other->CursorRow, 1);
    EXPECT_EQ(NumberOf(Block.BlockBegin), c.Begin);
    EXPECT_EQ(NumberOf(Block.BlockEnd), c.End);
    EXPECT_FALSE(Block.BlockHidden);
    EXPECT_EQ(NumberOf(CurrentWindow->CurLine), c.Cur);
    EXPECT_EQ(FindLineWindow(Block.BlockBegin), CurrentWindow);
  }
}

TEST_F(BlockTest, CopyingIntoATextOfOneBlankLineStartsOnItsFirstLine) {
  SetText({""});
  WindowRec* other = OtherWindow({"x", std::string(40, 'y')});
  Block.BlockBegin = other->TopLine;
  Block.BlockEnd = other->TopLine->Next;
  Block.BlockHidden = false;
  CopyBlock();
  EXPECT_EQ(TextLines(), (Lines{"x", std::string(40, 'y')}));
  EXPECT_EQ(TextOf(other->CurLine), (Lines{"x", std::string(40, 'y')}));
  EXPECT_EQ(Block.BlockBegin, other->TopLine);
  EXPECT_EQ(CurrentWindow->CurLine, FirstLine());
}

TEST_F(BlockTest, TheMarksCannotSpanTwoTexts) {
  SetText({"a", "b"});
  WindowRec* other = OtherWindow({"x"});
  Cursor(2, 1);
  MarkBlockBegin();
  WindowRec* here = CurrentWindow;
  CurrentWindow = other;
  MarkBlockEnd();  // in the other text: the begin is dropped
  EXPECT_EQ(Block.BlockBegin, nullptr);
  EXPECT_EQ(Block.BlockEnd, other->CurLine);
  EXPECT_TRUE(Block.BlockHidden);
  CurrentWindow = here;
  MarkBlockBegin();  // the end lies in another text: dropped in turn
  EXPECT_EQ(Block.BlockBegin, Line(2));
  EXPECT_EQ(Block.BlockEnd, nullptr);
  EXPECT_TRUE(Block.BlockHidden);
}

// What a text looks like, line records and all, to tell that nothing was touched.
struct Snapshot {
  std::vector<const LineRec*> Records;
  std::vector<int32_t> Sizes;
  Lines Contents;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const LineRec* line) {
  while (line->Prev != nullptr) line = line->Prev;
  Snapshot s;
  for (; line != nullptr; line = line->Next) {
    s.Records.push_back(line);
    s.Sizes.push_back(line->Size);
    s.Contents.push_back(Content(line));
  }
  return s;
}

struct ShortageCase {
  const char* Name;
  void (*Command)();
  bool LoneBlankDestination;  // else a destination of two lines
  int CopiesThatFit;          // block copies that fit before memory runs out
};

void PrintTo(const ShortageCase& c, std::ostream* os) { *os << c.Name; }

class MemoryShortage : public BlockTest, public ::testing::WithParamInterface<ShortageCase> {};

// One line copy of a line with this capacity, in heap bytes.
int64_t CopyCost(Headless& pc, int32_t size) {
  const int64_t before = pc.HeapInUse();
  LineRec* probe = NewLine(size);
  const int64_t cost = pc.HeapInUse() - before;
  FreeLine(probe);
  return cost;
}

// Leaves both texts as they were.
TEST_P(MemoryShortage, LeavesBothTexts) {
  const ShortageCase& c = GetParam();
  constexpr int kBlockLines = 10;
  const std::string long_line(300, 'q');  // each copy is larger than the trial line of a move
  if (c.LoneBlankDestination) {
    SetText({""});
  } else {
    SetText({"a", "b"});
  }
  Lines source;
  for (int i = 1; i <= kBlockLines; ++i) source.push_back(long_line + std::to_string(i));
  WindowRec* other = OtherWindow(source);
  Block.BlockBegin = other->TopLine;
  Block.BlockEnd = Block.BlockBegin;
  while (Block.BlockEnd->Next != nullptr) Block.BlockEnd = Block.BlockEnd->Next;
  Block.BlockHidden = false;
  CurrentWindow = other;
  SetMarker(3);
  CurrentWindow = other->Prev;
  const Snapshot here = Take(CurrentWindow->CurLine);
  const Snapshot there = Take(other->CurLine);
  const int64_t cost = CopyCost(pc, Block.BlockBegin->Size);
  const int64_t inUse = pc.HeapInUse();
  // Room for the copies that fit and then exactly the reserve a line must leave beyond its
  // buffer when it grows, which is not enough for one more copy, nor for the lone blank line to
  // grow to a copy's capacity.
  pc.SetHeapCapacity(inUse + c.CopiesThatFit * cost + (Block.BlockBegin->Size + 1) +
                     kGrowLineReserve);
  LineRec* const cur = CurrentWindow->CurLine;
  LineRec* const begin = Block.BlockBegin;
  LineRec* const end = Block.BlockEnd;
  TextChanged = false;
  Messages.LastMessage = 0;
  pc.Esc();
  c.Command();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(Take(CurrentWindow->CurLine), here);
  EXPECT_EQ(Take(other->CurLine), there);
  EXPECT_EQ(pc.HeapInUse(), inUse) << "every copy made was released";
  EXPECT_EQ(CurrentWindow->CurLine, cur);
  EXPECT_EQ(Block.BlockBegin, begin);
  EXPECT_EQ(Block.BlockEnd, end);
  EXPECT_FALSE(Block.BlockHidden);
  EXPECT_EQ(Markers.MarkerTable[3].Line, other->CurLine);
  EXPECT_FALSE(TextChanged);

  // With room enough the same command goes through.
  pc.SetHeapCapacity(0);
  c.Command();
  EXPECT_EQ(TextLines().size(), c.LoneBlankDestination ? kBlockLines : kBlockLines + 2);
  EXPECT_TRUE(TextChanged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryShortage,
    ::testing::Values(ShortageCase{"CopyHalfWay", CopyBlock, false, 5},
                      ShortageCase{"CopyAtTheLastLine", CopyBlock, false, 9},
                      ShortageCase{"CopyGrowingTheBlankLine", CopyBlock, true, 10},
                      ShortageCase{"MoveHalfWay", MoveBlock, false, 5},
                      ShortageCase{"MoveAtTheLastLine", MoveBlock, false, 9},
                      ShortageCase{"MoveGrowingTheBlankLine", MoveBlock, true, 10}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace block_test
