// The block from the keyboard: marking with ^K B, ^K K, F7 and F8, showing and hiding, and what
// the screen shows of it after the idle pass.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "block/block.h"
#include "block_fixture.h"
#include "platform/scan_codes.h"
#include "ui/messages.h"

namespace block_test {
namespace {

// One row of the marking table: the keys typed into a six-line text and the marks, the hidden
// state and the highlighted rows they must leave.
struct MarkCase {
  const char* Name;
  const char* Script;  // from line 1 of "1".."6"; ^X is one line down
  int Begin, End;      // the marks' lines afterwards, 0 for none
  bool Hidden;
  std::vector<int> Inverse;  // text rows drawn in BlockAttr
};

// GoogleTest finds this overload by argument type, so a failing case is reported by its name
// instead of as raw bytes.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.Name; }

class Marking : public BlockKeysTest, public ::testing::WithParamInterface<MarkCase> {};

// Sets the marks and shows the block.
TEST_P(Marking, Sets) {
  const MarkCase& c = GetParam();
  TypeText({"1", "2", "3", "4", "5", "6"});
  Keys(c.Script);
  EXPECT_EQ(NumberOf(Block.BlockBegin), c.Begin);
  EXPECT_EQ(NumberOf(Block.BlockEnd), c.End);
  EXPECT_EQ(Block.BlockHidden, c.Hidden);
  // Eight rows are read for at most six lines, so highlighting that ran on past the text would
  // fail too.
  EXPECT_EQ(InverseRows(8), c.Inverse);
  for (const LineRec* l = FirstLine(); l != nullptr; l = l->Next) {
    const int n = NumberOf(l);
    const bool inBlock = !c.Hidden && n >= c.Begin && n <= c.End;
    EXPECT_EQ((l->Flags & kInBlock) != 0, inBlock) << "line " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Marking,
    ::testing::Values(
        MarkCase{"BeginOnly", "^X^Kb", 2, 0, true, {}},
        MarkCase{"EndOnly", "^X^Kk", 0, 2, true, {}},
        MarkCase{"OneLineBlock", "^X^Kb^Kk", 2, 2, false, {2}},
        MarkCase{"BeginThenEnd", "^X^Kb^X^X^Kk", 2, 4, false, {2, 3, 4}},
        MarkCase{"EndThenBegin", "^X^X^X^Kk^Qr^X^KB", 2, 4, false, {2, 3, 4}},
        MarkCase{"CtrlLettersToo", "^X^K^B^X^K^K", 2, 3, false, {2, 3}},
        MarkCase{"EndAboveTheBeginDropsTheBegin", "^X^X^Kb^E^Kk", 0, 2, true, {}},
        MarkCase{"BeginBelowTheEndDropsTheEnd", "^X^Kk^X^Kb", 3, 0, true, {}},
        MarkCase{"ANewBeginKeepsTheEnd", "^X^Kb^X^X^X^Kk^Qr^X^X^Kb", 3, 5, false, {3, 4, 5}},
        MarkCase{"HideAShownBlock", "^Kb^X^Kk^Kh", 1, 2, true, {}},
        MarkCase{"ShowAHiddenBlock", "^Kb^X^Kk^Kh^Kh", 1, 2, false, {1, 2}},
        MarkCase{"HideShowsNoIncompleteBlock", "^X^X^Kb^E^Kk^Kh", 0, 2, true, {}},
        MarkCase{"TheBlockFollowsItsLinesWhenLinesGo", "^X^X^Kb^X^Kk^Qr^Y", 2, 3, false,
                 {2, 3}},
        MarkCase{"DeletingTheBlockClearsItsRows", "^X^Kb^X^Kk^Ky", 0, 0, true, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BlockKeysTest, F7AndF8MarkTheBlockAsCtrlKBAndCtrlKKDo) {
  TypeText({"one", "two", "three"});
  pc.Extended(kScanF7);
  Keys("^X");
  pc.Extended(kScanF8);
  // F8 is sent directly rather than through Keys, so the screen is settled before it is read.
  pc.Settle();
  EXPECT_EQ(NumberOf(Block.BlockBegin), 1);
  EXPECT_EQ(NumberOf(Block.BlockEnd), 2);
  EXPECT_EQ(InverseRows(4), (std::vector<int>{1, 2}));
  EXPECT_EQ(Row(1).substr(0, 4), "one ");  // the prefix prompt did not stay on screen
}

TEST_F(BlockKeysTest, AHiddenBlockIsStillCopiedButNotWritten) {
  TypeText({"a", "b", "c"});
  Keys("^Kb^X^Kk^Kh^Qc^Kc");
  EXPECT_EQ(TextLines(), (Lines{"a", "b", "c", "a", "b"}));
  EXPECT_EQ(InverseRows(6), std::vector<int>{});
  // Copying accepted the hidden block, but writing reports that there is no block.
  Keys("^Kw");
  EXPECT_EQ(Messages.LastMessage, kMsgNoBlock);
  EXPECT_TRUE(MessageShown());
  Keys("\x1b");
  // Once the message is answered, no file name prompt may follow it.
  EXPECT_EQ(pc.RowText(11).find("Filename:"), std::string::npos);
}

TEST_F(BlockKeysTest, DeletingTheBlockPutsRowOneBackAsItWas) {
  TypeText({"a", "b", "c"});
  const Row1 before = ReadRow1(pc);
  Keys("^X^Kb^Kk^Ky");
  EXPECT_EQ(TextLines(), (Lines{"a", "c"}));
  // Messages appear on this screen row, so anything the deletion shows there has to be put back.
  EXPECT_EQ(ReadRow1(pc), before);
  EXPECT_EQ(Row(2).substr(0, 2), "c ");
  // The text is one line shorter, so the row that held "c" must be blanked.
  EXPECT_EQ(Row(3).substr(0, 2), "  ");
}

TEST_F(BlockKeysTest, CopiedAndMovedLinesShowInTheirPlace) {
  TypeText({"a", "b", "c", "d"});
  Keys("^Kb^X^Kk^X^X^Kv");  // a b to below d
  EXPECT_EQ(TextLines(), (Lines{"c", "d", "a", "b"}));
  EXPECT_EQ(InverseRows(6), (std::vector<int>{3, 4}));
  EXPECT_EQ(LineNo(), 2);
  Keys("^Qr^Kc");  // a copy below c, not shown as block
  EXPECT_EQ(TextLines(), (Lines{"c", "a", "b", "d", "a", "b"}));
  EXPECT_EQ(InverseRows(6), (std::vector<int>{5, 6}));
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(Row(r)[0], TextLines()[r - 1][0]) << r;
  Keys("^Qk");
  EXPECT_EQ(LineNo(), 6);
  // The end command stops just after the line's last character, column 2 for "b".
  EXPECT_EQ(Col(), 2);
  Keys("^Qb");
  EXPECT_EQ(LineNo(), 5);
  EXPECT_EQ(CurrentWindow->CursorRow, 1);
  EXPECT_EQ(Row(1).substr(0, 2), "a ");
}

}  // namespace
}  // namespace block_test
