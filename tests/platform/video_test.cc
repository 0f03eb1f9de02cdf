// The video BIOS: adapters, modes, the text cells, the character generator, and the mode-6
// framebuffer with its exclusive-or drawing and pattern read-back.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/rom_glyphs.h"

namespace {

TEST(Video, AdaptersPresentTheirIdentity) {
  struct Case {
    Adapter Display;
    uint8_t Mode;
    bool EgaBios;
    int Height;
    uint16_t Port;
  } cases[] = {
      {Adapter::Vga, 3, true, 16, 0x3D4},        {Adapter::Ega, 3, true, 14, 0x3D4},
      {Adapter::Cga, 3, false, 8, 0x3D4},        {Adapter::Monochrome, 7, false, 14, 0x3B4},
      {Adapter::UnknownPort, 3, false, 8, 0x2D4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Display));
    Headless pc({.Display = c.Display, .CrtPort = 0x2D4});
    EXPECT_EQ(BiosGetVideoMode(), c.Mode);
    EXPECT_EQ(BiosEgaInfo(0x10) != 0x10, c.EgaBios);
    EXPECT_EQ(BiosCharHeight(), c.Height);
    EXPECT_EQ(BiosCrtPort(), c.Port);
    EXPECT_EQ(pc.RowText(25), std::string(80, ' '));
  }
}

TEST(Video, CursorPositionAndShape) {
  Headless pc({.StartCursorShape = 0x0D0E});
  int col, row;
  uint16_t shape;
  BiosGetCursor(col, row, shape);
  EXPECT_EQ(shape, 0x0D0E);
  BiosSetCursorPos(79, 24);
  BiosSetCursorShape(kCursorHidden);
  BiosGetCursor(col, row, shape);
  EXPECT_EQ(col, 79);
  EXPECT_EQ(row, 24);
  EXPECT_EQ(shape, kCursorHidden);
  EXPECT_EQ(pc.CursorCol(), 79);
  EXPECT_EQ(pc.CursorShape(), kCursorHidden);
}

TEST(Video, TextCellsByOffsetAndByTheCharacterServices) {
  Headless pc;
  TextScreen()[(5 - 1) * 160 + (3 - 1) * 2] = 'Q';
  TextScreen()[(5 - 1) * 160 + (3 - 1) * 2 + 1] = 0x70;
  EXPECT_EQ(pc.Char(3, 5), 'Q');
  EXPECT_EQ(pc.Attr(3, 5), 0x70);
  BiosSetCursorPos(2, 4);
  uint8_t ch, attr;
  BiosReadChar(ch, attr);
  EXPECT_EQ(ch, 'Q');
  EXPECT_EQ(attr, 0x70);
  BiosSetCursorPos(79, 24);
  BiosWriteChar('z', 0x1E);
  EXPECT_EQ(pc.Char(80, 25), 'z');
  EXPECT_EQ(pc.Attr(80, 25), 0x1E);
  BiosSetCursorPos(80, 25);  // off screen: nothing is written
  BiosWriteChar('y', 0x07);
  EXPECT_EQ(pc.RowText(25).substr(78), " z");

  BiosClearScreen(0x13);
  EXPECT_EQ(pc.Char(3, 5), ' ');
  EXPECT_EQ(pc.Attr(3, 5), 0x13);
  BiosSetVideoMode(3);
  EXPECT_EQ(pc.Attr(80, 25), 0x07);
}

TEST(Video, UserFontAndRomReload) {
  Headless pc;
  std::vector<uint8_t> font(256 * 14);
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i * 7);
  BiosLoadUserFont(font.data(), 14);
  EXPECT_EQ(pc.FontBytesPerChar(), 14);
  EXPECT_EQ(pc.FontRam(), font);
  EXPECT_EQ(BiosCharHeight(), 16);  // loading without recalculation keeps the height
  BiosLoadRomFont(0x04);
  EXPECT_EQ(pc.FontBytesPerChar(), 0);
  EXPECT_TRUE(pc.FontRam().empty());

  Headless cga({.Display = Adapter::Cga});  // no character generator to load
  BiosLoadUserFont(font.data(), 14);
  EXPECT_EQ(cga.FontBytesPerChar(), 0);
}

// The graphics table of codes 128-255 that vector 1Fh points to in these tests: 219 a full
// block, 128 a pattern of its own, the rest blank.
struct GraphicsTable {
  uint8_t Bytes[1024] = {};
  GraphicsTable() {
    std::memset(&Bytes[(219 - 128) * 8], 0xFF, 8);
    const uint8_t own[8] = {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x00};
    std::memcpy(&Bytes[0], own, 8);
  }
};

class Mode6 : public ::testing::Test {
 protected:
  Mode6() : pc_({.Display = Adapter::Cga}) {
    BiosSetVector1F(table_.Bytes);
    BiosSetVideoMode(6);
  }
  uint8_t ReadAt(int col, int row) {
    BiosSetCursorPos(col, row);
    uint8_t ch, attr;
    BiosReadChar(ch, attr);
    EXPECT_EQ(attr, 0);
    return ch;
  }
  void WriteAt(int col, int row, uint8_t ch, uint8_t colour) {
    BiosSetCursorPos(col, row);
    BiosWriteChar(ch, colour);
  }
  GraphicsTable table_;
  Headless pc_;
};

TEST_F(Mode6, WriteDrawsTheGlyphIntoItsCell) {
  EXPECT_TRUE(PcGraphicsMode());
  EXPECT_EQ(BiosCharHeight(), 8);
  WriteAt(5, 2, 'A', 0x07);
  const uint8_t* fb = pc_.Framebuffer();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(fb[(2 * 8 + i) * 80 + 5], RomFont8x8['A' * 8 + i]) << "line " << i;
    EXPECT_EQ(fb[(2 * 8 + i) * 80 + 4], 0);
    EXPECT_EQ(fb[(2 * 8 + i) * 80 + 6], 0);
  }
  EXPECT_EQ(ReadAt(5, 2), 'A');
  EXPECT_EQ(pc_.GraphicsChar(6, 3), 'A');
  WriteAt(79, 24, 128, 0x07);  // the last cell, from the vector 1Fh table
  EXPECT_EQ(fb[199 * 80 + 79], table_.Bytes[7]);
  EXPECT_EQ(ReadAt(79, 24), 128);
  WriteAt(5, 2, 'B', 0x00);  // without the flag the glyph replaces the cell
  EXPECT_EQ(ReadAt(5, 2), 'B');
}

TEST_F(Mode6, ReadBackOfBlankFullAndInvertedCells) {
  // A blank cell matches the first blank glyph of the ROM.
  uint8_t blank = 0;
  while (blank < 128 && std::memcmp(&RomFont8x8[blank * 8], table_.Bytes + 8, 8) != 0) ++blank;
  ASSERT_LT(blank, 128);
  EXPECT_EQ(ReadAt(0, 0), blank);
  EXPECT_TRUE(blank == 0 || blank == ' ');

  WriteAt(0, 0, 219, 0x80);  // a block combined with a blank cell
  EXPECT_EQ(ReadAt(0, 0), 219);
  WriteAt(0, 0, 219, 0x80);  // twice removes it
  EXPECT_EQ(ReadAt(0, 0), blank);

  // The inverted drawing of a character: a block, then the character by exclusive-or.
  WriteAt(1, 0, 219, 0x00);
  WriteAt(1, 0, 'k', 0x80);
  EXPECT_EQ(ReadAt(1, 0), 0);
  uint8_t ch;
  bool inverted;
  EXPECT_TRUE(PcReadGraphicsCell(1, 0, ch, inverted));
  EXPECT_EQ(ch, 'k');
  EXPECT_TRUE(inverted);
  EXPECT_TRUE(pc_.GraphicsInverted(2, 1));
  EXPECT_EQ(pc_.GraphicsRowText(1).substr(0, 2), std::string(1, static_cast<char>(blank)) + "k");
  WriteAt(1, 0, 219, 0x80);  // a block over the inverted character brings it back
  EXPECT_EQ(ReadAt(1, 0), 'k');
}

TEST_F(Mode6, APatternOfNoCharacterReadsZero) {
  WriteAt(3, 3, 'A', 0x00);
  WriteAt(3, 3, 'V', 0x80);
  EXPECT_EQ(ReadAt(3, 3), 0);
  uint8_t ch;
  bool inverted;
  EXPECT_FALSE(PcReadGraphicsCell(3, 3, ch, inverted));
  BiosSetVector1F(nullptr);  // codes 128-255 have no table now
  WriteAt(4, 4, 128, 0x00);
  EXPECT_EQ(ReadAt(4, 4), ReadAt(0, 0));  // drawn blank
}

TEST_F(Mode6, SetModeAndClearEmptyTheFramebuffer) {
  auto lit = [&] {
    int n = 0;
    for (int i = 0; i < kFramebufferBytes; ++i) n += pc_.Framebuffer()[i] != 0;
    return n;
  };
  WriteAt(10, 10, 219, 0);
  EXPECT_EQ(lit(), 8);
  BiosClearScreen(0);
  EXPECT_EQ(lit(), 0);
  WriteAt(10, 10, 219, 0);
  BiosSetVideoMode(6);
  EXPECT_EQ(lit(), 0);
  EXPECT_EQ(pc_.Vector1F(), table_.Bytes);  // the vector is not the mode's business
  BiosSetVideoMode(3);
  EXPECT_FALSE(PcGraphicsMode());
  EXPECT_EQ(BiosGetVideoMode(), 3);
}

}  // namespace
