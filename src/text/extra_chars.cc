// The table of a UTF-8 text's extra characters.
#include "text/extra_chars.h"

#include "platform/charset.h"
#include "platform/pc.h"

ExtraCharsRec TextExtras;

// Single-line box drawing, the blocks and shades, then signs prose seldom uses. Left out: the
// double-line frames and their joins (185-188, 200-206), which boxes, menus and the status box
// draw, the full block (219, the graphics cursor), « » (242, 243), № and the no-break space.
const uint8_t kLendableCodes[] = {
    179, 180, 181, 182, 183, 184, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199,
    207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 176, 177, 178, 220, 221,
    222, 223, 244, 245, 246, 247, 249, 250, 251, 254,
};
const int32_t kLendableCount = static_cast<int32_t>(sizeof kLendableCodes);

namespace {

constexpr char32_t kTableEnd = 0x500;

// The codes of the characters below kTableEnd (-1: none), made once from the character set.
struct LowCodesRec {
  int16_t Code[kTableEnd];
  LowCodesRec() {
    for (char32_t ch = 0; ch < kTableEnd; ++ch) Code[ch] = -1;
    for (int code = 255; code >= 0; --code) {
      const char32_t ch = kCharsetUnicode[code];
      if (ch < kTableEnd) Code[ch] = static_cast<int16_t>(code);
    }
    Code[U' '] = ' ';  // code 0 is drawn blank too, but a blank is 32
  }
};

}  // namespace

int SetCodeOf(char32_t ch) {
  static const LowCodesRec low;
  return ch < kTableEnd ? low.Code[ch] : CharsetCode(ch);
}

namespace {
constexpr uint8_t kDel = 0x7F;
bool IsControl(char32_t ch) { return ch < 0x20 || ch == kDel; }
}  // namespace

void ClearExtraChars() {
  for (int code = 0; code < 256; ++code) {
    if (TextExtras.Char[code] != 0) PcSetCodeChar(static_cast<uint8_t>(code), 0);
  }
  TextExtras = ExtraCharsRec{};
}

int ExtraCodeOf(char32_t ch) {
  for (int32_t k = 0; k < kLendableCount; ++k) {
    const uint8_t code = kLendableCodes[k];
    if (TextExtras.Char[code] == ch && code != TextExtras.Substitute) return code;
  }
  return -1;
}

namespace {

// The first lendable code not lent and not used, or -1.
int FreeCode(const std::bitset<256>& used) {
  for (int32_t k = 0; k < kLendableCount; ++k) {
    const uint8_t code = kLendableCodes[k];
    if (TextExtras.Char[code] == 0 && !used[code]) return code;
  }
  return -1;
}

void Lend(int code, char32_t ch) {
  TextExtras.Char[code] = ch;
  ++TextExtras.Count;
  PcSetCodeChar(static_cast<uint8_t>(code), ch);
}

}  // namespace

int LendCode(char32_t ch, const std::bitset<256>& used) {
  if (int code = ExtraCodeOf(ch); code >= 0) return code;
  int code = FreeCode(used);
  if (code < 0) return TextExtras.Substitute;
  Lend(code, ch);
  return code;
}

void LendCodes(const char32_t* chars, int32_t n, std::bitset<256> used) {
  int32_t free = 0;
  for (int32_t k = 0; k < kLendableCount; ++k) {
    const uint8_t code = kLendableCodes[k];
    if (TextExtras.Char[code] == 0 && !used[code]) ++free;
  }
  int32_t need = 0;
  for (int32_t i = 0; i < n; ++i) need += ExtraCodeOf(chars[i]) < 0 ? 1 : 0;
  const bool short_ = need > free && TextExtras.Substitute < 0;
  int32_t exact = short_ ? free - 1 : free;  // the last free code becomes the substitute
  for (int32_t i = 0; i < n && exact > 0; ++i) {
    if (ExtraCodeOf(chars[i]) >= 0) continue;
    Lend(FreeCode(used), chars[i]);
    --exact;
  }
  if (short_ && free > 0) {
    const int code = FreeCode(used);
    Lend(code, kSubstituteChar);
    TextExtras.Substitute = code;
  }
}

char32_t Utf8CharOfCode(uint8_t code) {
  if (TextExtras.Char[code] != 0) return TextExtras.Char[code];
  if (IsControl(code)) return code;
  return kCharsetUnicode[code];
}

int Utf8CodeOfChar(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);  // ASCII, the control characters among it
  int code = SetCodeOf(ch);
  // The character set's glyphs at the control codes are extra characters in a UTF-8 text.
  if (code >= 0 && !IsControl(static_cast<char32_t>(code)) && TextExtras.Char[code] == 0) return code;
  code = ExtraCodeOf(ch);
  if (code >= 0) return code;
  return TextExtras.Substitute;
}

char32_t ShownCharOfCode(uint8_t code) {
  return TextExtras.Char[code] != 0 ? TextExtras.Char[code] : kCharsetUnicode[code];
}

bool IsExtraLatinLetter(uint8_t code) {
  const char32_t ch = TextExtras.Char[code];
  // Latin-1's letters (not its multiplication and division signs), Latin Extended-A and -B, and
  // the Latin Extended Additional block.
  return (ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7) || (ch >= 0x1E00 && ch <= 0x1EFF);
}

bool IsExtraCyrillicLetter(uint8_t code) {
  const char32_t ch = TextExtras.Char[code];
  // The Cyrillic block and its supplement, less the signs and marks among them.
  return ch >= 0x400 && ch <= 0x52F && !(ch >= 0x482 && ch <= 0x489);
}
