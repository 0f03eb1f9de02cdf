// The ROM glyph tables and the character set table, as generated from data/.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/charset.h"
#include "platform/rom_glyphs.h"
#include "ui/dialogs.h"

namespace {

bool Blank(const uint8_t* g, int h) {
  for (int r = 0; r < h; ++r) {
    if (g[r] != 0) return false;
  }
  return true;
}

// The 8 x 8 shapes are distinct, so the graphics read back is unambiguous.
TEST(RomGlyphs, EightByEightShapesAreDistinct) {
  std::set<std::string> seen;
  for (int c = 0; c < 128; ++c) {
    const uint8_t* g = RomFont8x8 + c * 8;
    if (c == 0 || c == 32) {
      EXPECT_TRUE(Blank(g, 8)) << c;
      continue;
    }
    EXPECT_FALSE(Blank(g, 8)) << "code " << c << " is blank";
    EXPECT_TRUE(seen.insert(std::string(g, g + 8)).second) << "code " << c << " repeats a shape";
  }
}

TEST(RomGlyphs, TextSetsHaveTheCodePageShapes) {
  struct Set {
    const uint8_t* Font;
    int Height;
  };
  for (Set s : {Set{RomFont8x14, 14}, Set{RomFont8x16, 16}}) {
    SCOPED_TRACE(s.Height);
    for (int c : {0, 32, 255}) EXPECT_TRUE(Blank(s.Font + c * s.Height, s.Height)) << c;
    for (int c = 1; c < 255; ++c) {
      if (c != 32) {
        EXPECT_FALSE(Blank(s.Font + c * s.Height, s.Height)) << c;
      }
    }
    const uint8_t* full = s.Font + 219 * s.Height;  // full block
    for (int r = 0; r < s.Height; ++r) EXPECT_EQ(full[r], 0xFF) << r;
    // Box drawing joins its neighbours: the horizontal line of 196 spans the cell, the vertical
    // line of 179 runs from the top row to the bottom row.
    bool spans = false;
    for (int r = 0; r < s.Height; ++r) spans |= s.Font[196 * s.Height + r] == 0xFF;
    EXPECT_TRUE(spans);
    EXPECT_NE(s.Font[179 * s.Height], 0);
    EXPECT_EQ(s.Font[179 * s.Height], s.Font[179 * s.Height + s.Height - 1]);
  }
}

TEST(Charset, AsciiAndCodePageShapes) {
  for (int c = 32; c < 127; ++c) EXPECT_EQ(kCharsetUnicode[c], static_cast<char32_t>(c));
  EXPECT_EQ(kCharsetUnicode[0], U' ');
  EXPECT_EQ(kCharsetUnicode[1], U'☺');
  EXPECT_EQ(kCharsetUnicode[31], U'▼');
  EXPECT_EQ(kCharsetUnicode[127], U'⌂');
  EXPECT_EQ(kCharsetUnicode[176], U'░');
  EXPECT_EQ(kCharsetUnicode[179], U'│');
  EXPECT_EQ(kCharsetUnicode[201], U'╔');
  EXPECT_EQ(kCharsetUnicode[205], U'═');
  EXPECT_EQ(kCharsetUnicode[219], U'█');
  EXPECT_EQ(kCharsetUnicode[223], U'▀');
  EXPECT_EQ(kCharsetUnicode[252], U'№');
}

// Small letters fold to capitals by 161-175 -> 128-142 and 224-241 -> 143-160; that holds only
// if both alphabets lie in these codes in the same order.
TEST(Charset, RussianLettersFoldToTheirCapitals) {
  const std::u32string caps = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  const std::u32string smalls = U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  ASSERT_EQ(caps.size(), 33u);
  for (int i = 0; i < 33; ++i) {
    int capital = 128 + i;
    int small = i < 15 ? 161 + i : 224 + i - 15;
    EXPECT_EQ(kCharsetUnicode[capital], caps[i]) << capital;
    EXPECT_EQ(kCharsetUnicode[small], smalls[i]) << small;
    EXPECT_EQ(UpCaseChar(static_cast<uint8_t>(small)), capital) << small;
    EXPECT_EQ(UpCaseChar(static_cast<uint8_t>(capital)), capital) << capital;
  }
  // The box drawing and the signs have no case.
  for (int c = 176; c < 224; ++c) EXPECT_EQ(UpCaseChar(static_cast<uint8_t>(c)), c);
  for (int c = 242; c < 256; ++c) EXPECT_EQ(UpCaseChar(static_cast<uint8_t>(c)), c);
}

TEST(Charset, ReverseLookup) {
  for (int c = 1; c < 256; ++c) EXPECT_EQ(CharsetCode(kCharsetUnicode[c]), c) << c;
  EXPECT_EQ(CharsetCode(U' '), 32);
  EXPECT_EQ(CharsetCode(U'я'), 241);
  EXPECT_EQ(CharsetCode(U'Ё'), 134);
  EXPECT_EQ(CharsetCode(U'é'), -1);   // code page 437 has it, the editor's set does not
  EXPECT_EQ(CharsetCode(0x1F600), -1);
  EXPECT_EQ(CharsetCode(0), -1);
}

}  // namespace
