// Scan codes of a US-layout PC keyboard, and the key that types each ASCII character.
#pragma once

#include <cstdint>

// Extended keys (character byte 0).
constexpr uint8_t kScanF1 = 0x3B, kScanF2 = 0x3C, kScanF3 = 0x3D, kScanF4 = 0x3E, kScanF5 = 0x3F,
                  kScanF6 = 0x40, kScanF7 = 0x41, kScanF8 = 0x42, kScanF9 = 0x43, kScanF10 = 0x44;
constexpr uint8_t kScanHome = 0x47, kScanUp = 0x48, kScanPgUp = 0x49, kScanLeft = 0x4B,
                  kScanRight = 0x4D, kScanEnd = 0x4F, kScanDown = 0x50, kScanPgDn = 0x51,
                  kScanIns = 0x52, kScanDel = 0x53;
constexpr uint8_t kScanCtrlLeft = 0x73, kScanCtrlRight = 0x74, kScanAltDown = 0xA0;
constexpr uint8_t kScanAlt1 = 0x78, kScanAlt9 = 0x80;  // Alt with the digits of the top row
// Keys with a character.
constexpr uint8_t kScanEsc = 0x01, kScanBackspace = 0x0E, kScanTab = 0x0F, kScanEnter = 0x1C,
                  kScanSpace = 0x39;

struct UsKey {
  uint8_t Scan;  // 0: no key of the US keyboard types this character
  bool Shift;    // typed with Shift
};

// The key of a US keyboard that types ASCII character ch (32-126), or the Ctrl key combination
// that gives control code ch (1-31: Ctrl with the letter's key; 8, 9, 13, 27 their own keys).
constexpr UsKey UsKeyFor(uint8_t ch) {
  // Scan codes of the main block, unshifted and shifted characters in the same order.
  constexpr const char* kRows[] = {
      "1234567890-=", "!@#$%^&*()_+",  // scan 02h-0Dh
      "qwertyuiop[]", "QWERTYUIOP{}",  // scan 10h-1Bh
      "asdfghjkl;'`", "ASDFGHJKL:\"~",  // scan 1Eh-29h
      "\\zxcvbnm,./", "|ZXCVBNM<>?",   // scan 2Bh-35h
  };
  constexpr uint8_t kFirst[] = {0x02, 0x10, 0x1E, 0x2B};
  if (ch == ' ') return {kScanSpace, false};
  if (ch == 8) return {kScanBackspace, false};
  if (ch == 9) return {kScanTab, false};
  if (ch == 13) return {kScanEnter, false};
  if (ch == 27) return {kScanEsc, false};
  if (ch >= 1 && ch <= 26) return UsKeyFor(static_cast<uint8_t>('a' + ch - 1));
  for (int r = 0; r < 4; ++r) {
    for (int shift = 0; shift < 2; ++shift) {
      const char* s = kRows[r * 2 + shift];
      for (int i = 0; s[i] != 0; ++i) {
        if (static_cast<uint8_t>(s[i]) == ch) return {static_cast<uint8_t>(kFirst[r] + i), shift == 1};
      }
    }
  }
  return {0, false};
}
