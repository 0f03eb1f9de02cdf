// The nine line markers.
#pragma once

#include <cstdint>

#include "text/line.h"

constexpr int kMarkerCount = 9;

// A marker remembers the line and the line's serial: a line freed and its address reused by a
// new line is not taken for the marked one.
struct MarkerRec {
  LineRec* Line;  // nullptr when not set
  uint32_t Serial;
};

extern MarkerRec MarkerTable[kMarkerCount + 1];  // entries 1..9; entry 0 unused
