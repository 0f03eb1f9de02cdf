// The ESC/P sequences the editor sends to the printer, as data. The printing code builds its
// output only from these rows (plus the counts and glyph bytes that follow some of them), so a
// reader of the printer stream can take the commands and their meanings from the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class PrinterSeq {
  SelectGraphicsTable,  // 24 pins: character table 1
  LetterQuality,        // 24 pins: letter quality on
  CopyRomToRam,         // 24 pins: the built-in font into the RAM character set
  PrintUpperControls,   // 9 pins: codes 128-159 printable
  SelectRomSet,         // 9 pins: the built-in character set (two further zero bytes follow)
  DefineCharacters,     // followed by the first and last code, then the glyph data
  SelectDownloadedSet,
  BitImage9,            // 8-dot columns at 120 dpi; the column count (low, high) follows
  BitImage24,           // 24-dot columns at 360 dpi; the column count (low, high) follows
  UnderlineOn,
  UnderlineOff,
  BoldOn,
  BoldOff,
  EnlargedOn,
  EnlargedOff,
  NewPage,              // CR, then LF and FF; the CR only ends the line being collected
  WrappedLineEnd,       // CR: a line broken by word wrap ends here
};

struct PrinterSeqRow {
  PrinterSeq Id;
  std::string_view Bytes;
  const char* Meaning;
};

// A string literal as bytes, zero bytes included.
template <size_t N>
constexpr std::string_view Seq(const char (&bytes)[N]) {
  return std::string_view(bytes, N - 1);
}

inline constexpr PrinterSeqRow kPrinterSequences[] = {
    {PrinterSeq::SelectGraphicsTable, Seq("\x1B\x74\x31"), "ESC t 1: character table 1"},
    {PrinterSeq::LetterQuality, Seq("\x1B\x78\x31"), "ESC x 1: letter quality"},
    {PrinterSeq::CopyRomToRam, Seq("\x1B\x3A\x00\x00\x00"), "ESC : 0 0 0: copy ROM font to RAM"},
    {PrinterSeq::PrintUpperControls, Seq("\x1B\x36"), "ESC 6: codes 128-159 printable"},
    {PrinterSeq::SelectRomSet, Seq("\x1B\x25\x00\x00\x00"), "ESC % 0: built-in character set"},
    {PrinterSeq::DefineCharacters, Seq("\x1B\x26\x00"), "ESC & 0 n m: define characters n-m"},
    {PrinterSeq::SelectDownloadedSet, Seq("\x1B\x25\x01"), "ESC % 1: downloaded character set"},
    {PrinterSeq::BitImage9, Seq("\x1B\x4C"), "ESC L n1 n2: 8-dot bit image, 120 dpi"},
    {PrinterSeq::BitImage24, Seq("\x1B\x2A\x28"), "ESC * 40 n1 n2: 24-dot bit image, 360 dpi"},
    {PrinterSeq::UnderlineOn, Seq("\x1B\x2D\x01"), "ESC - 1: underline on"},
    {PrinterSeq::UnderlineOff, Seq("\x1B\x2D\x00"), "ESC - 0: underline off"},
    {PrinterSeq::BoldOn, Seq("\x1B\x45"), "ESC E: emphasized on"},
    {PrinterSeq::BoldOff, Seq("\x1B\x46"), "ESC F: emphasized off"},
    {PrinterSeq::EnlargedOn, Seq("\x1B\x57\x01"), "ESC W 1: double width on"},
    {PrinterSeq::EnlargedOff, Seq("\x1B\x57\x00"), "ESC W 0: double width off"},
    {PrinterSeq::NewPage, Seq("\r\x0A\x0C"), "CR LF FF: end of line, new page"},
    {PrinterSeq::WrappedLineEnd, Seq("\r"), "CR: end of line"},
};

// The bytes of a sequence.
constexpr std::string_view PrinterBytes(PrinterSeq id) {
  for (const PrinterSeqRow& row : kPrinterSequences) {
    if (row.Id == id) return row.Bytes;
  }
  return {};
}

// The 9-pin download's attribute byte after the two codes: the glyph uses the upper eight pins
// and columns 0-11.
constexpr uint8_t kDownloadAttribute9 = 0x8B;
// The 24-pin download frames each glyph of w columns with 4 columns of space to its left and
// 38 - w to its right.
constexpr uint8_t kDownloadLeftSpace24 = 4;
constexpr uint8_t kDownloadCell24 = 38;

// A marker or control character of a printed file and what the printer gets in its place.
// Switching markers flip their state and send On or Off by the state they found; the others
// always send Fixed. The first byte of a replacement takes the character's place, the rest
// follow before the next byte of the file.
struct PrintMarkerRow {
  uint8_t Code;
  bool* State;     // nullptr: not a switch
  PrinterSeq On;   // sent when the state was off (or always, for a non-switch)
  PrinterSeq Off;  // sent when the state was on
};
