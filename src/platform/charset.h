// The editor's own character set: the Unicode character its screen font draws for each byte
// code (data/charset.txt; the README documents it). Files hold these codes byte for byte.
#pragma once

#include <cstdint>

// Code 0 is drawn blank and reads as U+0020; 255 is U+00A0 (no-break space).
extern const char32_t kCharsetUnicode[256];

// The byte code whose glyph is `ch`, or -1 when the character set has none. A space is 32.
int CharsetCode(char32_t ch);
