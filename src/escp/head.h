// The printer's state while it interprets a stream, and what its print head does: print a
// character, print a column of dots, move across and down, eject a sheet. Shared by the command
// table (commands.cc) and the interpreter loop.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "escp/page.h"

namespace escp {

constexpr int32_t kInch = kUnitsPerInch;
constexpr int32_t kLeftOffset = kInch / 4;      // the leftmost printable position on the sheet
constexpr int32_t kTopOfForm = kInch / 4;       // the first print line below the sheet's edge
constexpr int32_t kBottomReserve = kInch / 4;   // no line starts that would reach into this
constexpr int32_t kGlyphRow = kInch / 120;      // one row of a built-in glyph (16 rows)
constexpr int32_t kGlyphHeight = 16 * kGlyphRow;
constexpr int kMaxTabs = 32;
constexpr size_t kMaxWarnings = 40;  // kinds named; a stream of garbage has hundreds

// A character downloaded with ESC &: its columns of dots as they came.
struct UserChar {
  bool Defined = false;
  int LeftSpace = 0;          // columns of space before the dots (24 pins)
  int Columns = 0;            // columns of dots
  int RightSpace = 0;         // columns of space after them (24 pins)
  int BytesPerColumn = 1;     // 1 (9 pins) or 3 (24 pins)
  int32_t ColumnStep = 0;     // units between columns, fixed when the character was defined
  bool LowerPins = false;     // 9 pins: the dots use the lower 8 of the 9 pins
  std::vector<uint8_t> Data;  // Columns * BytesPerColumn bytes, column by column, top first
};

struct Head {
  Options Opt;
  Document Doc;
  const PageSink* Sink = nullptr;  // takes each sheet ejected; else Doc.Pages keeps them
  Page Sheet;                 // the sheet in the printer
  bool SheetInked = false;    // something was printed on it (or it was fed on purpose)
  size_t SheetImageBytes = 0; // the bits its bitmaps hold
  int32_t SheetShift = 0;     // how far the sheet's page is moved up towards its top edge
  bool NewSheet = false;      // a sheet was ejected: the next one is to be placed
  // Placing a sheet: a copy of the printer runs ahead through the sheet (Probing); it stops at
  // the sheet's end (ProbeDone) with the shift the page needs (ProbeShift, 0 for none).
  bool Probing = false;
  bool ProbeDone = false;
  int32_t ProbeShift = 0;
  size_t LastImage = 0;       // the bitmap the last dot went into

  // Position of the print head on the sheet.
  int32_t X = kLeftOffset;
  int32_t Y = kTopOfForm;

  // Settings that ESC @ restores.
  int32_t LeftMargin = kLeftOffset;
  int32_t RightMargin = kLeftOffset + 8 * kInch;  // 80 columns of 10 per inch
  int32_t LineSpacing = kInch / 6;
  int32_t PageLength = 0;     // ESC C, from the top of form; 0 = the whole sheet
  // ESC/P2's page: distances in Unit (ESC ( U), the form from the sheet's top edge.
  int32_t Unit = kInch / 360;
  bool UnitSet = false;       // ESC ( U came: ESC \ moves by Unit too
  int32_t TopMargin = kTopOfForm;  // ESC ( c: the first line of each sheet
  int32_t BottomMargin = 0;   // ESC ( c: no line below it (0 = the sheet's own)
  int32_t SheetLength = 0;    // ESC ( C: the form's length (0 = the sheet's)
  bool GraphicsMode = false;  // ESC ( G
  bool PageFormatSet = false; // ESC ( c placed the page on the sheet itself
  int Pitch = 10;             // 10, 12 or 15 characters per inch
  bool Condensed = false;
  bool Proportional = false;
  bool DoubleWidth = false;   // ESC W
  bool DoubleWidthLine = false;  // SO: until the line ends
  bool DoubleHeight = false;  // ESC w
  bool Bold = false;          // ESC E
  bool DoubleStrike = false;  // ESC G
  bool Italic = false;        // ESC 4
  bool Underline = false;     // ESC -
  int Script = 0;             // 0 none, 1 superscript, 2 subscript
  bool LetterQuality = false; // ESC x 1
  int CharTable = 1;          // ESC t: 0 italic, 1 graphics (code page 437)
  int National = 0;           // ESC R: the international set (0 USA)
  bool UpperControls = true;  // codes 128-159 act as control codes (ESC 7) under table 0
  bool UserSet = false;       // ESC % 1: downloaded characters in place of the built-in ones
  int32_t CharSpace = 0;      // ESC SP: extra space after each character
  std::vector<int32_t> Tabs;  // horizontal tab stops, from the left margin
  std::vector<int32_t> VerticalTabs;  // vertical tab stops, from the top of form
  std::array<uint8_t, 4> ImageModes{0, 1, 2, 3};  // the ESC * modes of ESC K, L, Y, Z
  Colour Ink = Colour::Black; // ESC r

  std::array<UserChar, 256> UserChars;
  std::set<std::string> Warned;
};

void ResetHead(Head& h);  // ESC @ and the printer's power on
void Warn(Head& h, const std::string& kind);  // once per kind

// Inks the dot of the grid `step` across and `pitch` down whose cell starts at (x, y): it goes
// into the sheet's bitmap of that grid.
void AddDot(Head& h, int32_t x, int32_t y, int32_t step, int32_t pitch);
// A pin's dot on that grid: round and as high as `pitch`, so as wide too; where the columns
// lie closer than that it covers the cells of the columns its width reaches.
void AddPinDot(Head& h, int32_t x, int32_t y, int32_t step, int32_t pitch);

int32_t CharAdvance(const Head& h);  // the width of one character in the current pitch
void PrintChar(Head& h, uint8_t code);
// Prints `columns` columns of dots, `bytesPerColumn` bytes each (top byte first, most
// significant bit the top dot), `step` apart, dots `dotPitch` apart vertically; 9-dot columns
// (ESC ^) pass nineDots: the second byte of a column then holds only the ninth dot in bit 7.
void PrintImage(Head& h, const uint8_t* data, int columns, int bytesPerColumn, int32_t step,
                int32_t dotPitch, bool nineDots = false);

// Prints `rows` rows of `columns` dots, each row (columns + 7) / 8 bytes, most significant bit
// the leftmost dot; dots `step` apart across and `pitch` apart down. The head ends at the right.
void PrintRaster(Head& h, const uint8_t* data, int rows, int columns, int32_t step,
                 int32_t pitch);

void CarriageReturn(Head& h);
void LineFeed(Head& h, int32_t distance);  // CR and down; a line that would not fit ejects
void ReverseFeed(Head& h, int32_t distance);
// ESC/P2's vertical moves: to `y` on the sheet (the column kept); past the page's end the
// sheet comes out.
void MoveDown(Head& h, int32_t y);
int32_t PageBottom(const Head& h);
int32_t FormTop(const Head& h);  // where the sheet's first line is, its shift taken off
bool CanShift(const Head& h);    // whether the sheet's page may move up towards the edge
void FormFeed(Head& h);
void SheetFull(Head& h);  // a line would reach into the sheet's bottom reserve
void HorizontalTab(Head& h);
void VerticalTab(Head& h);
void Backspace(Head& h);
void MoveTo(Head& h, int32_t x);  // ignored beyond the right margin
void FinishDocument(Head& h);     // the sheet in the printer comes out when it holds ink

}  // namespace escp
