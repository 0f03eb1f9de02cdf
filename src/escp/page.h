// The page model the ESC/P interpreter produces: sheets of paper with the ink the print head
// put on them. Positions and sizes are in units of 1/2160 inch (kUnitsPerInch), fine enough to
// hold every step the printers move by (1/60, 1/72, 1/80, 1/90, 1/120, 1/180, 1/216, 1/240,
// 1/360 inch) exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace escp {

constexpr int32_t kUnitsPerInch = 2160;

// One mark of ink: a dot of a pin (drawn round, X/Y its top left corner, W = H its diameter) or
// a rectangle of a built-in glyph's pixels or an underline.
struct Mark {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t W = 0;
  int32_t H = 0;
  bool Round = false;
};

struct Page {
  int32_t Width = 0;   // the sheet
  int32_t Height = 0;
  std::vector<Mark> Marks;
};

struct Document {
  std::vector<Page> Pages;            // one per sheet the printer ejected
  std::vector<std::string> Warnings;  // sequences it did not understand, one per kind
};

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
