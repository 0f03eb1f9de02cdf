// The inked pixels of a rendered PNG page, read back with cairo.
#pragma once

#include <cairo.h>

#include <cstdlib>

#include <string>

#include "ink.h"

namespace ink {

struct Png {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Dark;  // one byte a pixel: 1 where the ink is darker than mid grey
  bool Ok = false;
};

inline Png ReadPng(const std::string& path) {
  Png p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    p.Width = cairo_image_surface_get_width(s);
    p.Height = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    p.Dark.resize(static_cast<size_t>(p.Width) * p.Height);
    for (int y = 0; y < p.Height; ++y) {
      for (int x = 0; x < p.Width; ++x) {
        uint32_t px = *reinterpret_cast<const uint32_t*>(d + y * stride + x * 4);
        p.Dark[static_cast<size_t>(y) * p.Width + x] = (px & 0xFF) < 128;
      }
    }
    p.Ok = true;
  }
  cairo_surface_destroy(s);
  return p;
}

// The box of dark pixels inside [x0, x1) x [y0, y1), in pixels.
inline Box DarkIn(const Png& p, int x0, int y0, int x1, int y1) {
  Box b;
  for (int y = std::max(0, y0); y < std::min(p.Height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(p.Width, x1); ++x) {
      if (p.Dark[static_cast<size_t>(y) * p.Width + x]) b.Add(x, y, x + 1, y + 1);
    }
  }
  return b;
}

// A box in units, in pixels of `dpi` (rounded outwards by at most one pixel on each side).
inline Box ToPixels(const Box& u, int dpi) {
  auto px = [dpi](int32_t v) {
    return static_cast<int32_t>(static_cast<int64_t>(v) * dpi / escp::kInch);
  };
  return Box{px(u.Left), px(u.Top), px(u.Right), px(u.Bottom)};
}

// Whether two pixel boxes agree within `slack` pixels on every side.
inline bool Near(const Box& a, const Box& b, int slack = 1) {
  return std::abs(a.Left - b.Left) <= slack && std::abs(a.Top - b.Top) <= slack &&
         std::abs(a.Right - b.Right) <= slack && std::abs(a.Bottom - b.Bottom) <= slack;
}

}  // namespace ink
