// The screen font file Yorla.fnk as the build makes it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/rom_glyphs.h"

namespace {

std::vector<uint8_t> FontFile() {
  std::ifstream in(std::string(YORLA_BUILD_DIR) + "/Yorla.fnk", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

constexpr int kGlyphs8 = 216;
constexpr int kGlyphs16 = 1240;

TEST(FontFile, RecordLayout) {
  std::vector<uint8_t> f = FontFile();
  ASSERT_EQ(f.size(), 5336u);
  // The 8 x 16 set keeps the ROM shapes for ASCII, the symbols and the box drawing, and has
  // the Russian letters in place of the code page's accented letters and Greek.
  for (int c = 0; c < 242; ++c) {
    bool rom = c < 128 || (c >= 176 && c <= 223);
    bool same = std::memcmp(&f[kGlyphs16 + c * 16], RomFont8x16 + c * 16, 16) == 0;
    EXPECT_EQ(same, rom) << "code " << c;
  }
}

TEST(FontFile, LayoutTableIsTheRussianLayout) {
  std::vector<uint8_t> f = FontFile();
  ASSERT_EQ(f.size(), 5336u);
  auto entry = [&](int scan, int column) { return kCharsetUnicode[f[scan * 4 + column]]; };
  struct Key {
    int Scan;
    char32_t Normal, Shift;
  };
  const Key keys[] = {
      {0x10, U'й', U'Й'}, {0x11, U'ц', U'Ц'}, {0x22, U'п', U'П'}, {0x23, U'р', U'Р'},
      {0x30, U'и', U'И'}, {0x20, U'в', U'В'}, {0x14, U'е', U'Е'}, {0x31, U'т', U'Т'},
      {0x29, U'ё', U'Ё'}, {0x1A, U'х', U'Х'}, {0x28, U'э', U'Э'}, {0x33, U'б', U'Б'},
      {0x35, U'.', U','}, {0x04, U'3', U'№'}, {0x03, U'2', U'"'},
  };
  for (const Key& k : keys) {
    EXPECT_EQ(entry(k.Scan, 0), k.Normal) << "scan " << k.Scan;
    EXPECT_EQ(entry(k.Scan, 1), k.Shift) << "scan " << k.Scan;
  }
  EXPECT_EQ(f[0x10 * 4 + 0], 171);  // й
  EXPECT_EQ(f[0x10 * 4 + 1], 138);  // Й
  // No replacement: keys outside the character block and both Ctrl columns.
  for (int scan : {0x00, 0x01, 0x0E, 0x0F, 0x1C, 0x1D, 0x2A}) {
    for (int col = 0; col < 4; ++col) EXPECT_EQ(f[scan * 4 + col], 32) << scan << "," << col;
  }
  for (int scan = 0; scan < 54; ++scan) {
    EXPECT_EQ(f[scan * 4 + 2], 32);
    EXPECT_EQ(f[scan * 4 + 3], 32);
  }
}

// In graphics mode a cell is read back by its pattern, ROM glyphs 0-127 first, then the file's
// glyphs: each Russian letter must have a shape of its own to read back as itself.
TEST(FontFile, EightByEightShapesAreUnique) {
  std::vector<uint8_t> f = FontFile();
  ASSERT_EQ(f.size(), 5336u);
  std::set<std::string> shapes;
  for (int c = 1; c < 128; ++c) {
    if (c != 32) shapes.insert(std::string(RomFont8x8 + c * 8, RomFont8x8 + c * 8 + 8));
  }
  for (int c = 128; c < 255; ++c) {
    const uint8_t* g = &f[kGlyphs8 + (c - 128) * 8];
    EXPECT_TRUE(shapes.insert(std::string(g, g + 8)).second) << "code " << c;
  }
}

}  // namespace
