// Builds the screen font file Yorla.fnk from the committed data: the Russian keyboard layout
// (data/layout.txt) and the glyphs (data/glyphs/). The file is one record of 5336 bytes:
//
//   offset    0   216 bytes  layout table: scan codes 0-53 x 4 shift columns, 32 = none
//   offset  216  1024 bytes  8 x 8 glyphs of codes 128-255 (the graphics character table)
//   offset 1240  4096 bytes  8 x 16 glyphs of codes 0-255 (the text-mode character set)
//
// The 8 x 16 set is the ROM set except where the editor's character set differs from code
// page 437 (the Russian letters 128-175 and 224-241, the signs 242-255).
//
//   make_font_file layout.txt charset.txt rom-8x8.txt rom-8x16.txt yorla-8x8.txt
//                  yorla-8x16.txt Yorla.fnk
#include <set>
#include <string>
#include <vector>

#include "glyph_data.h"

namespace {

using gen::Fail;

constexpr int kLayoutScanCodes = 54;
constexpr int kFontFileSize = 5336;

bool OwnCode16(int code) { return (code >= 128 && code <= 175) || code >= 224; }

std::vector<uint8_t> ReadLayout(const std::string& path, const std::array<char32_t, 256>& charset) {
  std::vector<uint8_t> table(kLayoutScanCodes * 4, 32);
  std::vector<bool> seen(kLayoutScanCodes, false);
  std::vector<std::string> lines = gen::ReadLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    int n = static_cast<int>(i) + 1;
    std::vector<std::string> w = gen::Words(lines[i]);
    if (w.empty() || w[0][0] == '#') continue;
    if (w.size() != 6) Fail(path, n, "expected \"scan key normal Shift Ctrl Shift+Ctrl\"");
    int scan = gen::ParseNumber(w[0], 0, kLayoutScanCodes - 1, path, n, "scan code");
    if (seen[scan]) Fail(path, n, "scan code " + w[0] + " given twice");
    seen[scan] = true;
    for (int col = 0; col < 4; ++col) {
      const std::string& entry = w[2 + col];
      if (entry == "--") continue;
      char32_t ch = 0;
      if (!gen::DecodeOneUtf8(entry, ch)) {
        Fail(path, n, "\"" + entry + "\" is neither one character nor \"--\"");
      }
      int code = -1;
      for (int c = 1; c < 256 && code < 0; ++c) {
        if (charset[c] == ch) code = c;
      }
      if (code < 0) Fail(path, n, "\"" + entry + "\" is not in the character set");
      if (code == 32) Fail(path, n, "a blank entry is written \"--\"");
      table[scan * 4 + col] = static_cast<uint8_t>(code);
    }
  }
  for (int s = 0; s < kLayoutScanCodes; ++s) {
    if (!seen[s]) Fail(path, 0, "no line for scan code " + std::to_string(s));
  }
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr,
                 "usage: %s layout.txt charset.txt rom-8x8.txt rom-8x16.txt yorla-8x8.txt "
                 "yorla-8x16.txt Yorla.fnk\n",
                 argv[0]);
    return 2;
  }
  const std::string rom8Path = argv[3], rom16Path = argv[4], own8Path = argv[5],
                    own16Path = argv[6];
  std::array<char32_t, 256> charset = gen::ReadCharset(argv[2]);
  std::vector<uint8_t> file = ReadLayout(argv[1], charset);

  // 8 x 8, codes 128-255. In graphics mode the BIOS reads a character back by matching the
  // cell against the ROM glyphs 0-127 and then these; the first match wins. So every shape must
  // be unique, or the read would give another code (a no-break space reads as 0, which is blank
  // alike).
  gen::GlyphFile rom8 = gen::ReadGlyphFile(rom8Path, 8, 0, 127);
  gen::GlyphFile own8 = gen::ReadGlyphFile(own8Path, 8, 128, 255);
  std::vector<uint8_t> glyphs8 = gen::GlyphTable(own8, own8Path, 128, 255);
  auto shape = [](const std::vector<uint8_t>& g) {
    uint64_t v = 0;
    for (uint8_t row : g) v = v << 8 | row;
    return v;
  };
  std::map<uint64_t, int> shapes;
  for (int c = 0; c < 128; ++c) shapes.emplace(shape(rom8.Glyphs.at(c)), c);
  for (int c = 128; c < 256; ++c) {
    uint64_t g = shape(own8.Glyphs.at(c));
    auto [it, fresh] = shapes.emplace(g, c);
    if (!fresh && !(g == 0 && charset[c] == U'\u00A0')) {
      Fail(own8Path, 0, "code " + std::to_string(c) + " has the same shape as code " +
                            std::to_string(it->second));
    }
  }
  file.insert(file.end(), glyphs8.begin(), glyphs8.end());

  // 8 x 16, codes 0-255.
  gen::GlyphFile rom16 = gen::ReadGlyphFile(rom16Path, 16, 0, 255);
  gen::GlyphFile own16 = gen::ReadGlyphFile(own16Path, 16, 128, 255);
  for (const auto& [code, rows] : own16.Glyphs) {
    if (!OwnCode16(code)) {
      Fail(own16Path, 0, "code " + std::to_string(code) + " keeps the ROM shape and has no place here");
    }
  }
  for (int c = 0; c < 256; ++c) {
    const gen::GlyphFile& from = OwnCode16(c) ? own16 : rom16;
    auto it = from.Glyphs.find(c);
    if (it == from.Glyphs.end()) {
      Fail(OwnCode16(c) ? own16Path : rom16Path, 0, "no glyph for code " + std::to_string(c));
    }
    file.insert(file.end(), it->second.begin(), it->second.end());
  }

  if (static_cast<int>(file.size()) != kFontFileSize) {
    Fail(argv[7], 0, "came out " + std::to_string(file.size()) + " bytes long");
  }
  gen::WriteFile(argv[7], std::string(file.begin(), file.end()));
  return 0;
}
