// The bytes of a printer stream after a command's code, read as far as they go.
#pragma once

#include <cstddef>
#include <cstdint>

namespace escp {

struct Reader {
  const uint8_t* Data;
  size_t Size;
  size_t Pos;
  // The next n bytes in `out`; false (nothing taken) when fewer are left.
  bool Take(size_t n, const uint8_t*& out) {
    if (Size - Pos < n) return false;
    out = Data + Pos;
    Pos += n;
    return true;
  }
};

}  // namespace escp
