// Sending a collected line: as it is when the printer holds the Russian letters, else cut into
// text runs and bit-image runs.
#include <string>

#include "print/printer_codes.h"
#include "print/printer_fonts.h"
#include "print/printer_port.h"
#include "print/printing.h"

namespace {

constexpr uint8_t kFirstOwnCode = 128;  // codes from here on are printed from the editor's font

bool OwnCode(char c) { return static_cast<uint8_t>(c) >= kFirstOwnCode; }

void SendByte(uint8_t b) { SendToPrinter(std::string_view(reinterpret_cast<const char*>(&b), 1)); }

// The bit-image command and its column count, low byte first.
void SendBitImageHead(PrinterSeq command, int32_t columns) {
  std::string head(PrinterBytes(command));
  head += static_cast<char>(columns & 0xFF);
  head += static_cast<char>((columns >> 8) & 0xFF);
  SendToPrinter(head);
}

// A run of characters as dot columns: glyphs for the editor's own codes, blank columns for
// anything else (the blanks inside the run) and for a code the font has no glyph for.
void SendBitImageRun(const std::string& run) {
  const int32_t n = static_cast<int32_t>(run.size());
  if (Printer.Pins24) {
    const int32_t bytes = 3 * Printer.GlyphColumns24;
    SendBitImageHead(PrinterSeq::BitImage24, n * Printer.GlyphColumns24);
    for (char c : run) {
      const Glyph24& g = Printer.PrinterGlyphs24[static_cast<uint8_t>(c)];
      bool drawn = OwnCode(c) && g.Present;
      for (int32_t i = 0; i < bytes; ++i) SendByte(drawn ? g.Bytes[i] : 0);
    }
    return;
  }
  SendBitImageHead(PrinterSeq::BitImage9, n * kGlyphBytes9);
  for (char c : run) {
    const Glyph9& g = Printer.PrinterGlyphs9[static_cast<uint8_t>(c)];
    bool drawn = OwnCode(c) && g.Present;
    for (int32_t i = 0; i < kGlyphBytes9; ++i) SendByte(drawn ? g.Bytes[i] : 0);
  }
}

}  // namespace

void PrintOneLine(const std::string& line) {
  if (Printer.DownloadFonts) {
    SendToPrinter(line);
    return;
  }
  size_t i = 0;
  while (i < line.size()) {
    size_t start = i;
    if (!OwnCode(line[i])) {
      while (i < line.size() && !OwnCode(line[i])) ++i;
      SendToPrinter(std::string_view(line).substr(start, i - start));
    } else {
      // Blanks between Russian words stay in the picture.
      while (i < line.size() && (OwnCode(line[i]) || line[i] == ' ')) ++i;
      SendBitImageRun(line.substr(start, i - start));
    }
  }
}
