// The key after a prefix (^K, ^Q, ^O) or after ^P.
#pragma once

#include <cstdint>

constexpr uint8_t kNoSecondKey = 255;  // Ctrl-U, or a key that stands for nothing here

// ReadPrefixKey, except that an extended key the keyboard left as a pair (character 0 and its
// scan code) is taken whole and yields kNoSecondKey: its scan code must not go on to be typed.
uint8_t ReadSecondKey();
