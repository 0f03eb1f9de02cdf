// The international character sets of ESC R: twelve ASCII codes print other characters,
// drawn with the code page 437 glyph of each (or the nearest shape where it has none).
#include "escp/national.h"

#include <cstddef>

namespace escp {

namespace {

// The codes a set replaces, in the order of the table's columns.
constexpr uint8_t kReplaced[12] = {'#', '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'};

constexpr uint8_t kOslash = 237;  // code page 437 has no Ø or ø: its empty-set sign is closest
constexpr uint8_t kCurrency = 15;  // nor ¤: the sun sign
constexpr uint8_t kDiaeresis = '"';

// Per set, the code page 437 code printed in place of each replaced code.
constexpr uint8_t kSets[][12] = {
    {'#', '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'},        // 0 USA
    {'#', '$', 133, 248, 135, 21, '^', '`', 130, 151, 138, kDiaeresis},   // 1 France
    {'#', '$', 21, 142, 153, 154, '^', '`', 132, 148, 129, 225},          // 2 Germany
    {156, '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'},        // 3 United Kingdom
    {'#', '$', '@', 146, kOslash, 143, '^', '`', 145, kOslash, 134, '~'},  // 4 Denmark I
    {'#', kCurrency, 144, 142, 153, 143, 154, 130, 132, 148, 134, 129},   // 5 Sweden
    {'#', '$', '@', 248, '\\', 130, '^', 151, 133, 149, 138, 141},        // 6 Italy
    {158, '$', '@', 173, 165, 168, '^', '`', kDiaeresis, 164, '}', '~'},  // 7 Spain I
    {'#', '$', '@', '[', 157, ']', '^', '`', '{', '|', '}', '~'},         // 8 Japan
    {'#', kCurrency, 144, 146, kOslash, 143, 154, 130, 145, kOslash, 134, 129},  // 9 Norway
    {'#', '$', 144, 146, kOslash, 143, 154, 130, 145, kOslash, 134, 129},  // 10 Denmark II
    {'#', '$', 160, 173, 165, 168, 130, '`', 161, 164, 162, 163},         // 11 Spain II
    {'#', '$', 160, 173, 165, 168, 130, 129, 161, 164, 162, 163},         // 12 Latin America
};

}  // namespace

uint8_t NationalGlyph(int set, uint8_t code) {
  if (set <= 0 || set >= static_cast<int>(sizeof kSets / sizeof kSets[0])) return code;
  for (size_t i = 0; i < sizeof kReplaced; ++i) {
    if (kReplaced[i] == code) return kSets[set][i];
  }
  return code;
}

}  // namespace escp
