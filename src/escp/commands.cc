// The ESC/P command set as a table: for each code after ESC, its name, how many parameter bytes
// follow (or a reader for the commands whose length depends on what they carry), and what it
// does; the control codes below 32 in a table of their own. The loop at the end interprets a
// stream with them.
#include <algorithm>
#include <cstdio>

#include "escp/head.h"
#include "escp/interpreter.h"
#include "escp/national.h"
#include "escp/raster.h"
#include "escp/reader.h"

namespace escp {

namespace {

using Fixed = void (*)(Head& h, const uint8_t* p);
using Variable = bool (*)(Head& h, Reader& r);  // false: the stream ended inside it

struct Command {
  uint8_t Code;
  const char* Name;
  int Params;        // bytes after the code, for a fixed command
  Fixed Run;         // or nullptr: the command is only skipped
  Variable Read;     // for a command whose length depends on its bytes
  bool Silent = false;  // only skipped, and nothing to draw: no warning
};

int32_t VerticalUnit(const Head& h, int per9, int per24) {
  return kInch / (h.Opt.Pins == 24 ? per24 : per9);
}

// ---- bit images ---------------------------------------------------------------------------

struct ImageMode {
  uint8_t Mode;
  int Dpi;            // columns per inch
  int BytesPerColumn;
};

constexpr ImageMode kImageModes[] = {
    {0, 60, 1},   {1, 120, 1},  {2, 120, 1},  {3, 240, 1},  {4, 80, 1},   {5, 72, 1},
    {6, 90, 1},   {7, 144, 1},  {32, 60, 3},  {33, 120, 3}, {38, 90, 3},  {39, 180, 3},
    {40, 360, 3}, {71, 180, 6}, {72, 360, 6}, {73, 360, 6},
};

bool ReadImage(Head& h, Reader& r, uint8_t mode) {
  const uint8_t* n;
  if (!r.Take(2, n)) return false;
  int columns = n[0] | n[1] << 8;
  const ImageMode* m = nullptr;
  for (const ImageMode& im : kImageModes) {
    if (im.Mode == mode) m = &im;
  }
  if (m == nullptr || (m->BytesPerColumn != 1 && h.Opt.Pins == 9)) {
    char kind[48];
    std::snprintf(kind, sizeof kind, "bit image mode %d", mode);
    Warn(h, kind);
    // An unknown density: the data is taken as one byte a column and not printed.
    const uint8_t* skip;
    return r.Take(columns, skip);
  }
  const uint8_t* data;
  if (!r.Take(static_cast<size_t>(columns) * m->BytesPerColumn, data)) return false;
  int32_t pitch = m->BytesPerColumn == 1 ? (h.Opt.Pins == 24 ? kInch / 60 : kInch / 72)
                                         : kInch / (m->BytesPerColumn == 3 ? 180 : 360);
  PrintImage(h, data, columns, m->BytesPerColumn, kInch / m->Dpi, pitch);
  return true;
}

bool ImageStar(Head& h, Reader& r) {
  const uint8_t* m;
  return r.Take(1, m) && ReadImage(h, r, m[0]);
}
bool ImageK(Head& h, Reader& r) { return ReadImage(h, r, h.ImageModes[0]); }
bool ImageL(Head& h, Reader& r) { return ReadImage(h, r, h.ImageModes[1]); }
bool ImageY(Head& h, Reader& r) { return ReadImage(h, r, h.ImageModes[2]); }
bool ImageZ(Head& h, Reader& r) { return ReadImage(h, r, h.ImageModes[3]); }

// ESC ^ m nL nH: nine-dot columns of two bytes (9 pins).
bool NineDotImage(Head& h, Reader& r) {
  const uint8_t* p;
  if (!r.Take(3, p)) return false;
  int columns = p[1] | p[2] << 8;
  const uint8_t* data;
  if (!r.Take(static_cast<size_t>(columns) * 2, data)) return false;
  PrintImage(h, data, columns, 2, p[0] == 0 ? kInch / 60 : kInch / 120, kInch / 72, true);
  return true;
}

// ESC ? c m: ESC K, L, Y or Z prints in mode m from now on.
void ReassignImage(Head& h, const uint8_t* p) {
  const char* letters = "KLYZ";
  for (int i = 0; i < 4; ++i) {
    if (p[0] == letters[i]) h.ImageModes[i] = p[1];
  }
}

// ---- downloaded characters ------------------------------------------------------------------

// ESC & 0 n m, then for each code n..m: 9 pins an attribute byte and 11 columns; 24 pins the
// left space, the width in columns and the right space, and three bytes a column.
bool DefineChars(Head& h, Reader& r) {
  const uint8_t* p;
  if (!r.Take(3, p)) return false;
  int first = p[1];
  int last = p[2];
  if (last < first) return true;
  for (int code = first; code <= last; ++code) {
    UserChar u;
    u.Defined = true;
    if (h.Opt.Pins == 9) {
      const uint8_t* a;
      if (!r.Take(1, a)) return false;
      u.LowerPins = !(a[0] & 0x80);
      u.Columns = 11;
      u.BytesPerColumn = 1;
      u.ColumnStep = kInch / 120;
    } else {
      const uint8_t* a;
      if (!r.Take(3, a)) return false;
      u.LeftSpace = a[0];
      u.Columns = a[1];
      u.RightSpace = a[2];
      u.BytesPerColumn = 3;
      u.ColumnStep = h.LetterQuality ? kInch / 360 : kInch / 120;
    }
    const uint8_t* data;
    if (!r.Take(static_cast<size_t>(u.Columns) * u.BytesPerColumn, data)) return false;
    u.Data.assign(data, data + u.Columns * u.BytesPerColumn);
    h.UserChars[code] = std::move(u);
  }
  return true;
}

void SelectUserSet(Head& h, const uint8_t* p) { h.UserSet = (p[0] & 1) != 0; }

// ---- lists ended by NUL ---------------------------------------------------------------------

bool ReadStops(Reader& r, int limit, std::vector<int>& stops) {
  stops.clear();
  const uint8_t* b;
  while (true) {
    if (!r.Take(1, b)) return false;
    if (b[0] == 0) return true;
    if (static_cast<int>(stops.size()) < limit &&
        (stops.empty() || b[0] > stops.back())) {
      stops.push_back(b[0]);
    }
  }
}

bool SetTabs(Head& h, Reader& r) {
  std::vector<int> stops;
  if (!ReadStops(r, kMaxTabs, stops)) return false;
  h.Tabs.clear();
  for (int s : stops) h.Tabs.push_back(s * CharAdvance(h));
  return true;
}

bool SetVerticalTabs(Head& h, Reader& r) {
  std::vector<int> stops;
  if (!ReadStops(r, 16, stops)) return false;
  h.VerticalTabs.clear();
  for (int s : stops) h.VerticalTabs.push_back(s * h.LineSpacing);
  return true;
}

bool SetVfuChannel(Head& h, Reader& r) {
  const uint8_t* m;
  if (!r.Take(1, m)) return false;
  std::vector<int> stops;
  if (!ReadStops(r, 16, stops)) return false;
  if (m[0] == 0) {
    h.VerticalTabs.clear();
    for (int s : stops) h.VerticalTabs.push_back(s * h.LineSpacing);
  }
  return true;
}

// ESC C n, or ESC C 0 n in inches.
bool PageLength(Head& h, Reader& r) {
  const uint8_t* n;
  if (!r.Take(1, n)) return false;
  if (n[0] != 0) {
    h.PageLength = n[0] * h.LineSpacing;
    return true;
  }
  if (!r.Take(1, n)) return false;
  if (n[0] != 0) h.PageLength = n[0] * kInch;
  return true;
}

// ---- ESC/P2's extended commands: ESC ( c nL nH and n bytes ----------------------------------

// A little-endian number of `size` bytes (1, 2 or 4); `signed16` reads two bytes as signed.
int64_t Number(const uint8_t* p, size_t size, bool signed16 = false) {
  if (size == 2)
    return signed16 ? int64_t{static_cast<int16_t>(p[0] | p[1] << 8)} : p[0] | p[1] << 8;
  if (size == 4) return static_cast<int64_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24);
  return size == 1 ? p[0] : 0;
}

int32_t Units(const Head& h, int64_t n) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(n * h.Unit, -(int64_t{1} << 30), int64_t{1} << 30));
}

// ESC ( U 1 0 m: the unit is m/3600 inch; ESC ( U 5 0 P V H b: P/b, V/b and H/b inch (the page's
// unit is taken for all three).
bool SetUnit(Head& h, const uint8_t* p, size_t n) {
  int64_t unit = 0;
  if (n == 1 && p[0] != 0) unit = p[0] * int64_t{kInch} / 3600;
  if (n == 5 && p[0] != 0 && (p[3] | p[4] << 8) != 0) {
    unit = p[0] * int64_t{kInch} / (p[3] | p[4] << 8);
  }
  if (unit <= 0) return false;
  h.Unit = static_cast<int32_t>(unit);
  h.UnitSet = true;
  return true;
}

// ESC ( C 2 0 n (or 4 0 n): the form's length, from the sheet's top edge.
bool SetSheetLength(Head& h, const uint8_t* p, size_t n) {
  if (n != 2 && n != 4) return false;
  int32_t length = Units(h, Number(p, n));
  if (length > 0) h.SheetLength = length;
  return true;
}

// ESC ( c 4 0 t b (or 8 0): the top and bottom margins from the sheet's top edge; the head goes
// to the top margin when the sheet is still blank.
bool SetPageFormat(Head& h, const uint8_t* p, size_t n) {
  if (n != 4 && n != 8) return false;
  int32_t top = Units(h, Number(p, n / 2));
  int32_t bottom = Units(h, Number(p + n / 2, n / 2));
  if (top < 0 || bottom <= top || top >= h.Sheet.Height) return true;  // not a page: ignored
  h.TopMargin = top;
  h.BottomMargin = bottom;
  h.PageFormatSet = true;
  if (!h.SheetInked) h.Y = top;
  return true;
}

// ESC ( V 2 0 n: n units below the top margin.
bool AbsoluteVertical(Head& h, const uint8_t* p, size_t n) {
  if (n != 2 && n != 4) return false;
  MoveDown(h, FormTop(h) + Units(h, Number(p, n)));
  return true;
}

// ESC ( v 2 0 n: n units down (up when negative).
bool RelativeVertical(Head& h, const uint8_t* p, size_t n) {
  if (n != 2 && n != 4) return false;
  MoveDown(h, h.Y + Units(h, Number(p, n, true)));
  return true;
}

// ESC ( $ 4 0 n: n units right of the left margin.
bool AbsoluteHorizontal(Head& h, const uint8_t* p, size_t n) {
  if (n != 4) return false;
  MoveTo(h, h.LeftMargin + Units(h, Number(p, n)));
  return true;
}

bool UnderlineStyle(Head& h, const uint8_t* p, size_t n) {
  if (n != 3 || p[0] != 1 || p[1] != 1) return false;
  h.Underline = p[2] != 0;  // ESC ( - 1 1 n: the underline of ESC -
  return true;
}

bool GraphicsMode(Head& h, const uint8_t* p, size_t n) {
  if (n != 1) return false;
  h.GraphicsMode = p[0] == 1 || p[0] == '1';
  return true;
}

// Settings with no mark on paper to make.
bool Taken(Head&, const uint8_t*, size_t) { return true; }

struct ExtendedCommand {
  uint8_t Code;
  const char* Name;
  bool (*Run)(Head& h, const uint8_t* p, size_t n);  // false: a form not understood
};

const ExtendedCommand kExtended[] = {
    {'U', "unit", SetUnit},
    {'C', "page length", SetSheetLength},
    {'c', "page format", SetPageFormat},
    {'V', "absolute vertical position", AbsoluteVertical},
    {'v', "relative vertical position", RelativeVertical},
    {'$', "absolute horizontal position", AbsoluteHorizontal},
    {'G', "graphics mode", GraphicsMode},
    {'i', "microweave", Taken},
    {'K', "monochrome or colour", Taken},
    {'-', "line style", UnderlineStyle},
};

// ESC ( c nL nH followed by n bytes: always skipped by its length; what it does not draw is
// named.
bool Extended(Head& h, Reader& r) {
  const uint8_t* p;
  if (!r.Take(3, p)) return false;
  size_t n = p[1] | p[2] << 8;
  const uint8_t* data;
  if (!r.Take(n, data)) return false;
  for (const ExtendedCommand& c : kExtended) {
    if (c.Code != p[0]) continue;
    if (!c.Run(h, data, n)) {
      Warn(h, std::string("ESC ( ") + static_cast<char>(p[0]) + " (" + c.Name + ") of " +
                  std::to_string(n) + " bytes skipped");
    }
    return true;
  }
  char kind[48];
  std::snprintf(kind, sizeof kind, "ESC ( %c skipped", p[0] >= 32 && p[0] < 127 ? p[0] : '?');
  Warn(h, kind);
  return true;
}

// TIFF mode's commands (ESC . 2 v h 1 0 0 until EXIT): the upper nibble names the command, the
// lower one holds its value or, with bit 4 set, the number of bytes the value follows in.
constexpr uint8_t kTiffTransfer = 0x20;  // packed bytes of the current row, printed at X
constexpr uint8_t kTiffMoveX = 0x40;     // X moves by a signed value, in dots or bytes of dots
constexpr uint8_t kTiffMoveY = 0x60;     // the row moves down by a value in units
constexpr uint8_t kTiffColour = 0x80;    // the colour of the rows after it
constexpr uint8_t kTiffReturn = 0xE2;    // X back at the left margin
constexpr uint8_t kTiffExit = 0xE3;
constexpr uint8_t kTiffMoveXBytes = 0xE4;
constexpr uint8_t kTiffMoveXDots = 0xE5;

// A TIFF command's value: its nibble, or the one or two bytes after it (bit 4 set, the nibble
// saying how many).
bool TiffValue(Reader& r, uint8_t command, int64_t& value, bool signedValue) {
  int nibble = command & 0x0F;
  if (!(command & 0x10)) {
    value = signedValue && nibble >= 8 ? nibble - 16 : nibble;
    return true;
  }
  const uint8_t* p;
  if (nibble == 1) {
    if (!r.Take(1, p)) return false;
    value = signedValue ? int64_t{static_cast<int8_t>(p[0])} : p[0];
  } else if (nibble == 2) {
    if (!r.Take(2, p)) return false;
    value = signedValue ? int64_t{static_cast<int16_t>(p[0] | p[1] << 8)} : p[0] | p[1] << 8;
  } else {
    value = 0;  // no such form: nothing follows
  }
  return true;
}

bool TiffRaster(Head& h, Reader& r, int32_t step, int32_t pitch) {
  bool bytes = true;  // MOVX counts bytes of eight dots until MOVXDOT
  const uint8_t* b;
  std::vector<uint8_t> row;
  while (r.Take(1, b)) {
    uint8_t c = b[0];
    int64_t value = 0;
    switch (c & 0xE0) {
      case kTiffTransfer: {
        if (!TiffValue(r, c, value, false)) return false;
        const uint8_t* data;
        if (!r.Take(static_cast<size_t>(value), data)) return false;
        Reader packed{data, static_cast<size_t>(value), 0};
        DecodePackedRow(packed, row);
        int32_t x = h.X;
        PrintRaster(h, row.data(), 1, static_cast<int>(row.size() * 8), step, pitch);
        h.X = x + static_cast<int32_t>(row.size() * 8) * step;
        continue;
      }
      case kTiffMoveX:
        if (!TiffValue(r, c, value, true)) return false;
        // A move that would leave the printable area is ignored, as the head's other moves are.
        MoveTo(h, static_cast<int32_t>(std::clamp<int64_t>(h.X + value * (bytes ? 8 : 1) * step,
                                                           INT32_MIN, INT32_MAX)));
        continue;
      case kTiffMoveY:
        if (!TiffValue(r, c, value, false)) return false;
        MoveDown(h, h.Y + Units(h, value));
        h.X = h.LeftMargin;
        continue;
      default:
        break;
    }
    if ((c & 0xF0) == kTiffColour) {
      if ((c & 0x0F) < kColours) h.Ink = static_cast<Colour>(c & 0x0F);
    } else if (c == kTiffReturn) {
      h.X = h.LeftMargin;
    } else if (c == kTiffExit) {
      return true;
    } else if (c == kTiffMoveXBytes || c == kTiffMoveXDots) {
      bytes = c == kTiffMoveXBytes;
    } else {
      char kind[48];
      std::snprintf(kind, sizeof kind, "raster command %02X skipped", c);
      Warn(h, kind);
    }
  }
  return false;
}

// ESC . c v h m nL nH: m rows of nL + 256 nH dots, v/3600 inch apart down and h/3600 across,
// plain (c = 0) or run-length coded (c = 1); c = 2 enters TIFF mode, whose commands follow.
bool Raster(Head& h, Reader& r) {
  const uint8_t* p;
  if (!r.Take(6, p)) return false;
  int columns = p[4] | p[5] << 8;
  int rows = p[3];
  size_t rowBytes = (columns + 7u) / 8;
  int32_t step = static_cast<int32_t>(p[2] * int64_t{kInch} / 3600);
  int32_t pitch = static_cast<int32_t>(p[1] * int64_t{kInch} / 3600);
  if (p[0] == 2) return TiffRaster(h, r, step, pitch);
  if (p[0] > 2) {
    // A coding of another printer: its length cannot be known, so only the command's own
    // bytes are taken.
    char kind[48];
    std::snprintf(kind, sizeof kind, "raster graphics coded %d skipped", p[0]);
    Warn(h, kind);
    return true;
  }
  std::vector<uint8_t> data;
  if (!DecodeRaster(r, static_cast<RasterForm>(p[0]), rowBytes * rows, data)) return false;
  PrintRaster(h, data.data(), rows, columns, step, pitch);
  return true;
}

// ---- fixed commands -------------------------------------------------------------------------

void Reset(Head& h, const uint8_t*) { ResetHead(h); }
void Spacing8(Head& h, const uint8_t*) { h.LineSpacing = kInch / 8; }
void Spacing7(Head& h, const uint8_t*) { h.LineSpacing = kInch * 7 / 72; }
void Spacing6(Head& h, const uint8_t*) { h.LineSpacing = kInch / 6; }
void SpacingN(Head& h, const uint8_t* p) { h.LineSpacing = p[0] * VerticalUnit(h, 216, 180); }
void SpacingA(Head& h, const uint8_t* p) { h.LineSpacing = p[0] * VerticalUnit(h, 72, 60); }
void Spacing360(Head& h, const uint8_t* p) { h.LineSpacing = p[0] * (kInch / 360); }
void FeedN(Head& h, const uint8_t* p) {
  int32_t x = h.X;
  LineFeed(h, p[0] * VerticalUnit(h, 216, 180));
  h.X = x;  // ESC J moves the paper only
}
void ReverseN(Head& h, const uint8_t* p) { ReverseFeed(h, p[0] * VerticalUnit(h, 216, 180)); }
void ItalicOn(Head& h, const uint8_t*) { h.Italic = true; }
void ItalicOff(Head& h, const uint8_t*) { h.Italic = false; }
void BoldOn(Head& h, const uint8_t*) { h.Bold = true; }
void BoldOff(Head& h, const uint8_t*) { h.Bold = false; }
void StrikeOn(Head& h, const uint8_t*) { h.DoubleStrike = true; }
void StrikeOff(Head& h, const uint8_t*) { h.DoubleStrike = false; }
// The switches that take 0/1 or the digits "0"/"1".
bool On(uint8_t n) { return (n & 1) != 0; }
void UnderlineN(Head& h, const uint8_t* p) { h.Underline = On(p[0]) || p[0] == 2 || p[0] == '2'; }
void WideN(Head& h, const uint8_t* p) { h.DoubleWidth = On(p[0]); }
void TallN(Head& h, const uint8_t* p) { h.DoubleHeight = On(p[0]); }
void QualityN(Head& h, const uint8_t* p) { h.LetterQuality = On(p[0]); }
void ProportionalN(Head& h, const uint8_t* p) { h.Proportional = On(p[0]); }
void ScriptN(Head& h, const uint8_t* p) { h.Script = On(p[0]) ? 2 : 1; }
void ScriptOff(Head& h, const uint8_t*) { h.Script = 0; }
void Pica(Head& h, const uint8_t*) { h.Pitch = 10; }
void Elite(Head& h, const uint8_t*) { h.Pitch = 12; }
void Micron(Head& h, const uint8_t*) { h.Pitch = 15; }
void CondensedOn(Head& h, const uint8_t*) { h.Condensed = true; }
void WideLine(Head& h, const uint8_t*) { h.DoubleWidthLine = true; }
void CharTable(Head& h, const uint8_t* p) { h.CharTable = (p[0] == 0 || p[0] == '0') ? 0 : 1; }
void UpperPrintable(Head& h, const uint8_t*) { h.UpperControls = false; }
void NationalSet(Head& h, const uint8_t* p) { h.National = p[0] < kNationalSets ? p[0] : 0; }
void UpperControl(Head& h, const uint8_t*) { h.UpperControls = true; }
void CharSpacing(Head& h, const uint8_t* p) {
  h.CharSpace = p[0] * (h.Opt.Pins == 24 && h.LetterQuality ? kInch / 180 : kInch / 120);
}
void Absolute(Head& h, const uint8_t* p) {
  MoveTo(h, h.LeftMargin + (p[0] | p[1] << 8) * (kInch / 60));
}
void SelectColour(Head& h, const uint8_t* p) {
  if (p[0] < kColours) h.Ink = static_cast<Colour>(p[0]);
}
void Relative(Head& h, const uint8_t* p) {
  int32_t n = static_cast<int16_t>(p[0] | p[1] << 8);
  int32_t unit = h.UnitSet ? h.Unit
                 : h.Opt.Pins == 24 && h.LetterQuality ? kInch / 180
                                                       : kInch / 120;
  MoveTo(h, h.X + n * unit);
}
void LeftMarginN(Head& h, const uint8_t* p) {
  int32_t x = kLeftOffset + p[0] * CharAdvance(h);
  if (x < h.RightMargin) h.LeftMargin = x;
}
void RightMarginN(Head& h, const uint8_t* p) {
  int32_t x = kLeftOffset + p[0] * CharAdvance(h);
  if (x > h.LeftMargin) h.RightMargin = x;
}
// ESC ! n: pitch, proportional, condensed, bold, double strike, double width, italic, underline.
void MasterSelect(Head& h, const uint8_t* p) {
  uint8_t n = p[0];
  h.Pitch = n & 0x01 ? 12 : 10;
  h.Proportional = n & 0x02;
  h.Condensed = n & 0x04;
  h.Bold = n & 0x08;
  h.DoubleStrike = n & 0x10;
  h.DoubleWidth = n & 0x20;
  h.Italic = n & 0x40;
  h.Underline = n & 0x80;
}

const Command kEscCommands[] = {
    {'@', "initialise", 0, Reset, nullptr},
    {'0', "1/8 inch line spacing", 0, Spacing8, nullptr},
    {'1', "7/72 inch line spacing", 0, Spacing7, nullptr},
    {'2', "1/6 inch line spacing", 0, Spacing6, nullptr},
    {'3', "n/216 (n/180) inch line spacing", 1, SpacingN, nullptr},
    {'A', "n/72 (n/60) inch line spacing", 1, SpacingA, nullptr},
    {'+', "n/360 inch line spacing", 1, Spacing360, nullptr},
    {'J', "feed n/216 (n/180) inch", 1, FeedN, nullptr},
    {'j', "reverse feed", 1, ReverseN, nullptr},
    {'4', "italic on", 0, ItalicOn, nullptr},
    {'5', "italic off", 0, ItalicOff, nullptr},
    {'E', "bold on", 0, BoldOn, nullptr},
    {'F', "bold off", 0, BoldOff, nullptr},
    {'G', "double strike on", 0, StrikeOn, nullptr},
    {'H', "double strike off", 0, StrikeOff, nullptr},
    {'-', "underline", 1, UnderlineN, nullptr},
    {'W', "double width", 1, WideN, nullptr},
    {'w', "double height", 1, TallN, nullptr},
    {'x', "letter quality", 1, QualityN, nullptr},
    {'p', "proportional", 1, ProportionalN, nullptr},
    {'S', "super/subscript", 1, ScriptN, nullptr},
    {'T', "super/subscript off", 0, ScriptOff, nullptr},
    {'P', "10 cpi", 0, Pica, nullptr},
    {'M', "12 cpi", 0, Elite, nullptr},
    {'g', "15 cpi", 0, Micron, nullptr},
    {0x0F, "condensed", 0, CondensedOn, nullptr},
    {0x0E, "double width line", 0, WideLine, nullptr},
    {'!', "master select", 1, MasterSelect, nullptr},
    {'t', "character table", 1, CharTable, nullptr},
    {'6', "codes 128-159 printable", 0, UpperPrintable, nullptr},
    {'7', "codes 128-159 control codes", 0, UpperControl, nullptr},
    {'R', "international set", 1, NationalSet, nullptr},
    // ESC : copies the built-in set into the downloadable one; undefined downloaded codes print
    // from the built-in set in any case.
    {':', "copy built-in font", 3, nullptr, nullptr, true},
    {'%', "select downloaded set", 1, SelectUserSet, nullptr},
    {'&', "define characters", 0, nullptr, DefineChars},
    {'K', "bit image 60 dpi", 0, nullptr, ImageK},
    {'L', "bit image 120 dpi", 0, nullptr, ImageL},
    {'Y', "bit image 120 dpi fast", 0, nullptr, ImageY},
    {'Z', "bit image 240 dpi", 0, nullptr, ImageZ},
    {'*', "bit image", 0, nullptr, ImageStar},
    {'^', "nine-dot bit image", 0, nullptr, NineDotImage},
    {'?', "reassign bit image mode", 2, ReassignImage, nullptr},
    {' ', "character spacing", 1, CharSpacing, nullptr},
    {'$', "absolute position", 2, Absolute, nullptr},
    {'\\', "relative position", 2, Relative, nullptr},
    {'l', "left margin", 1, LeftMarginN, nullptr},
    {'Q', "right margin", 1, RightMarginN, nullptr},
    {'D', "tab stops", 0, nullptr, SetTabs},
    {'B', "vertical tab stops", 0, nullptr, SetVerticalTabs},
    {'b', "vertical format channel", 0, nullptr, SetVfuChannel},
    {'C', "page length", 0, nullptr, PageLength},
    {'N', "skip over perforation", 1, nullptr, nullptr},
    {'O', "cancel skip over perforation", 0, nullptr, nullptr},
    {'/', "vertical tab channel", 1, nullptr, nullptr},
    {'U', "unidirectional", 1, nullptr, nullptr, true},
    {'<', "one line unidirectional", 0, nullptr, nullptr, true},
    {'s', "half speed", 1, nullptr, nullptr, true},
    {'8', "paper-out detector off", 0, nullptr, nullptr, true},
    {'9', "paper-out detector on", 0, nullptr, nullptr, true},
    {0x19, "cut sheet feeder", 1, nullptr, nullptr, true},
    {'k', "typeface", 1, nullptr, nullptr},
    {'q', "outline or shadow", 1, nullptr, nullptr},
    {'r', "colour", 1, SelectColour, nullptr},
    {'a', "justification", 1, nullptr, nullptr},
    {'I', "printable control codes", 1, nullptr, nullptr},
    {'i', "immediate print", 1, nullptr, nullptr, true},
    {'m', "graphic characters", 1, nullptr, nullptr},
    {'c', "horizontal motion index", 2, nullptr, nullptr},
    {'X', "scalable font", 3, nullptr, nullptr},
    {'e', "fixed tab increment", 2, nullptr, nullptr},
    {'f', "horizontal or vertical skip", 2, nullptr, nullptr},
    {'(', "extended command", 0, nullptr, Extended},
    {'.', "raster graphics", 0, nullptr, Raster},
};

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kFs = 0x1C;  // a prefix on 24 pins (NEC's commands), else nothing

// Codes below 32 (and their copies at 128-159 while those act as control codes) that move the
// head or switch a mode; the rest (NUL, BEL, DC1, DC3, CAN, ...) leave no mark on paper.
struct Control {
  uint8_t Code;
  void (*Run)(Head& h);
};

const Control kControls[] = {
    {0x08, Backspace},
    {0x09, HorizontalTab},
    {0x0A, [](Head& h) { LineFeed(h, h.LineSpacing); }},
    {0x0B, VerticalTab},
    {0x0C, FormFeed},
    {0x0D, CarriageReturn},
    {0x0E, [](Head& h) { h.DoubleWidthLine = true; }},   // SO
    {0x0F, [](Head& h) { h.Condensed = true; }},         // SI
    {0x12, [](Head& h) { h.Condensed = false; }},        // DC2
    {0x14, [](Head& h) { h.DoubleWidthLine = false; }},  // DC4
};

void RunControl(Head& h, uint8_t c) {
  for (const Control& k : kControls) {
    if (k.Code == c) k.Run(h);
  }
}

// FS c: the commands NEC's 24-pin printers (and Epson's in their mode) take after FS.
const Command kFsCommands[] = {
    {'3', "n/360 inch line spacing", 1, Spacing360, nullptr},
    {'F', "forward feed", 0, nullptr, nullptr, true},
    {'R', "reverse feed", 0, nullptr, nullptr, true},
    {'S', "high speed", 1, nullptr, nullptr, true},
    {'E', "character scoring", 1, nullptr, nullptr},
    {'V', "double height", 1, nullptr, nullptr},
    {'I', "character table", 1, nullptr, nullptr},
    {'C', "character style", 1, nullptr, nullptr},
};

template <size_t N>
const Command* Find(const Command (&table)[N], uint8_t code) {
  for (const Command& c : table) {
    if (c.Code == code) return &c;
  }
  return nullptr;
}

}  // namespace

Document Interpret(const uint8_t* data, size_t size, const Options& options) {
  return Interpret(data, size, options, PageSink());
}

namespace {

// Interprets one character or command; false when the stream has ended (inside a command too).
bool Step(Head& h, Reader& r) {
  const uint8_t* b;
  if (!r.Take(1, b)) return false;
  uint8_t c = b[0];
  bool control = c < 32 || (c >= 128 && c < 160 && h.CharTable == 0 && h.UpperControls);
  if (c == 0x7F) return true;  // DEL
  if (!control) {
    PrintChar(h, c);
    return true;
  }
  uint8_t code = static_cast<uint8_t>(c & 0x7F);
  bool fs = code == kFs && h.Opt.Pins == 24;
  if (code != kEsc && !fs) {
    RunControl(h, code);
    return true;
  }
  const char* prefix = fs ? "FS " : "ESC ";
  if (!r.Take(1, b)) return false;
  const Command* cmd = fs ? Find(kFsCommands, b[0]) : Find(kEscCommands, b[0]);
  if (cmd == nullptr) {
    char kind[32];
    std::snprintf(kind, sizeof kind, "%s%02X", prefix, b[0]);
    Warn(h, kind);
    return true;
  }
  if (cmd->Run == nullptr && cmd->Read == nullptr && !cmd->Silent) {
    Warn(h, prefix + std::string(1, static_cast<char>(b[0])) + " (" + cmd->Name + ") skipped");
  }
  bool complete = true;
  if (cmd->Read != nullptr) {
    complete = cmd->Read(h, r);
  } else {
    const uint8_t* p;
    complete = r.Take(cmd->Params, p);
    if (complete && cmd->Run != nullptr) cmd->Run(h, p);
  }
  if (!complete) {
    Warn(h, std::string("the stream ends inside ") + prefix + static_cast<char>(b[0]) + " (" +
                cmd->Name + ")");
  }
  return complete;
}

// Where the sheet now in the printer goes: a page that, started a quarter inch down, would run
// past the sheet's end and then ends with a form feed was made for a form that starts at the
// sheet's top edge (drivers that declare no top margin make such pages), and moves up to it.
// Found by interpreting the sheet on a copy of the printer first.
void PlaceSheet(Head& h, const Reader& r) {
  h.SheetShift = 0;
  if (!CanShift(h)) return;
  Document doc = std::move(h.Doc);
  Head probe = h;
  h.Doc = std::move(doc);
  probe.Sink = nullptr;
  probe.Probing = true;
  Reader ahead = r;
  while (!probe.ProbeDone && Step(probe, ahead)) {
  }
  if (probe.ProbeDone && probe.ProbeShift > 0) {
    h.SheetShift = probe.ProbeShift;
    h.Y -= h.SheetShift;
  }
}

}  // namespace

Document Interpret(const uint8_t* data, size_t size, const Options& options, const PageSink& sink) {
  Head h;
  h.Opt = options;
  if (sink) h.Sink = &sink;
  h.Sheet = Page{PaperWidth(options.PaperSize), PaperHeight(options.PaperSize), {}, {}};
  ResetHead(h);
  Reader r{data, size, 0};
  h.NewSheet = true;
  while (true) {
    if (h.NewSheet) {
      h.NewSheet = false;
      PlaceSheet(h, r);
    }
    if (!Step(h, r)) break;
  }
  FinishDocument(h);
  h.Doc.Font8x16 = options.Font8x16;
  return std::move(h.Doc);
}

int GuessPins(const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 1 < size; ++i) {
    if (data[i] != 0x1B) continue;
    uint8_t c = data[i + 1];
    if (c == '+') return 24;
    if (c == '(' && i + 2 < size && data[i + 2] == 'G') return 24;  // ESC/P2's graphics mode
    if (c == '*' && i + 2 < size && data[i + 2] >= 32) return 24;
    // ESC & 0 n m a0 a1 a2: a 9-pin attribute byte has its top bit set or a column range, a
    // 24-pin character's three spacing bytes sum to at most 42 with a width of at most 37.
    if (c == '&' && i + 7 < size && data[i + 2] == 0) {
      int a0 = data[i + 5], a1 = data[i + 6], a2 = data[i + 7];
      if (a0 < 128 && a1 <= 37 && a0 + a1 + a2 <= 42 && a0 + a1 + a2 >= 12) return 24;
    }
  }
  return 9;
}

}  // namespace escp
