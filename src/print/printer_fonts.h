// The printer fonts: the switches that choose how Russian letters reach the printer, the glyph
// tables for printing them as bit images, and the download into the printer's RAM.
//
// "Yorla.p9": 12-byte records, the code and 11 columns of 8 dots (the top dot in bit 7).
// "Yorla.p24": 112-byte records, the code and 37 columns of 3 bytes, top dots first.
// Records come in any order; a later record for a code replaces an earlier one.
#pragma once

#include <cstdint>

constexpr int kGlyphBytes9 = 11;
constexpr int kGlyphColumns24 = 37;
constexpr int kGlyphBytes24 = kGlyphColumns24 * 3;
constexpr int kRecordBytes9 = 1 + kGlyphBytes9;
constexpr int kRecordBytes24 = 1 + kGlyphBytes24;

struct Glyph9 {
  bool Present;  // the font file had a record for this code
  uint8_t Bytes[kGlyphBytes9];
};
struct Glyph24 {
  bool Present;
  uint8_t Bytes[kGlyphBytes24];
};

// The printer on port 0 as the editor knows it: the two options that say how Russian letters
// reach it, what it was sent, whether it reported a fault, and the glyphs read from the font
// file of its pin count.
struct PrinterRec {
  bool DownloadFonts = true;     // the "Download printer" option: glyphs sent into the printer
  bool Pins24 = true;            // the "Printer pins" option: 24 pins, else 9
  bool FontsDownloaded = false;  // a download without a printer fault happened since start-up
  // The printer reported out of paper or an I/O error; nothing more is sent while it is set.
  // Cleared at the start of each print command (printer_port.h).
  bool PrinterFault = false;
  Glyph9 PrinterGlyphs9[256] = {};
  Glyph24 PrinterGlyphs24[256] = {};
  // The columns a character takes when 24-pin text is printed as bit images: the largest
  // 1-based position of a non-zero glyph byte in the file, divided by 3 (0-37).
  int32_t GlyphColumns24 = 0;
};

extern PrinterRec Printer;

void InitPrinterFonts();  // the start values of the switches, the fault and the tables
// Reads the font file of the current pin count into its table; a missing file is fatal.
void LoadPrinterFont();
// Initialises the printer and downloads every glyph of the font file of the current pin count.
void SendFontsToPrinter();
// Before the print command asks for a file: loads the glyphs, or offers the download.
void PreparePrinter();
// The width in columns a 24-pin glyph is downloaded with.
int32_t DownloadWidth24(const uint8_t* glyph);
