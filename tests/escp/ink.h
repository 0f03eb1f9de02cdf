// Reading the ink of rendered sheets back: the box a region's marks cover, the glyph box a
// built-in character should cover.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "escp/head.h"
#include "escp/interpreter.h"
#include "platform/rom_glyphs.h"

namespace ink {

struct Box {
  int32_t Left = INT32_MAX, Top = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MIN;
  bool Empty() const { return Left > Right; }
  void Add(int32_t l, int32_t t, int32_t r, int32_t b) {
    Left = std::min(Left, l);
    Top = std::min(Top, t);
    Right = std::max(Right, r);
    Bottom = std::max(Bottom, b);
  }
  bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.Left << "," << b.Top << " - " << b.Right << "," << b.Bottom << "]";
}

// A dot of a page's bitmaps: the top left corner of its cell and the cell's size.
struct Dot {
  int32_t X, Y, W, H;
  escp::Colour Ink;
  auto operator<=>(const Dot&) const = default;
};

inline std::vector<Dot> DotsOf(const escp::Page& p) {
  std::vector<Dot> dots;
  for (const escp::Bitmap& b : p.Images) {
    for (int32_t r = 0; r < b.Rows; ++r) {
      for (int32_t c = 0; c < b.Columns; ++c) {
        if (b.On(c, r))
          dots.push_back(Dot{b.X + c * b.Step, b.Y + r * b.Pitch, b.Step, b.Pitch, b.Ink});
      }
    }
  }
  return dots;
}

// The ink of a page's marks (a glyph's as its pixel runs) and bitmap dots that starts inside
// [x0, x1) x [y0, y1).
inline Box MarksIn(const escp::Page& p, int32_t x0 = INT32_MIN, int32_t y0 = INT32_MIN,
                   int32_t x1 = INT32_MAX, int32_t y1 = INT32_MAX) {
  Box b;
  for (const Dot& d : DotsOf(p)) {
    if (d.X >= x0 && d.X < x1 && d.Y >= y0 && d.Y < y1) b.Add(d.X, d.Y, d.X + d.W, d.Y + d.H);
  }
  for (const escp::Mark& mark : p.Marks) {
    std::vector<escp::Mark> rects{mark};
    if (mark.Kind == escp::MarkKind::Glyph) rects = escp::GlyphRects(mark, RomFont8x16);
    for (const escp::Mark& m : rects) {
      if (m.X >= x0 && m.X < x1 && m.Y >= y0 && m.Y < y1) b.Add(m.X, m.Y, m.X + m.W, m.Y + m.H);
    }
  }
  return b;
}

// The box a built-in glyph covers when printed with its cell at (x, y), pixels pw x ph.
inline Box GlyphBox(uint8_t code, int32_t x, int32_t y, int32_t pw = escp::kInch / 10 / 8,
                    int32_t ph = escp::kGlyphRow) {
  Box b;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (RomFont8x16[code * 16 + r] & (0x80 >> c)) {
        b.Add(x + c * pw, y + r * ph, x + (c + 1) * pw, y + (r + 1) * ph);
      }
    }
  }
  return b;
}

inline escp::Document Render(const std::string& bytes, int pins = 9,
                             escp::Paper paper = escp::Paper::A4) {
  escp::Options o;
  o.Pins = pins;
  o.PaperSize = paper;
  o.Font8x16 = RomFont8x16;
  return escp::Interpret(bytes, o);
}

}  // namespace ink
