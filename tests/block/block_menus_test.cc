// The Block and Go to menus run the same commands as the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block/block.h"
#include "block/markers.h"
#include "block_fixture.h"

namespace block_test {
namespace {

class BlockMenus : public BlockKeysTest {
 protected:
  // ESC opens the menu bar; the letters then choose the title and the item.
  void Menu(const std::string& letters) {
    Keys("\x1b");
    Keys(letters);
  }
};

TEST_F(BlockMenus, BlockAndGotoItemsRunTheBlockAndMarkerCommands) {
  TypeText({"1", "2", "3", "4", "5", "6"});
  Keys("^X");
  Menu("bb");  // Block: Begin
  Keys("^X^X");
  Menu("be");  // Block: End
  EXPECT_EQ(InverseRows(6), (std::vector<int>{2, 3, 4}));
  Menu("bh");  // Block: Hide/show
  EXPECT_EQ(InverseRows(6), std::vector<int>{});
  Menu("bh");
  EXPECT_EQ(InverseRows(6), (std::vector<int>{2, 3, 4}));
  Keys("^Qc");
  Menu("bc");  // Block: Copy, below the last line
  EXPECT_EQ(TextLines(), (Lines{"1", "2", "3", "4", "5", "6", "2", "3", "4"}));
  Keys("^Qr");
  Menu("bm");  // Block: Move, below line 1: nothing, it is there already
  EXPECT_EQ(TextLines().size(), 9u);
  Keys("^X^X^X^X");
  Menu("bm");  // below line 5
  EXPECT_EQ(TextLines(), (Lines{"1", "5", "2", "3", "4", "6", "2", "3", "4"}));
  Menu("gk");  // Go to: end blocK
  EXPECT_EQ(LineNo(), 5);
  EXPECT_EQ(Col(), 2);
  Menu("gb");  // Go to: Begin block
  EXPECT_EQ(LineNo(), 3);
  EXPECT_EQ(CurrentWindow->TopLine, Block.BlockBegin);
  Menu("gs");  // Go to: Set marker
  Keys("2\r");
  EXPECT_EQ(Markers.MarkerTable[2].Line, CurrentWindow->CurLine);
  Menu("gl");  // Go to: Line
  Keys("8\r");
  EXPECT_EQ(LineNo(), 8);
  Menu("gc");  // Go to: Column
  Keys("90\r");
  EXPECT_EQ(Col(), 90);
  Menu("gg");  // Go to: Go marker
  Keys("2\r");
  EXPECT_EQ(LineNo(), 3);
  EXPECT_EQ(Col(), 90);
  Menu("bd");  // Block: Delete
  EXPECT_EQ(TextLines(), (Lines{"1", "5", "6", "2", "3", "4"}));
  EXPECT_EQ(Block.BlockBegin, nullptr);
  EXPECT_EQ(LineNo(), 3);
  EXPECT_EQ(Col(), 1);
}

}  // namespace
}  // namespace block_test
