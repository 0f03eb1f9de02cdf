// The characters the screen shows for the byte codes: the character set's own, except the
// codes a text has lent to characters of its own.
#include <cstring>

#include "platform/charset.h"
#include "platform/pc.h"

namespace {

// The live table: starts as the character set, and changes only through PcSetCodeChar.
struct ScreenCharsetRec {
  char32_t Chars[256];
  uint32_t Stamp = 0;  // counts the changes, so a host knows when to draw everything again
  bool Ready = false;
};

ScreenCharsetRec& Live() {
  static ScreenCharsetRec live;
  if (!live.Ready) {
    std::memcpy(live.Chars, kCharsetUnicode, sizeof live.Chars);
    live.Ready = true;
  }
  return live;
}

}  // namespace

void PcSetCodeChar(uint8_t code, char32_t ch) {
  ScreenCharsetRec& live = Live();
  const char32_t want = ch == 0 ? kCharsetUnicode[code] : ch;
  if (live.Chars[code] == want) return;
  live.Chars[code] = want;
  ++live.Stamp;
}

void PcResetCodeChars() {
  for (int code = 0; code < 256; ++code) PcSetCodeChar(static_cast<uint8_t>(code), 0);
}

const char32_t* PcScreenCharset() { return Live().Chars; }

namespace {
int (*CodeLender)(char32_t) = nullptr;  // the program's: a code for a pasted character, or -1
}  // namespace

void PcSetCodeLender(int (*lend)(char32_t)) { CodeLender = lend; }

int PcLendCode(char32_t ch) { return CodeLender != nullptr ? CodeLender(ch) : -1; }

uint32_t PcScreenCharsetStamp() { return Live().Stamp; }
