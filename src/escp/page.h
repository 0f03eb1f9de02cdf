// The page model the ESC/P interpreter produces: sheets of paper with the ink the print head
// put on them. Positions and sizes are in units of 1/2160 inch (kUnitsPerInch), fine enough to
// hold every step the printers move by (1/60, 1/72, 1/80, 1/90, 1/120, 1/180, 1/216, 1/240,
// 1/360 inch) exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace escp {

constexpr int32_t kUnitsPerInch = 2160;

// The ribbon's colours (ESC r n, in the order of n); two bands over each other mix as inks do.
enum class Colour : uint8_t { Black, Magenta, Cyan, Violet, Yellow, Orange, Green };
constexpr int kColours = 7;

enum class MarkKind : uint8_t {
  Rect,   // a bar (an underline): X, Y its top left corner, W x H its size
  Glyph,  // a built-in character: X, Y the top left of its cell, W x H the size of one of the
          // glyph's 8 x 16 pixels, Code its glyph; Slant leans it right (italic)
};

struct Mark {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t W = 0;
  int32_t H = 0;
  MarkKind Kind = MarkKind::Rect;
  uint8_t Code = 0;
  bool Slant = false;
  Colour Ink = Colour::Black;
};

// The dots of bit images and raster graphics that share one grid (the same distance across and
// down, the same offset and colour), as one bitmap: cell (c, r) is the dot at X + c * Step,
// Y + r * Pitch, Step wide and Pitch high.
struct Bitmap {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Step = 0;
  int32_t Pitch = 0;
  int32_t Columns = 0;
  int32_t Rows = 0;
  Colour Ink = Colour::Black;
  std::vector<uint8_t> Bits;  // Rows rows of RowBytes(), the leftmost dot in the top bit
  size_t RowBytes() const { return (static_cast<size_t>(Columns) + 7) / 8; }
  bool On(int32_t c, int32_t r) const {
    return (Bits[r * RowBytes() + c / 8] & (0x80 >> (c % 8))) != 0;
  }
};

struct Page {
  int32_t Width = 0;   // the sheet
  int32_t Height = 0;
  std::vector<Mark> Marks;
  std::vector<Bitmap> Images;
};

// What one sheet may hold: marks past these are left out (with a warning), so that a sheet's
// memory stays bounded whatever the stream does on it.
constexpr size_t kMaxSheetMarks = size_t{1} << 20;        // 20 bytes each
constexpr size_t kMaxSheetImageBytes = size_t{48} << 20;  // the bitmaps' bits
constexpr size_t kMaxSheetImages = 64;

struct Document {
  std::vector<Page> Pages;            // one per sheet the printer ejected
  std::vector<std::string> Warnings;  // sequences it did not understand, one per kind
  const uint8_t* Font8x16 = nullptr;  // the glyphs of the Glyph marks (Options::Font8x16)
  size_t Sheets = 0;                  // sheets ejected (also those handed to a PageSink)
};

// Takes each sheet as the printer ejects it; the interpreter keeps none it hands over.
using PageSink = std::function<void(const Page&)>;

// A glyph mark's ink as rectangles: each row's runs of pixels, a slanted glyph's rows shifted
// right by (15 - row) * W / 5.
std::vector<Mark> GlyphRects(const Mark& glyph, const uint8_t* font8x16);

enum class Paper { A4, Letter };

struct Options {
  int Pins = 9;  // 9 or 24: the units of line spacing, bit images and downloaded characters
  Paper PaperSize = Paper::A4;
  // The built-in character set's glyphs: 256 codes of 16 rows, one byte per row, most significant
  // bit the leftmost of 8 pixels (the screen glyphs, scaled to the character cell).
  const uint8_t* Font8x16 = nullptr;
};

// The sheet size in units.
int32_t PaperWidth(Paper p);
int32_t PaperHeight(Paper p);

}  // namespace escp
