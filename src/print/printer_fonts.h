// The printer fonts: the switches that choose how Russian letters reach the printer, the glyph
// tables for printing them as bit images, and the download into the printer's RAM.
//
// "Yorla.p9": 12-byte records, the code and 11 columns of 8 dots (the top dot in bit 7).
// "Yorla.p24": 112-byte records, the code and 37 columns of 3 bytes, top dots first.
// Records come in any order; a later record for a code replaces an earlier one.
#pragma once

#include <cstdint>

extern bool DownloadFonts;    // the "Download printer" option: glyphs sent into the printer
extern bool Pins24;           // the "Printer pins" option: 24 pins, else 9
extern bool FontsDownloaded;  // a download without a printer fault happened since start-up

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

extern Glyph9 PrinterGlyphs9[256];
extern Glyph24 PrinterGlyphs24[256];
// The columns a character takes when 24-pin text is printed as bit images: the largest 1-based
// position of a non-zero glyph byte in the file, divided by 3 (0-37).
extern int32_t GlyphColumns24;

void InitPrinterFonts();  // the start values of the switches and the tables
// Reads the font file of the current pin count into its table; a missing file is fatal.
void LoadPrinterFont();
// Initialises the printer and downloads every glyph of the font file of the current pin count.
void SendFontsToPrinter();
// Before the print command asks for a file: loads the glyphs, or offers the download.
void PreparePrinter();
// The width in columns a 24-pin glyph is downloaded with.
int32_t DownloadWidth24(const uint8_t* glyph);
