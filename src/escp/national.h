// The international character sets that ESC R selects.
#pragma once

#include <cstdint>

namespace escp {

constexpr int kNationalSets = 13;  // 0 USA ... 12 Latin America

// The built-in glyph a code prints with in set `set` (0 and unknown sets: the code itself).
uint8_t NationalGlyph(int set, uint8_t code);

}  // namespace escp
