// The glyphs of the video BIOS's own character sets: one byte per pixel row from the top, most
// significant bit = leftmost pixel, code page 437 shapes. Generated from data/glyphs/rom-*.txt.
#pragma once

#include <cstdint>

extern const uint8_t RomFont8x8[128 * 8];     // graphics modes, codes 0-127
extern const uint8_t RomFont8x14[256 * 14];   // EGA text mode
extern const uint8_t RomFont8x16[256 * 16];   // VGA text mode
