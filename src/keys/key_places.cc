// The places of the keys: the Latin caps by scan code and the rows they stand in.
#include "keys/key_places.h"

namespace {

// The Latin key caps by scan code; a blank for keys that have no place.
constexpr char kKeyCapTable[kKeyPlaceScans + 1] =
    "  1234567890-=  QWERTYUIOP[]  ASDFGHJKL;'` #ZXCVBNM,./";
static_assert(sizeof kKeyCapTable == kKeyPlaceScans + 1);

// The first scan code of keyboard rows 1-4 (entry 0 unused).
constexpr int32_t kRowFirstScan[5] = {0, 2, 16, 30, 44};

// The keys that sit apart from their scan code's row.
constexpr int32_t kBackquoteScan = 41;  // left of "1"
constexpr int32_t kHashScan = 43;       // right of "'"

}  // namespace

KeyPlace KeyPosition(int32_t scan) {
  char cap = scan >= 0 && scan < kKeyPlaceScans ? kKeyCapTable[scan] : ' ';
  if (scan == kBackquoteScan) return {cap, 1, 0};
  if (scan == kHashScan) return {cap, 3, 12};
  if (cap == ' ') return {cap, 0, 0};
  int32_t row = 4;
  while (kRowFirstScan[row] > scan) --row;
  return {cap, row, scan - kRowFirstScan[row] + 1};
}
