// The menus by mouse in the whole program: a click on a title opens its drop-down, a click on an
// item runs it as Enter does, a click anywhere else closes the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "block/block.h"
#include "platform/headless/headless.h"
#include "support/temp_dir.h"
#include "text/window.h"

namespace {

constexpr int kTitleRow = 3;
constexpr int kFileCol = 3, kBlockCol = 11, kOptionsCol = 27;  // the titles' letters
constexpr char kInactiveHint[] = "ESC for pulldown menu";
constexpr char kActiveHint[] = "ESC to exit menu";

class MenuMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("letter.txt", "Dear Ann,\r\nthank you for the letter.\r\nYours, Bob\r\n");
    pc = std::make_unique<Headless>(HeadlessConfig{.Args = {"letter.txt"}, .StartDir = dir.Path()});
    pc->Start();
    pc->Type(" ");
    pc->Settle();
    ASSERT_FALSE(pc->Ended());
  }
  void TearDown() override { pc->Finish(); }
  void Click(int col, int row) {
    pc->Click(col, row);
    pc->Settle();
  }
  bool MenuActive() const { return pc->RowText(3).find(kActiveHint) != std::string::npos; }
  bool MenuInactive() const { return pc->RowText(3).find(kInactiveHint) != std::string::npos; }
  std::string Item(int i, int col, size_t n) const { return pc->RowText(4 + i).substr(col - 1, n); }
  std::string Screen() const {
    std::string s;
    for (int row = 1; row <= 25; ++row) s += pc->RowText(row) + "\n";
    return s;
  }

  TempDir dir;
  std::unique_ptr<Headless> pc;
};

TEST_F(MenuMouse, TwoClicksRunAnItem) {
  pc->Type("\x18");  // ^X: the cursor on line 2
  pc->Settle();
  Click(kBlockCol, kTitleRow);
  ASSERT_TRUE(MenuActive());
  EXPECT_EQ(Item(1, 11, 5), "Begin");
  Click(12, 5);  // Begin
  EXPECT_TRUE(MenuInactive()) << Screen();
  ASSERT_NE(Block.BlockBegin, nullptr);
  EXPECT_EQ(Block.BlockBegin, CurrentWindow->CurLine);
  EXPECT_EQ(CurrentWindow->LineNo, 2);
  EXPECT_EQ(pc->RowText(6).substr(0, 9), "thank you");  // the text is back under the drop-down
}

TEST_F(MenuMouse, AClickOnAnotherTitleOpensItsDropDown) {
  Click(kBlockCol, kTitleRow);
  EXPECT_EQ(Item(1, 11, 5), "Begin");
  Click(kFileCol + 2, kTitleRow);
  EXPECT_TRUE(MenuActive());
  EXPECT_EQ(Item(1, 3, 4), "Open");
  EXPECT_EQ(pc->RowText(5).substr(15, 8), std::string(8, ' '));  // Block's drop-down gone
  Click(kFileCol, kTitleRow);  // its own title again: it stays open
  EXPECT_EQ(Item(1, 3, 4), "Open");
  EXPECT_TRUE(MenuActive());
}

TEST_F(MenuMouse, AClickOutsideClosesTheMenuAndDoesNothingElse) {
  const std::string before = Screen();
  Click(kBlockCol, kTitleRow);
  ASSERT_TRUE(MenuActive());
  Click(40, 20);
  EXPECT_TRUE(MenuInactive());
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(CurrentWindow->LineNo, 1);
  EXPECT_EQ(CurrentWindow->CursorCol, 1);
  // The bar opened by ESC: a click beside the titles closes it as well.
  pc->Esc();
  pc->Settle();
  ASSERT_TRUE(MenuActive());
  Click(60, 10);
  EXPECT_TRUE(MenuInactive());
  EXPECT_EQ(CurrentWindow->LineNo, 1);
}

TEST_F(MenuMouse, TheBarOpenedByEscTakesClicksOnTitles) {
  pc->Esc();
  pc->Settle();
  Click(kOptionsCol, kTitleRow);
  EXPECT_EQ(Item(1, 27, 6), "Insert");
  pc->Esc();
  pc->Esc();
  pc->Settle();
  EXPECT_TRUE(MenuInactive());
}

TEST_F(MenuMouse, AnItemThatStaysRunsOnTheReleaseOverIt) {
  Click(kOptionsCol, kTitleRow);
  const std::string insert = Item(1, 27, 22);
  ASSERT_NE(insert.find("ON"), std::string::npos) << insert;
  // Pressed on the item, released beside the drop-down: nothing runs.
  pc->Mouse({MouseKind::Press, kMouseLeft, kMouseLeft, 28, 4, 0});
  pc->Mouse({MouseKind::Release, kMouseLeft, 0, 70, 4, 0});
  pc->Settle();
  EXPECT_EQ(Item(1, 27, 22), insert);
  EXPECT_TRUE(MenuActive());
  Click(30, 5);
  EXPECT_NE(Item(1, 27, 22).find("OFF"), std::string::npos) << Item(1, 27, 22);
  EXPECT_TRUE(MenuActive());  // Options items leave the menu open
  EXPECT_TRUE(CurrentWindow->Overwrite);
}

TEST_F(MenuMouse, TheWheelAndOtherButtonsDoNothingInTheMenu) {
  Click(kBlockCol, kTitleRow);
  const std::string open = Screen();
  pc->Wheel(2, 12, 6);
  pc->Mouse({MouseKind::Press, kMouseRight, kMouseRight, 11, 5, 0});
  pc->Mouse({MouseKind::Release, kMouseRight, 0, 11, 5, 0});
  pc->Settle();
  EXPECT_EQ(Screen(), open);
  EXPECT_EQ(Block.BlockBegin, nullptr);
}

// A press on a title and the release on an item (one movement of the hand) runs that item.
TEST_F(MenuMouse, PressOnATitleReleaseOnAnItem) {
  pc->Mouse({MouseKind::Press, kMouseLeft, kMouseLeft, kBlockCol - 1, kTitleRow - 1, 0});
  pc->Mouse({MouseKind::Drag, 0, kMouseLeft, kBlockCol - 1, 5, 0});
  pc->Mouse({MouseKind::Release, kMouseLeft, 0, kBlockCol, 5, 0});  // End, row 6
  pc->Settle();
  EXPECT_TRUE(MenuInactive());
  EXPECT_EQ(Block.BlockEnd, CurrentWindow->CurLine);
}

}  // namespace
