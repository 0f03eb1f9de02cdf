// The print head: characters, dot columns and the moves across and down the sheet.
#include "escp/head.h"

#include <algorithm>
#include <string>

#include "escp/national.h"

namespace escp {

namespace {

// Turns characters, dot columns and head movements into marks on the sheet, with all state kept in
// the Head passed to each call. PrintChar works out the advance, wraps through LineFeed when the
// character would cross the right margin, adds its marks and then moves X. Line feeds and vertical
// tabs that run off the page go through FormFeed, which moves the sheet to Doc.Pages and puts in a
// new one. Adding a mark sets SheetInked, and FinishDocument ejects the last sheet only when that
// is set.
constexpr int kGlyphCols = 8;
constexpr int kGlyphRows = 16;
constexpr int32_t kUnderlineRow = 14;  // the glyph row the underline covers

// Whether the sheet can take one more mark; the first refusal on a sheet is a warning.
bool Room(Head& h) {
  if (h.Sheet.Marks.size() < kMaxSheetMarks) return true;
  Warn(h, "a sheet with more marks than " + std::to_string(kMaxSheetMarks) +
              ": the rest of its ink is left out");
  return false;
}

void AddRect(Head& h, int32_t x, int32_t y, int32_t w, int32_t ht) {
  if (w <= 0 || ht <= 0 || x >= h.Sheet.Width || y >= h.Sheet.Height || !Room(h)) return;
  h.Sheet.Marks.push_back(Mark{x, y, w, ht, MarkKind::Rect, 0, false, h.Ink});
  h.SheetInked = true;
}

int32_t Modulo(int32_t a, int32_t b) { return (a % b + b) % b; }

bool OnGrid(const Bitmap& b, int32_t x, int32_t y, int32_t step, int32_t pitch, Colour ink) {
  return b.Step == step && b.Pitch == pitch && b.Ink == ink && Modulo(x - b.X, step) == 0 &&
         Modulo(y - b.Y, pitch) == 0;
}

// The sheet's bitmap for a dot at (x, y) on the grid step x pitch: one that has the grid, else
// a new one, else (the sheet holding as many as it may) the nearest one of that density.
Bitmap* ImageFor(Head& h, int32_t x, int32_t y, int32_t step, int32_t pitch) {
  std::vector<Bitmap>& images = h.Sheet.Images;
  if (h.LastImage < images.size() && OnGrid(images[h.LastImage], x, y, step, pitch, h.Ink)) {
    return &images[h.LastImage];
  }
  for (size_t i = 0; i < images.size(); ++i) {
    if (OnGrid(images[i], x, y, step, pitch, h.Ink)) {
      h.LastImage = i;
      return &images[i];
    }
  }
  if (images.size() < kMaxSheetImages) {
    Bitmap b;
    b.X = Modulo(x, step);
    b.Y = y;
    b.Step = step;
    b.Pitch = pitch;
    b.Ink = h.Ink;
    b.Columns = (h.Sheet.Width - b.X + step - 1) / step;
    images.push_back(std::move(b));
    h.LastImage = images.size() - 1;
    return &images.back();
  }
  for (size_t i = 0; i < images.size(); ++i) {
    const Bitmap& b = images[i];
    if (b.Step == step && b.Pitch == pitch && b.Ink == h.Ink) return &images[i];
  }
  Warn(h, "a sheet with more kinds of dot grid than " + std::to_string(kMaxSheetImages) +
              ": the dots of the others are left out");
  return nullptr;
}


// The glyph of a code in the current character table and international set: the italic table
// prints codes 128-255 as slanted copies of 0-127.
uint8_t BuiltinCode(const Head& h, uint8_t code, bool& slant) {
  // Under table 0, code 225 becomes a slanted 97. The national set is applied after this
  // reduction, so slanted copies get the same replacements; under other tables codes from 128 up
  // bypass it.
  slant = h.CharTable == 0 && code >= 128;
  if (slant) code = static_cast<uint8_t>(code - 128);
  return code < 128 ? NationalGlyph(h.National, code) : code;
}

void AddGlyph(Head& h, const uint8_t* rows, uint8_t code, int32_t x, int32_t y, int32_t pw,
              int32_t ph, bool slant) {
  if (pw <= 0 || ph <= 0 || x >= h.Sheet.Width || y >= h.Sheet.Height) return;
  bool blank = true;
  for (int r = 0; r < kGlyphRows; ++r) blank = blank && rows[r] == 0;
  if (blank || !Room(h)) return;  // a blank prints nothing
  h.Sheet.Marks.push_back(Mark{x, y, pw, ph, MarkKind::Glyph, code, slant, h.Ink});
  h.SheetInked = true;
}

// A downloaded character's columns of dots, into the sheet's bitmaps.
void DrawUserChar(Head& h, const UserChar& u, int32_t x, int32_t y, int32_t widthScale,
                  int32_t heightScale) {
  int32_t pitch = (u.BytesPerColumn == 1 ? kInch / 72 : kInch / 180) * heightScale;
  int32_t top = y + (u.LowerPins ? pitch : 0);
  int32_t step = u.ColumnStep * widthScale;
  if (step <= 0) return;
  int32_t left = x + u.LeftSpace * step;
  int dots = 8 * u.BytesPerColumn;
  for (int pass = 0; pass < (h.Bold ? 2 : 1); ++pass) {
    int32_t shift = pass * (step / 2);  // bold: the character again half a column on
    for (int c = 0; c < u.Columns; ++c) {
      const uint8_t* column = u.Data.data() + c * u.BytesPerColumn;
      for (int i = 0; i < dots; ++i) {
        if (column[i / 8] & (0x80 >> (i % 8))) {
          AddPinDot(h, left + shift + c * step, top + i * pitch, step, pitch);
        }
      }
    }
  }
}

}  // namespace

std::vector<Mark> GlyphRects(const Mark& g, const uint8_t* font8x16) {
  std::vector<Mark> rects;
  if (font8x16 == nullptr) return rects;
  const uint8_t* rows = font8x16 + g.Code * kGlyphRows;
  for (int r = 0; r < kGlyphRows; ++r) {
    // At W = 27 the top row moves right by 15 * 27 / 5 = 81 units, three pixels, and the bottom
    // row stays in place.
    int32_t shift = g.Slant ? (kGlyphRows - 1 - r) * g.W / 5 : 0;
    int c = 0;
    while (c < kGlyphCols) {
      if (!(rows[r] & (0x80 >> c))) {
        ++c;
        continue;
      }
      int start = c;
      while (c < kGlyphCols && (rows[r] & (0x80 >> c))) ++c;
      rects.push_back(Mark{g.X + shift + start * g.W, g.Y + r * g.H, (c - start) * g.W, g.H});
    }
  }
  return rects;
}

void ResetHead(Head& h) {
  Head fresh;
  fresh.Opt = h.Opt;
  fresh.Doc = std::move(h.Doc);
  fresh.Sink = h.Sink;
  fresh.Sheet = std::move(h.Sheet);
  fresh.SheetInked = h.SheetInked;
  fresh.SheetImageBytes = h.SheetImageBytes;
  fresh.LastImage = h.LastImage;
  fresh.SheetShift = h.SheetShift;  // the sheet stays where it is
  fresh.NewSheet = h.NewSheet;
  fresh.Probing = h.Probing;
  fresh.ProbeDone = h.ProbeDone;
  fresh.ProbeShift = h.ProbeShift;
  fresh.X = kLeftOffset;
  fresh.Y = h.Y;
  fresh.UserChars = std::move(h.UserChars);  // the RAM keeps its characters
  fresh.Warned = std::move(h.Warned);
  fresh.UpperControls = h.Opt.Pins == 9;
  h = std::move(fresh);
}

void Warn(Head& h, const std::string& kind) {
  if (h.Warned.size() > kMaxWarnings) return;
  if (!h.Warned.insert(kind).second) return;
  h.Doc.Warnings.push_back(h.Warned.size() > kMaxWarnings
                               ? "more kinds of sequence than these " +
                                     std::to_string(kMaxWarnings) + " were left unnamed"
                               : kind);
}

void AddPinDot(Head& h, int32_t x, int32_t y, int32_t step, int32_t pitch) {
  int32_t wide = std::max<int32_t>(1, (pitch + step / 2) / step);
  for (int32_t k = 0; k < wide; ++k) AddDot(h, x + k * step, y, step, pitch);
}

void AddDot(Head& h, int32_t x, int32_t y, int32_t step, int32_t pitch) {
  if (x < 0 || y < 0 || x >= h.Sheet.Width || y >= h.Sheet.Height || step <= 0 || pitch <= 0) {
    return;
  }
  Bitmap* b = ImageFor(h, x, y, step, pitch);
  if (b == nullptr) return;
  // The cell nearest (x, y), which is (x, y) itself unless the dot was moved onto this grid.
  int32_t c = static_cast<int32_t>((x - b->X + step / 2) / step);
  int32_t r = static_cast<int32_t>((int64_t{y} - b->Y + (y >= b->Y ? pitch / 2 : -(pitch / 2))) /
                                   pitch);
  if (c < 0 || c >= b->Columns) return;
  size_t rowBytes = b->RowBytes();
  if (r < 0 || r >= b->Rows) {  // the bitmap grows to take the row
    int32_t add = r < 0 ? -r : r - b->Rows + 1;
    size_t bytes = static_cast<size_t>(add) * rowBytes;
    if (h.SheetImageBytes + bytes > kMaxSheetImageBytes) {
      Warn(h, "a sheet with more dots than " + std::to_string(kMaxSheetImageBytes >> 20) +
                  " MiB hold: the rest are left out");
      return;
    }
    h.SheetImageBytes += bytes;
    if (r < 0) {
      b->Bits.insert(b->Bits.begin(), bytes, 0);
      b->Y -= add * pitch;
      r = 0;
    } else {
      b->Bits.resize(b->Bits.size() + bytes, 0);
    }
    b->Rows += add;
  }
  b->Bits[r * rowBytes + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
  h.SheetInked = true;
}

int32_t CharAdvance(const Head& h) {
  int32_t w;
  if (h.Condensed && h.Pitch == 10) {
    w = kInch * 10 / 171;  // 17.1 characters per inch
  } else if (h.Condensed && h.Pitch == 12) {
    w = kInch / 20;
  } else {
    // Pitches 10, 12 and 15 give 216, 180 and 144 units. Condensed has no effect at 15, and Pitch
    // must never be 0.
    w = kInch / h.Pitch;
  }
  // The two double-width settings do not add up: with both on, the width is still doubled once.
  if (h.DoubleWidth || h.DoubleWidthLine) w *= 2;
  return w;
}

// The width a character takes: the pitch's, or a proportional downloaded character's own.
int32_t Advance(const Head& h, const UserChar& u, bool user) {
  if (user && h.Proportional && u.BytesPerColumn == 3) {
    return (u.LeftSpace + u.Columns + u.RightSpace) * u.ColumnStep *
           ((h.DoubleWidth || h.DoubleWidthLine) ? 2 : 1);
  }
  return CharAdvance(h);
}

void PrintChar(Head& h, uint8_t code) {
  const UserChar& u = h.UserChars[code];
  bool user = h.UserSet && u.Defined;
  int32_t advance = Advance(h, u, user);
  if (h.X + advance > h.RightMargin) {  // the carriage is full: on the next line (SO ends)
    LineFeed(h, h.LineSpacing);
    // LineFeed has cleared DoubleWidthLine, so the advance may have halved, for example from 432
    // to 216. The width scale below is read after the wrap for the same reason.
    advance = Advance(h, u, user);
  }
  int32_t widthScale = (h.DoubleWidth || h.DoubleWidthLine) ? 2 : 1;
  int32_t heightScale = h.DoubleHeight ? 2 : 1;
  // Integer division leaves any remainder as space at the right of the cell: condensed pitch 10
  // has an advance of 126, so pixels are 15 wide and 6 units stay empty.
  int32_t pw = advance / kGlyphCols;
  int32_t ph = kGlyphRow * heightScale;
  int32_t y = h.Y;
  // Both scripts halve the height of built-in glyphs. A subscript also starts 144 units lower, in
  // the lower half of a normal cell.
  if (h.Script != 0) {
    ph /= 2;
    if (h.Script == 2) y += kGlyphHeight / 2;
  }
  int passes = h.DoubleStrike ? 2 : 1;
  for (int p = 0; p < passes; ++p) {
    int32_t py = y + p * (kInch / 216);
    if (user) {
      DrawUserChar(h, u, h.X, py, widthScale, heightScale);
    } else {
      // A code the download left undefined prints from the built-in set, copied (ESC :) or not,
      // so that text around downloaded letters stays readable.
      bool slant = false;
      uint8_t glyph = BuiltinCode(h, code, slant);
      slant = slant || h.Italic;
      // Without a font nothing is drawn for a built-in character, but the underline and the
      // advance still happen, so the layout does not change.
      if (h.Opt.Font8x16 == nullptr) continue;
      const uint8_t* rows = h.Opt.Font8x16 + glyph * kGlyphRows;
      AddGlyph(h, rows, glyph, h.X, py, pw, ph, slant);
      if (h.Bold) AddGlyph(h, rows, glyph, h.X + pw / 2, py, pw, ph, slant);
    }
  }
  if (h.Underline) {
    // Measured from h.Y rather than the script's y, so the line stays level through superscripts
    // and subscripts. Including CharSpace keeps it unbroken between characters.
    AddRect(h, h.X, h.Y + kUnderlineRow * kGlyphRow * heightScale, advance + h.CharSpace,
            kGlyphRow);
  }
  h.X += advance + h.CharSpace;
}

void PrintImage(Head& h, const uint8_t* data, int columns, int bytesPerColumn, int32_t step,
                int32_t dotPitch, bool nineDots) {
  int dots = nineDots ? 9 : bytesPerColumn * 8;
  for (int c = 0; c < columns; ++c) {
    int32_t x = h.X + c * step;
    if (x >= h.RightMargin) break;  // dots beyond the margin are dropped
    const uint8_t* column = data + c * bytesPerColumn;
    for (int i = 0; i < dots; ++i) {
      if (column[i / 8] & (0x80 >> (i % 8))) AddPinDot(h, x, h.Y + i * dotPitch, step, dotPitch);
    }
  }
  h.X = std::min(h.RightMargin, h.X + columns * step);
}

void PrintRaster(Head& h, const uint8_t* data, int rows, int columns, int32_t step,
                 int32_t pitch) {
  if (step <= 0 || pitch <= 0) return;
  size_t rowBytes = (columns + 7u) / 8;
  // The dots that reach the right margin and no further.
  int fit = static_cast<int>(std::clamp<int64_t>((h.RightMargin - h.X) / step, 0, columns));
  for (int row = 0; row < rows; ++row) {
    const uint8_t* bits = data + row * rowBytes;
    for (int c = 0; c < fit; ++c) {
      if (bits[c / 8] & (0x80 >> (c % 8)))
        AddPinDot(h, h.X + c * step, h.Y + row * pitch, step, pitch);
    }
  }
  h.X = std::min(h.RightMargin, h.X + columns * step);
}

int32_t FormTop(const Head& h) { return h.TopMargin - h.SheetShift; }

bool CanShift(const Head& h) { return !h.PageFormatSet && h.SheetShift == 0 && h.TopMargin > 0; }

// Where the form the stream set ends (ESC C, ESC ( C, ESC ( c), INT32_MAX when it set none.
int32_t FormBottom(const Head& h) {
  int32_t bottom = INT32_MAX;
  if (h.PageLength > 0) bottom = std::min(bottom, FormTop(h) + h.PageLength);
  if (h.SheetLength > 0) bottom = std::min(bottom, h.SheetLength);
  if (h.BottomMargin > 0) bottom = std::min(bottom, h.BottomMargin);
  return bottom;
}

// Whether a line at y reaches into the sheet's bottom reserve. A page moved up to the sheet's top
// edge was made for a form of the whole sheet: its lines may go on to the sheet's end.
bool PastSheet(const Head& h, int32_t y) {
  if (h.SheetShift > 0) return y >= h.Sheet.Height;
  int32_t end = h.Sheet.Height - kBottomReserve;
  return y >= end || y + kGlyphHeight > end;
}

int32_t PageBottom(const Head& h) {
  return std::min(FormBottom(h), h.Sheet.Height - (h.SheetShift > 0 ? 0 : kBottomReserve));
}

void CarriageReturn(Head& h) { h.X = h.LeftMargin; }

void LineFeed(Head& h, int32_t distance) {
  CarriageReturn(h);
  h.DoubleWidthLine = false;
  h.Y += distance;
  if (h.Y >= FormBottom(h)) {
    FormFeed(h);
  } else if (PastSheet(h, h.Y)) {
    SheetFull(h);
  }
}

void SheetFull(Head& h) {
  if (h.Probing && CanShift(h)) {  // a page that may start at the top edge goes on there
    h.SheetShift = h.TopMargin;
    h.Y -= h.SheetShift;
    if (!PastSheet(h, h.Y)) return;
  }
  if (h.Probing) h.SheetShift = 0;  // it does not fit even so: the sheet stays where it was
  FormFeed(h);
}

void ReverseFeed(Head& h, int32_t distance) { h.Y = std::max(FormTop(h), h.Y - distance); }

void MoveDown(Head& h, int32_t y) {
  int32_t x = h.X;
  h.Y = std::max(FormTop(h), y);
  if (h.Y >= PageBottom(h)) {
    FormFeed(h);
  } else {
    h.X = x;
  }
}

void FormFeed(Head& h) {
  if (h.Probing) {  // the sheet ends here: its page's shift is known
    h.ProbeDone = true;
    h.ProbeShift = h.SheetShift;
    return;
  }
  ++h.Doc.Sheets;
  h.NewSheet = true;
  h.SheetShift = 0;
  if (h.Sink != nullptr) {
    (*h.Sink)(h.Sheet);
  } else {
    h.Doc.Pages.push_back(std::move(h.Sheet));
  }
  h.Sheet = Page{PaperWidth(h.Opt.PaperSize), PaperHeight(h.Opt.PaperSize), {}, {}};
  h.SheetInked = false;
  h.SheetImageBytes = 0;
  h.LastImage = 0;
  h.X = h.LeftMargin;
  h.Y = h.TopMargin;
  h.DoubleWidthLine = false;
}

void HorizontalTab(Head& h) {
  int32_t offset = h.X - h.LeftMargin;
  if (h.Tabs.empty()) {
    int32_t every = 8 * CharAdvance(h);
    // At 216 units a character the stops are 1728 apart. A head already on a stop, at offset 1728,
    // moves to the next one at 3456.
    MoveTo(h, h.LeftMargin + (offset / every + 1) * every);
    return;
  }
  // Takes the first stop in list order beyond the head, so the list must be ascending. With none
  // left the head stays where it is.
  for (int32_t t : h.Tabs) {
    if (t > offset) {
      MoveTo(h, h.LeftMargin + t);
      return;
    }
  }
}

void VerticalTab(Head& h) {
  for (int32_t t : h.VerticalTabs) {
    if (FormTop(h) + t > h.Y) {
      CarriageReturn(h);
      h.Y = FormTop(h) + t;
      if (h.Y >= PageBottom(h)) FormFeed(h);
      return;
    }
  }
  if (h.VerticalTabs.empty()) {
    LineFeed(h, h.LineSpacing);
  } else {
    FormFeed(h);
  }
}

void Backspace(Head& h) { h.X = std::max(h.LeftMargin, h.X - CharAdvance(h)); }

void MoveTo(Head& h, int32_t x) {
  if (x >= h.LeftMargin && x <= h.RightMargin) h.X = x;
}

void FinishDocument(Head& h) {
  if (h.SheetInked) FormFeed(h);
  h.NewSheet = false;
}

// Multiplying before dividing keeps the fraction of an inch in integer arithmetic: A4 is 2160 *
// 827 / 100 = 17862 units wide.
int32_t PaperWidth(Paper p) { return p == Paper::A4 ? kInch * 827 / 100 : kInch * 85 / 10; }
int32_t PaperHeight(Paper p) { return p == Paper::A4 ? kInch * 1169 / 100 : kInch * 11; }

}  // namespace escp
