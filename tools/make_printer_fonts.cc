// Builds the printer font files Yorla.p9 and Yorla.p24 from the program's screen glyphs
// (data/glyphs/), for every code where the program's character set differs from the printer's
// own (code page 437) table: the Russian letters 128-175 and 224-241 and the signs 242-255.
//
//   Yorla.p9   12-byte records: the code, then 11 columns of 8 dots, the top dot in bit 7.
//              From the 8 x 8 glyphs, whose letters stand in pixel columns 1-5: pixel x goes
//              to dot column 2x - 1, so the dots of a row are never in adjacent columns (which
//              a 9-pin printer cannot print in a downloaded character); row r is pin r.
//   Yorla.p24  112-byte records: the code, then 37 columns of 3 bytes (pins 1-8, 9-16, 17-24,
//              the top dot of each in bit 7). From the 8 x 16 glyphs: pixel x goes to dot
//              columns 4x + 1 and 4x + 3 (columns 1-31, never two in adjacent columns), and
//              the 16 rows are stretched over the 24 pins, pin p showing row 2p / 3; the dots
//              are 1/360 inch apart across and 1/180 inch down, so each pixel is about as
//              wide as it is high.
//
//   make_printer_fonts yorla-8x8.txt yorla-8x16.txt Yorla.p9 Yorla.p24
#include <string>
#include <vector>

#include "glyph_data.h"

namespace {

using gen::Fail;

constexpr int kColumns9 = 11;
constexpr int kColumns24 = 37;
constexpr int kPins24 = 24;

bool PrinterCode(int code) { return (code >= 128 && code <= 175) || code >= 224; }

std::vector<uint8_t> Glyph9(const std::vector<uint8_t>& rows, int code, const std::string& path) {
  std::vector<uint8_t> columns(kColumns9, 0);
  for (int r = 0; r < 8; ++r) {
    for (int x = 0; x < 8; ++x) {
      if ((rows[r] & (0x80 >> x)) == 0) continue;
      if (x < 1 || x > 5) {
        Fail(path, 0, "code " + std::to_string(code) + " has a dot in pixel column " +
                          std::to_string(x) + ", outside the 9-pin cell's columns 1-5");
      }
      columns[2 * x - 1] |= static_cast<uint8_t>(0x80 >> r);
    }
  }
  return columns;
}

std::vector<uint8_t> Glyph24(const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> bytes(kColumns24 * 3, 0);
  for (int pin = 0; pin < kPins24; ++pin) {
    uint8_t row = rows[pin * 2 / 3];
    for (int x = 0; x < 8; ++x) {
      if ((row & (0x80 >> x)) == 0) continue;
      for (int column : {4 * x + 1, 4 * x + 3}) {
        bytes[column * 3 + pin / 8] |= static_cast<uint8_t>(0x80 >> (pin % 8));
      }
    }
  }
  return bytes;
}

std::string Records(const gen::GlyphFile& f, const std::string& path, bool pins24) {
  std::string out;
  for (int code = 128; code < 256; ++code) {
    if (!PrinterCode(code)) continue;
    auto it = f.Glyphs.find(code);
    if (it == f.Glyphs.end()) Fail(path, 0, "no glyph for code " + std::to_string(code));
    std::vector<uint8_t> glyph = pins24 ? Glyph24(it->second) : Glyph9(it->second, code, path);
    out += static_cast<char>(code);
    out.append(glyph.begin(), glyph.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s yorla-8x8.txt yorla-8x16.txt Yorla.p9 Yorla.p24\n", argv[0]);
    return 2;
  }
  const std::string path8 = argv[1], path16 = argv[2];
  gen::WriteFile(argv[3], Records(gen::ReadGlyphFile(path8, 8, 128, 255), path8, false));
  gen::WriteFile(argv[4], Records(gen::ReadGlyphFile(path16, 16, 128, 255), path16, true));
  return 0;
}
