// Where the keys of a US-layout PC keyboard stand, by scan code: the Latin cap, the keyboard row
// and the place in the row, as the keyboard chart draws them and the layout reads letters back.
#pragma once

#include <cstdint>

constexpr int32_t kKeyPlaceScans = 54;  // scan codes 0..53 may have a place

// Where a key stands: its cap, its keyboard row (0 = not shown) and its position in the row.
struct KeyPlace {
  char Cap;
  int32_t Row;
  int32_t Position;
};

KeyPlace KeyPosition(int32_t scan);
