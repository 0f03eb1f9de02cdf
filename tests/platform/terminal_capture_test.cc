// What the terminal host shows of the virtual PC: text cells with the cursor, and the mode-6
// framebuffer read back cell by cell, inverted cells in reverse.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/terminal/frame_capture.h"

namespace {

uint8_t CellChar(const TerminalFrame& f, int col, int row) { return f.Cells[(row * 80 + col) * 2]; }
uint8_t CellAttr(const TerminalFrame& f, int col, int row) {
  return f.Cells[(row * 80 + col) * 2 + 1];
}

void WriteAt(int col, int row, uint8_t ch, uint8_t colour) {
  BiosSetCursorPos(col, row);
  BiosWriteChar(ch, colour);
}

TEST(TerminalCapture, TextCellsAndTheCursor) {
  Headless pc;
  pc.Install();
  BiosSetVideoMode(3);
  TextScreen()[(4 * 80 + 2) * 2] = 'Q';
  TextScreen()[(4 * 80 + 2) * 2 + 1] = 0x1E;
  BiosSetCursorShape(0x0607);
  BiosSetCursorPos(2, 4);
  TerminalFrame f;
  CaptureFrame(f);
  EXPECT_EQ(CellChar(f, 2, 4), 'Q');
  EXPECT_EQ(CellAttr(f, 2, 4), 0x1E);
  EXPECT_TRUE(f.CursorVisible);
  EXPECT_EQ(f.CursorCol, 2);
  EXPECT_EQ(f.CursorRow, 4);

  BiosSetCursorShape(kCursorHidden);
  CaptureFrame(f);
  EXPECT_FALSE(f.CursorVisible);
  BiosSetCursorShape(0x0607);
  BiosSetCursorPos(80, 25);  // off the screen
  CaptureFrame(f);
  EXPECT_FALSE(f.CursorVisible);
}

TEST(TerminalCapture, GraphicsCellsReadBackAndInvertedInReverse) {
  Headless pc;
  pc.Install();
  static uint8_t high[1024] = {};
  for (int i = 0; i < 8; ++i) high[(219 - 128) * 8 + i] = 0xFF;  // the full block
  BiosSetVector1F(high);
  BiosSetVideoMode(6);
  WriteAt(0, 0, 'H', 0x01);
  WriteAt(1, 0, 'i', 0x01);
  WriteAt(5, 3, 'x', 0x01);
  WriteAt(5, 3, 219, 0x81);  // the block cursor: a full block combined by exclusive-or
  TerminalFrame f;
  CaptureFrame(f);
  EXPECT_EQ(CellChar(f, 0, 0), 'H');
  EXPECT_EQ(CellChar(f, 1, 0), 'i');
  EXPECT_EQ(CellAttr(f, 0, 0), 0x07);
  EXPECT_EQ(CellChar(f, 5, 3), 'x');
  EXPECT_EQ(CellAttr(f, 5, 3), 0x70);
  EXPECT_EQ(CellChar(f, 9, 9), 0);  // a blank cell: code 0, drawn blank
  EXPECT_FALSE(f.CursorVisible);    // no hardware cursor in graphics modes
}

}  // namespace
