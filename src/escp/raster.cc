// Decoding the rows of ESC . raster graphics.
#include "escp/raster.h"

#include <algorithm>

namespace escp {

// Both decoders expand runs into a vector they clear first, but they end differently. DecodeRaster
// stops at a wanted number of bytes and reports a stream that is too short, while DecodePackedRow
// drains its reader and keeps what a cut-off run still yields.
bool DecodeRaster(Reader& r, RasterForm form, size_t total, std::vector<uint8_t>& out) {
  out.clear();
  out.reserve(total);
  const uint8_t* b;
  if (form == RasterForm::Plain) {
    if (!r.Take(total, b)) return false;
    out.assign(b, b + total);
    return true;
  }
  while (out.size() < total) {
    if (!r.Take(1, b)) return false;
    const uint8_t count = b[0];
    size_t room = total - out.size();
    if (count < 128) {
      size_t n = count + 1u;
      // Takes the whole run even when `room` is smaller, so the reader ends up behind it.
      if (!r.Take(n, b)) return false;
      out.insert(out.end(), b, b + std::min(n, room));
    } else {
      if (!r.Take(1, b)) return false;
      out.insert(out.end(), std::min<size_t>(257u - count, room), b[0]);
    }
  }
  return true;
}

void DecodePackedRow(Reader& r, std::vector<uint8_t>& out) {
  out.clear();
  const uint8_t* b;
  while (r.Take(1, b)) {
    const uint8_t count = b[0];
    if (count < 128) {
      // Clamped to what is left, so the Take below cannot fail.
      size_t n = std::min<size_t>(count + 1u, r.Size - r.Pos);
      r.Take(n, b);
      out.insert(out.end(), b, b + n);
    } else if (r.Take(1, b)) {
      // A count of 254 gives 257 - 254 = 3 copies.
      out.insert(out.end(), 257u - count, b[0]);
    }
  }
}

}  // namespace escp
