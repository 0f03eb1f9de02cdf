// ESC/P2 raster graphics (ESC .): the rows of dots a command carries, decoded from the forms
// drivers send them in. Pure functions of the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "escp/reader.h"

namespace escp {

enum class RasterForm : uint8_t {
  Plain = 0,       // the rows' bytes as they are
  RunLength = 1,   // TIFF PackBits: a count byte n < 128 takes the n + 1 bytes after it as
                   // they are, n >= 128 repeats the one byte after it 257 - n times
};

// Reads `total` bytes of rows in `form` into `out`; false when the stream ends first (`out`
// then holds what came). A run that reaches past `total` is cut there, as printers do.
bool DecodeRaster(Reader& r, RasterForm form, size_t total, std::vector<uint8_t>& out);

// A TIFF-mode row: the PackBits runs of all of `r`, however many bytes they give.
void DecodePackedRow(Reader& r, std::vector<uint8_t>& out);

}  // namespace escp
