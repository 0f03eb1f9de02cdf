// The print head: characters, dot columns and the moves across and down the sheet.
#include "escp/head.h"

#include <algorithm>

#include "escp/national.h"

namespace escp {

namespace {

constexpr int kGlyphCols = 8;
constexpr int kGlyphRows = 16;
constexpr int32_t kUnderlineRow = 14;  // the glyph row the underline covers

void AddRect(Head& h, int32_t x, int32_t y, int32_t w, int32_t ht) {
  if (w <= 0 || ht <= 0 || x >= h.Sheet.Width || y >= h.Sheet.Height) return;
  h.Sheet.Marks.push_back(Mark{x, y, w, ht, MarkKind::Rect});
  h.SheetInked = true;
}

// One column of `dots` dots, `pitch` apart (the dots' diameter), the top dot in the high bit of
// the first byte: each run of touching dots becomes one mark, a dot stretched down the run.
void AddDotColumn(Head& h, int32_t x, int32_t y, const uint8_t* bytes, int dots, int32_t pitch) {
  if (x >= h.Sheet.Width) return;
  auto on = [bytes](int i) { return (bytes[i / 8] & (0x80 >> (i % 8))) != 0; };
  int i = 0;
  while (i < dots) {
    if (!on(i)) {
      ++i;
      continue;
    }
    int start = i;
    while (i < dots && on(i)) ++i;
    int32_t top = y + start * pitch;
    if (top >= h.Sheet.Height) return;
    h.Sheet.Marks.push_back(Mark{x, top, pitch, (i - start) * pitch, MarkKind::Dot});
    h.SheetInked = true;
  }
}

int32_t PageBottom(const Head& h) {
  int32_t bottom = h.Sheet.Height - kBottomReserve;
  if (h.PageLength > 0) bottom = std::min(bottom, kTopOfForm + h.PageLength);
  return bottom;
}

// The glyph of a code in the current character table and international set: the italic table
// prints codes 128-255 as slanted copies of 0-127.
uint8_t BuiltinCode(const Head& h, uint8_t code, bool& slant) {
  slant = h.CharTable == 0 && code >= 128;
  if (slant) code = static_cast<uint8_t>(code - 128);
  return code < 128 ? NationalGlyph(h.National, code) : code;
}

void AddGlyph(Head& h, const uint8_t* rows, uint8_t code, int32_t x, int32_t y, int32_t pw,
              int32_t ph, bool slant) {
  if (pw <= 0 || ph <= 0 || x >= h.Sheet.Width || y >= h.Sheet.Height) return;
  bool blank = true;
  for (int r = 0; r < kGlyphRows; ++r) blank = blank && rows[r] == 0;
  if (blank) return;  // a blank prints nothing
  h.Sheet.Marks.push_back(Mark{x, y, pw, ph, MarkKind::Glyph, code, slant});
  h.SheetInked = true;
}

void DrawUserChar(Head& h, const UserChar& u, int32_t x, int32_t y, int32_t widthScale,
                  int32_t heightScale) {
  int32_t pitch = (u.BytesPerColumn == 1 ? kInch / 72 : kInch / 180) * heightScale;
  int32_t top = y + (u.LowerPins ? pitch : 0);
  int32_t step = u.ColumnStep * widthScale;
  int32_t left = x + u.LeftSpace * step;
  for (int c = 0; c < u.Columns; ++c) {
    const uint8_t* column = u.Data.data() + c * u.BytesPerColumn;
    int dots = 8 * u.BytesPerColumn;
    AddDotColumn(h, left + c * step, top, column, dots, pitch);
    if (h.Bold) AddDotColumn(h, left + c * step + step / 2, top, column, dots, pitch);
  }
}

}  // namespace

std::vector<Mark> GlyphRects(const Mark& g, const uint8_t* font8x16) {
  std::vector<Mark> rects;
  if (font8x16 == nullptr) return rects;
  const uint8_t* rows = font8x16 + g.Code * kGlyphRows;
  for (int r = 0; r < kGlyphRows; ++r) {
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
  fresh.Sheet = std::move(h.Sheet);
  fresh.SheetInked = h.SheetInked;
  fresh.X = kLeftOffset;
  fresh.Y = h.Y;
  fresh.UserChars = std::move(h.UserChars);  // the RAM keeps its characters
  fresh.Warned = std::move(h.Warned);
  fresh.UpperControls = h.Opt.Pins == 9;
  h = std::move(fresh);
}

void Warn(Head& h, const std::string& kind) {
  if (h.Warned.insert(kind).second) h.Doc.Warnings.push_back(kind);
}

int32_t CharAdvance(const Head& h) {
  int32_t w;
  if (h.Condensed && h.Pitch == 10) {
    w = kInch * 10 / 171;  // 17.1 characters per inch
  } else if (h.Condensed && h.Pitch == 12) {
    w = kInch / 20;
  } else {
    w = kInch / h.Pitch;
  }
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
    advance = Advance(h, u, user);
  }
  int32_t widthScale = (h.DoubleWidth || h.DoubleWidthLine) ? 2 : 1;
  int32_t heightScale = h.DoubleHeight ? 2 : 1;
  int32_t pw = advance / kGlyphCols;
  int32_t ph = kGlyphRow * heightScale;
  int32_t y = h.Y;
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
      if (h.Opt.Font8x16 == nullptr) continue;
      const uint8_t* rows = h.Opt.Font8x16 + glyph * kGlyphRows;
      AddGlyph(h, rows, glyph, h.X, py, pw, ph, slant);
      if (h.Bold) AddGlyph(h, rows, glyph, h.X + pw / 2, py, pw, ph, slant);
    }
  }
  if (h.Underline) {
    AddRect(h, h.X, h.Y + kUnderlineRow * kGlyphRow * heightScale, advance + h.CharSpace,
            kGlyphRow);
  }
  h.X += advance + h.CharSpace;
}

void PrintImage(Head& h, const uint8_t* data, int columns, int bytesPerColumn, int32_t step,
                int32_t dotPitch, bool nineDots) {
  for (int c = 0; c < columns; ++c) {
    int32_t x = h.X + c * step;
    if (x >= h.RightMargin) break;  // dots beyond the margin are dropped
    AddDotColumn(h, x, h.Y, data + c * bytesPerColumn, nineDots ? 9 : bytesPerColumn * 8,
                 dotPitch);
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
    auto on = [bits](int c) { return (bits[c / 8] & (0x80 >> (c % 8))) != 0; };
    int c = 0;
    while (c < fit) {
      if (!on(c)) {
        ++c;
        continue;
      }
      int start = c;
      while (c < fit && on(c)) ++c;
      AddRect(h, h.X + start * step, h.Y + row * pitch, (c - start) * step, pitch);
    }
  }
  h.X = std::min(h.RightMargin, h.X + columns * step);
}

void CarriageReturn(Head& h) { h.X = h.LeftMargin; }

void LineFeed(Head& h, int32_t distance) {
  CarriageReturn(h);
  h.DoubleWidthLine = false;
  h.Y += distance;
  if (h.Y >= PageBottom(h) || h.Y + kGlyphHeight > h.Sheet.Height - kBottomReserve) FormFeed(h);
}

void ReverseFeed(Head& h, int32_t distance) { h.Y = std::max(kTopOfForm, h.Y - distance); }

void FormFeed(Head& h) {
  h.Doc.Pages.push_back(std::move(h.Sheet));
  h.Sheet = Page{PaperWidth(h.Opt.PaperSize), PaperHeight(h.Opt.PaperSize), {}};
  h.SheetInked = false;
  h.X = h.LeftMargin;
  h.Y = kTopOfForm;
  h.DoubleWidthLine = false;
}

void HorizontalTab(Head& h) {
  int32_t offset = h.X - h.LeftMargin;
  if (h.Tabs.empty()) {
    int32_t every = 8 * CharAdvance(h);
    MoveTo(h, h.LeftMargin + (offset / every + 1) * every);
    return;
  }
  for (int32_t t : h.Tabs) {
    if (t > offset) {
      MoveTo(h, h.LeftMargin + t);
      return;
    }
  }
}

void VerticalTab(Head& h) {
  for (int32_t t : h.VerticalTabs) {
    if (kTopOfForm + t > h.Y) {
      CarriageReturn(h);
      h.Y = kTopOfForm + t;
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
}

int32_t PaperWidth(Paper p) { return p == Paper::A4 ? kInch * 827 / 100 : kInch * 85 / 10; }
int32_t PaperHeight(Paper p) { return p == Paper::A4 ? kInch * 1169 / 100 : kInch * 11; }

}  // namespace escp
