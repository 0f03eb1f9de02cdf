// The printer fonts: the download sequences for 9 and 24 pins, the 24-pin widths, the columns
// of 24-pin bit images, reading a font again, and the font files the build makes.
#include <string>
#include <vector>

#include "print_fixture.h"

namespace {

using namespace std::string_literals;

TEST_F(PrintTest, NinePinDownloadSendsEveryRecordInFileOrder) {
  prog_.Write("Yorla.p9", Record9(0xE1, {1, 2, 3}) + Record9(0x80, {0x7F}));
  SendFontsToPrinter();
  std::string expected = "\x1b\x36"s + "\x1b%\0\0\0"s +
                         "\x1b&\0\xe1\xe1\x8b"s + "\x01\x02\x03" + std::string(8, '\0') +
                         "\x1b&\0\x80\x80\x8b"s + "\x7f" + std::string(10, '\0') + "\x1b%\x01";
  EXPECT_EQ(Sent(), expected);
  EXPECT_TRUE(Printer.FontsDownloaded);
}

struct WidthCase {
  int LastPosition;  // 1-based position of the glyph's last non-zero byte; 0 for none
  int Width;
};

// A glyph is downloaded with the columns up to its last dot, framed to 42 units: 4 to the left,
// 38 - w to the right.
TEST_F(PrintTest, TwentyFourPinDownloadWidths) {
  const WidthCase cases[] = {{7, 3}, {9, 4}, {111, 37}, {1, 1}, {0, 1}};
  std::string font, expected = "\x1bt1\x1bx1\x1b:\0\0\0"s;
  uint8_t code = 0xE0;
  for (const WidthCase& c : cases) {
    std::vector<GlyphBytes> bytes = {{c.LastPosition, 0x5A}};
    if (c.LastPosition == 0) bytes.clear();
    std::string record = Record24(code, bytes);
    font += record;
    expected += "\x1b&\0"s + static_cast<char>(code) + static_cast<char>(code) + '\x04' +
                static_cast<char>(c.Width) + static_cast<char>(38 - c.Width) +
                record.substr(1, 3 * c.Width);
    ++code;
  }
  prog_.Write("Yorla.p24", font);
  Printer.Pins24 = true;
  SendFontsToPrinter();
  EXPECT_EQ(Sent(), expected + "\x1b%\x01");
}

TEST_F(PrintTest, GlyphColumns24IsTheLastUsedPositionDividedBy3) {
  Printer.Pins24 = true;
  prog_.Write("Yorla.p24", Record24(0x80, {{100, 1}}) + Record24(0x81, {{40, 1}}));
  LoadPrinterFont();
  EXPECT_EQ(Printer.GlyphColumns24, 33);
  EXPECT_TRUE(Printer.PrinterGlyphs24[0x81].Present);
  // Read again at the next print: a record later in the file replaces an earlier one, and a
  // code the file lost has no glyph.
  prog_.Write("Yorla.p24", Record24(0x82, {{9, 1}}) + Record24(0x82, {{3, 7}}));
  LoadPrinterFont();
  EXPECT_EQ(Printer.GlyphColumns24, 3);
  EXPECT_FALSE(Printer.PrinterGlyphs24[0x80].Present);
  EXPECT_EQ(Printer.PrinterGlyphs24[0x82].Bytes[2], 7);
  EXPECT_EQ(Printer.PrinterGlyphs24[0x82].Bytes[8], 0);
}

TEST_F(PrintTest, PrinterFaultDuringTheDownloadSendsNothingMore) {
  prog_.Write("Yorla.p9", Record9(0x80, {1}) + Record9(0x81, {2}));
  pc_.SetPrinterStatus(0xB0);  // not busy, out of paper
  pc_.Esc();                   // for message 208
  SendFontsToPrinter();
  EXPECT_EQ(Sent(), "\x1b");  // the first byte met the fault
  EXPECT_TRUE(Printer.PrinterFault);
  EXPECT_FALSE(Printer.FontsDownloaded);
  EXPECT_EQ(Messages.LastMessage, kMsgPrinterNotReady);
}

// The font files the build makes: a glyph for every Russian letter and sign, dots a 9-pin
// printer can print in a downloaded character (never two in adjacent columns of a row), and
// 24-pin glyphs that lie whole within the bit-image columns.
TEST(PrinterFontFiles, BuiltFontsCoverTheEditorsOwnCodes) {
  const std::string p9 = ReadHostFile(std::string(YORLA_BUILD_DIR) + "/Yorla.p9");
  const std::string p24 = ReadHostFile(std::string(YORLA_BUILD_DIR) + "/Yorla.p24");
  ASSERT_EQ(p9.size() % kRecordBytes9, 0u);
  ASSERT_EQ(p24.size() % kRecordBytes24, 0u);
  std::vector<int> codes9, codes24;
  for (size_t at = 0; at < p9.size(); at += kRecordBytes9) {
    int code = static_cast<uint8_t>(p9[at]);
    codes9.push_back(code);
    for (int c = 1; c < kGlyphBytes9; ++c) {
      EXPECT_EQ(p9[at + c] & p9[at + c + 1], 0) << "code " << code << ", column " << c;
    }
  }
  int highest = 0;
  for (size_t at = 0; at < p24.size(); at += kRecordBytes24) {
    codes24.push_back(static_cast<uint8_t>(p24[at]));
    for (int i = 1; i <= kGlyphBytes24; ++i) {
      if (p24[at + i] != 0 && i > highest) highest = i;
    }
    for (int col = 0; col + 1 < kGlyphColumns24; ++col) {
      for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(p24[at + 1 + col * 3 + b] & p24[at + 1 + (col + 1) * 3 + b], 0)
            << "code " << static_cast<int>(static_cast<uint8_t>(p24[at])) << ", column " << col;
      }
    }
  }
  std::vector<int> own;
  for (int c = 128; c < 256; ++c) {
    if (c <= 175 || c >= 224) own.push_back(c);
  }
  EXPECT_EQ(codes9, own);
  EXPECT_EQ(codes24, own);
  EXPECT_EQ(highest % 3, 0) << "the last bit-image column would lose dots";
}

}  // namespace
