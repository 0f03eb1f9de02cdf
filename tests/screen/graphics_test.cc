// The CGA graphics path: cells drawn through the BIOS in mode 6, inverted attributes, and the
// block cursor on the real framebuffer of the machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "screen/adapter.h"
#include "screen/output.h"
#include "screen/window_draw.h"
#include "text/window.h"

namespace {

struct Graphics : ::testing::Test {
  Headless pc{{.Display = Adapter::Cga}};
  uint8_t glyphs[1024] = {};
  void SetUp() override {
    pc.Install();
    InitGlobals();
    BiosSetVideoMode(6);
    std::memset(glyphs + (219 - 128) * 8, 0xFF, 8);  // the full block
    BiosSetVector1F(glyphs);
    Display.DisplayMode = 1;
    ClearScreen();
  }
  void TearDown() override { Display.DisplayMode = 0; }
  void Put(int col, int row, const std::string& s, uint8_t attr) {
    uint8_t cells[160];
    for (size_t i = 0; i < s.size(); ++i) {
      cells[i * 2] = static_cast<uint8_t>(s[i]);
      cells[i * 2 + 1] = attr;
    }
    PutCells(cells, ((row - 1) * 80 + col - 1) * 2, static_cast<int32_t>(s.size() * 2));
  }
};

TEST_F(Graphics, CellsAreDrawnAndReadThroughTheBios) {
  Put(79, 3, "abcd", 0x07);  // runs on into the next row
  EXPECT_EQ(pc.GraphicsChar(79, 3), 'a');
  EXPECT_EQ(pc.GraphicsChar(80, 3), 'b');
  EXPECT_EQ(pc.GraphicsChar(1, 4), 'c');
  EXPECT_EQ(pc.GraphicsChar(2, 4), 'd');
  uint8_t back[8];
  GetCells(back, (2 * 80 + 78) * 2, 8);
  EXPECT_EQ(back[0], 'a');
  EXPECT_EQ(back[6], 'd');
}

TEST_F(Graphics, InvertedAttributesDrawDarkOnLight) {
  const struct {
    uint8_t Attr;
    bool Inverted;
  } cases[] = {{0x34, true}, {0x3C, true}, {0x70, true}, {0x07, false}, {0x13, false}};
  for (const auto& c : cases) {
    Put(10, 10, "Q", c.Attr);
    EXPECT_EQ(pc.GraphicsInverted(10, 10), c.Inverted) << int(c.Attr);
    EXPECT_EQ(pc.GraphicsRowText(10)[9], 'Q') << int(c.Attr);
  }
}

TEST_F(Graphics, BlockCursorMovesAndSurvivesARedrawOfItsRow) {
  ShowBlockCursor(4, 4);  // a blank cell
  EXPECT_EQ(pc.GraphicsChar(5, 5), 219);
  ShowBlockCursor(4, 4);  // made sure, not toggled away
  EXPECT_EQ(pc.GraphicsChar(5, 5), 219);

  Put(10, 5, "A", 0x07);
  ShowBlockCursor(9, 4);
  EXPECT_EQ(pc.GraphicsChar(5, 5), 0);  // removed from the old cell
  EXPECT_TRUE(pc.GraphicsInverted(10, 5));
  EXPECT_EQ(pc.GraphicsRowText(5)[9], 'A');
  ShowBlockCursor(9, 4);
  EXPECT_TRUE(pc.GraphicsInverted(10, 5));

  // The window drawing writes the row again: the block is gone until the next idle pass.
  uint8_t text[81];
  std::memset(text, ' ', sizeof text);
  text[10] = 'A';
  PutRow(text, 5, 0x07);
  FlushRow(5);
  EXPECT_FALSE(pc.GraphicsInverted(10, 5));
  ShowBlockCursor(9, 4);
  EXPECT_TRUE(pc.GraphicsInverted(10, 5));
  EXPECT_EQ(ScreenOutput.BlockCursorCol, 9);
  EXPECT_EQ(ScreenOutput.BlockCursorRow, 4);
}

TEST_F(Graphics, TheIdlePassPutsTheBlockCursorOnTheEditingCursor) {
  SplitWindow(22, 1);
  SelectWindow(2);
  EXPECT_TRUE(IdlePass());
  EXPECT_EQ(pc.GraphicsChar(1, 5), 219);
  CurrentWindow->CursorCol = 3;
  CursorDirty = true;
  EXPECT_TRUE(IdlePass());
  EXPECT_EQ(pc.GraphicsChar(1, 5), 0);
  EXPECT_EQ(pc.GraphicsChar(3, 5), 219);
}

}  // namespace
