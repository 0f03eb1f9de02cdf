// Dictionary encodings: UTF-8 and the single-byte sets Russian and English dictionaries use.
#include "spell/dictionary_encoding.h"

#include <array>
#include <cstdint>

#include "platform/charset.h"
#include "platform/utf8.h"
#include "text/extra_chars.h"

namespace {

using UpperHalf = std::array<char32_t, 128>;

// Fills `half` from byte `first` on with consecutive characters from `ch`.
void Run(UpperHalf& half, int first, int count, char32_t ch) {
  // `half` holds bytes 128 to 255 only, hence the shift by 128; first must be at least 128 and
  // first + count at most 256.
  for (int i = 0; i < count; ++i) half[first - 128 + i] = ch + static_cast<char32_t>(i);
}

UpperHalf Latin1() {
  // Entries left at zero mean that the byte has no character; DecodeFromDictionary refuses such
  // bytes. Latin1 itself fills all 128.
  UpperHalf h{};
  Run(h, 128, 128, 0x80);
  return h;
}

UpperHalf Latin9() {
  // Latin-9 differs from Latin-1 in just these eight places, so the rest is taken over.
  UpperHalf h = Latin1();
  const std::pair<int, char32_t> changed[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161},
                                              {0xB4, 0x017D}, {0xB8, 0x017E}, {0xBC, 0x0152},
                                              {0xBD, 0x0153}, {0xBE, 0x0178}};
  for (auto [byte, ch] : changed) h[byte - 128] = ch;
  return h;
}

UpperHalf Cp1251() {
  UpperHalf h{};
  // Sixty-four letters in Unicode order: 0xC0 gives U+0410 and 0xFF gives U+044F. Ё and ё lie
  // outside that run in Unicode and are set one by one.
  Run(h, 0xC0, 64, 0x0410);  // А..я
  h[0xA8 - 128] = 0x0401;    // Ё
  h[0xB8 - 128] = 0x0451;    // ё
  h[0xA0 - 128] = 0x00A0;
  h[0x92 - 128] = 0x2019;  // right single quotation mark
  h[0x96 - 128] = 0x2013;
  h[0x97 - 128] = 0x2014;
  return h;
}

UpperHalf Iso8859_5() {
  UpperHalf h{};
  // The same run of letters as in Cp1251, placed at 0xB0 to 0xEF.
  Run(h, 0xB0, 64, 0x0410);
  h[0xA1 - 128] = 0x0401;
  h[0xF1 - 128] = 0x0451;
  h[0xA0 - 128] = 0x00A0;
  return h;
}

UpperHalf Koi8r() {
  UpperHalf h{};
  // KOI8-R does not keep alphabetical order, so Run cannot fill it. The position in the string is
  // the offset of the byte: small а, at index 1, is 0xC1 and capital А is 0xE1.
  const char32_t small[] = U"юабцдефгхийклмнопярстужвьызшэщчъ";
  const char32_t capital[] = U"ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ";
  for (int i = 0; i < 32; ++i) {
    h[0xC0 - 128 + i] = small[i];
    h[0xE0 - 128 + i] = capital[i];
  }
  h[0xA3 - 128] = 0x0451;
  h[0xB3 - 128] = 0x0401;
  h[0x9A - 128] = 0x00A0;
  return h;
}

const UpperHalf kLatin1 = Latin1();
const UpperHalf kLatin9 = Latin9();
const UpperHalf kCp1251 = Cp1251();
const UpperHalf kIso8859_5 = Iso8859_5();
const UpperHalf kKoi8r = Koi8r();

// A null table marks UTF-8, which the coding functions handle apart. Several spellings of a name
// share one table, and the pointers stay valid because the tables are static.
const DictionaryEncodingRec kEncodings[] = {
    {"UTF-8", nullptr},
    {"ISO8859-1", kLatin1.data()},
    {"ISO-8859-1", kLatin1.data()},
    {"ISO8859-15", kLatin9.data()},
    {"ISO-8859-15", kLatin9.data()},
    {"KOI8-R", kKoi8r.data()},
    {"microsoft-cp1251", kCp1251.data()},
    {"CP1251", kCp1251.data()},
    {"windows-1251", kCp1251.data()},
    {"ISO8859-5", kIso8859_5.data()},
    {"ISO-8859-5", kIso8859_5.data()},
};

// Folds ASCII letters only, independent of the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  // Both names must end together, so "ISO8859-1" does not match "ISO8859-15".
  return i == a.size() && b[i] == 0;
}

// A character of the editor's set, without code 0 (read as a blank) and the control shapes, or
// one the text has lent a code to.
bool EditorCode(char32_t ch, char& code) {
  int c = CharsetCode(ch);
  if (c >= 0 && IsExtraCode(static_cast<uint8_t>(c))) c = -1;  // that code stands for another
  // Reached with -1 for a character without a usable code and with 0 to 31 for the control shapes;
  // a lent code is the second chance for both.
  if (c < 32) c = ExtraCodeOf(ch);
  if (c < 32) return false;
  code = static_cast<char>(c);
  return true;
}

}  // namespace

// An empty name counts as ISO8859-1, and an unknown one gives null. The result points into the
// static table, so the caller does not free it.
const DictionaryEncodingRec* FindDictionaryEncoding(const std::string& setName) {
  const std::string name = setName.empty() ? std::string("ISO8859-1") : setName;
  for (const DictionaryEncodingRec& e : kEncodings) {
    if (SameName(name, e.Name)) return &e;
  }
  return nullptr;
}

// On false, `bytes` still holds the characters encoded before the one the set lacks, so the result
// must be checked before using it.
bool EncodeForDictionary(const DictionaryEncodingRec& enc, const std::string& word,
                         std::string& bytes) {
  bytes.clear();
  for (char c : word) {
    const char32_t ch = ShownCharOfCode(static_cast<uint8_t>(c));
    if (enc.Upper == nullptr) {
      AppendUtf8(bytes, ch);
      continue;
    }
    if (ch < 0x80) {
      bytes.push_back(static_cast<char>(ch));
      continue;
    }
    int found = -1;
    // The table is searched backwards, from character to byte: in CP1251 U+0410 is found at index
    // 64 and becomes byte 192. Empty entries cannot match, since ch is at least 0x80 here.
    for (int i = 0; i < 128 && found < 0; ++i) {
      if (enc.Upper[i] == ch) found = i;
    }
    if (found < 0) return false;
    bytes.push_back(static_cast<char>(128 + found));
  }
  return true;
}

bool DecodeFromDictionary(const DictionaryEncodingRec& enc, const std::string& bytes,
                          std::string& word) {
  if (enc.Upper == nullptr) return EditorFromUtf8(bytes, word);
  word.clear();
  for (char b : bytes) {
    const auto byte = static_cast<uint8_t>(b);
    const char32_t ch = byte < 128 ? byte : enc.Upper[byte - 128];
    char code = 0;
    // Zero covers both a zero byte and a byte the set leaves undefined. One character the editor
    // cannot hold refuses the whole word, with `word` left partly filled.
    if (ch == 0 || !EditorCode(ch, code)) return false;
    word.push_back(code);
  }
  return true;
}

bool EditorFromUtf8(const std::string& utf8, std::string& word) {
  word.clear();
  for (size_t i = 0; i < utf8.size();) {
    const Utf8StepRec step = Utf8Decode(utf8, i);
    char code = 0;
    // Malformed UTF-8 and characters without an editor code end the decoding alike; the position
    // moves on by the bytes used only after a whole character.
    if (step.Status != Utf8Status::Char || !EditorCode(step.Char, code)) return false;
    word.push_back(code);
    i += static_cast<size_t>(step.Used);
  }
  return true;
}

// Has no failure result, unlike the way back: each code is written as the character it is shown
// as, lent codes included.
std::string EditorToUtf8(const std::string& word) {
  std::string out;
  for (char c : word) AppendUtf8(out, ShownCharOfCode(static_cast<uint8_t>(c)));
  return out;
}
