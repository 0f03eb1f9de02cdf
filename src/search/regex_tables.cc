// PCRE2's character tables for the editor's codes.
//
// PCRE2 makes its tables from the C library's classes (pcre2_maketables): a lower-case table, a
// case-flipping table, ten class bitmaps (space, xdigit, digit, upper, lower, word, graph, print,
// punct, cntrl) and a type byte for each code. The ASCII half is taken from it as PCRE2 made
// it; each code from 128 on is given the entries of an ASCII character of its own kind (a
// capital those of 'A', a small letter those of 'a', the no-break space those of the blank,
// every other symbol those of '#'), with its own case partner. Where the parts lie and which bit
// means what is read off the ASCII entries themselves, and checked.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <string>

#include "platform/utf8.h"
#include "search/regex_match.h"
#include "ui/dialogs.h"

namespace {

constexpr size_t kCaseTable = 0;     // lower case of each code
constexpr size_t kFlipTable = 256;   // the other case of each code
constexpr size_t kClassMaps = 512;   // ten bitmaps of 32 bytes
constexpr int kClassMapCount = 10;
constexpr size_t kTypeTable = kClassMaps + kClassMapCount * 32;  // a type byte for each code
constexpr size_t kTablesLength = kTypeTable + 256;
constexpr size_t kDigitMap = kClassMaps + 2 * 32;  // the third bitmap holds the digits
constexpr uint8_t kNoBreakSpace = 255;

bool InMap(const uint8_t* t, int map, int c) {
  return (t[kClassMaps + static_cast<size_t>(map) * 32 + static_cast<size_t>(c) / 8] >> (c % 8)) & 1;
}

void SetInMap(uint8_t* t, int map, int c, bool on) {
  uint8_t& b = t[kClassMaps + static_cast<size_t>(map) * 32 + static_cast<size_t>(c) / 8];
  const uint8_t bit = static_cast<uint8_t>(1u << (c % 8));
  b = on ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit);
}

// Code c takes the classes and type of the ASCII character `like`, and `other` as its other case.
void Like(uint8_t* t, int c, int like, int lower, int other) {
  for (int m = 0; m < kClassMapCount; ++m) SetInMap(t, m, c, InMap(t, m, like));
  t[kTypeTable + static_cast<size_t>(c)] = t[kTypeTable + static_cast<size_t>(like)];
  t[kCaseTable + static_cast<size_t>(c)] = static_cast<uint8_t>(lower);
  t[kFlipTable + static_cast<size_t>(c)] = static_cast<uint8_t>(other);
}

// The layout PCRE2's own tables must have for the entries above to mean what they say.
bool LaidOutAsExpected(const uint8_t* t) {
  return t[kCaseTable + 'A'] == 'a' && t[kCaseTable + 'a'] == 'a' && t[kFlipTable + 'a'] == 'A' &&
         t[kFlipTable + 'A'] == 'a' && t[kDigitMap + 6] == 0xFF && t[kDigitMap + 7] == 0x03 &&
         t[kTypeTable + '0'] != 0 && t[kTypeTable + '#'] == 0 &&
         t[kTypeTable + 'A'] != t[kTypeTable + '0'] && InMap(t, 5, '_') && !InMap(t, 5, '#');
}

// Whether the Unicode character ch is in the PCRE2 Unicode class `cls` (\p{Lu} and the like).
bool InUnicodeClass(const char* cls, char32_t ch) {
  int err = 0;
  PCRE2_SIZE off = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(cls), PCRE2_ZERO_TERMINATED,
                                   PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS, &err, &off, nullptr);
  if (code == nullptr) return false;
  std::string subject;
  AppendUtf8(subject, ch);
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                             0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, md, nullptr);
  pcre2_match_data_free(md);
  pcre2_code_free(code);
  return rc > 0;
}

// A code lent to the character ch: classed as that character.
void ClassExtra(uint8_t* t, int c, char32_t ch, const char32_t* extras) {
  const bool upper = InUnicodeClass("\\p{Lu}", ch);
  const bool lower = InUnicodeClass("\\p{Ll}", ch);
  const bool letter = upper || lower || InUnicodeClass("\\p{L}", ch);
  const bool digit = InUnicodeClass("\\p{N}", ch);
  const bool blank = InUnicodeClass("\\p{Zs}", ch);
  // Its other case, when the text has lent that a code too.
  int other = c;
  if (letter) {
    const std::string cls = "\\x{" + [ch] {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(ch));
      return std::string(hex);
    }() + "}";
    for (int d = 0; d < 256; ++d) {
      if (d != c && extras[d] != 0 && extras[d] != ch && InUnicodeClass(cls.c_str(), extras[d])) {
        other = d;
        break;
      }
    }
  }
  const int like = upper ? 'A' : letter ? 'a' : digit ? '0' : blank ? ' ' : '#';
  Like(t, c, like, upper && other != c ? other : c, other);
  if (digit && !letter) SetInMap(t, 2, c, false);  // \d stays 0-9; the code is a word character
}

}  // namespace

std::vector<uint8_t> MakeRegexTables(const char32_t* extras) {
  const uint8_t* base = pcre2_maketables(nullptr);
  if (base == nullptr) return {};
  std::vector<uint8_t> t(base, base + kTablesLength);
  pcre2_maketables_free(nullptr, base);
  if (!LaidOutAsExpected(t.data())) return {};
  for (int c = 128; c < 256; ++c) {
    const auto code = static_cast<uint8_t>(c);
    if (UpCaseChar(code) != code) {
      Like(t.data(), c, 'a', c, UpCaseChar(code));  // a small Russian letter
    } else if (DownCaseChar(code) != code) {
      Like(t.data(), c, 'A', DownCaseChar(code), DownCaseChar(code));  // a capital
    } else if (code == kNoBreakSpace) {
      Like(t.data(), c, ' ', c, c);
    } else {
      Like(t.data(), c, '#', c, c);
    }
  }
  if (extras != nullptr) {
    for (int c = 0; c < 256; ++c) {
      if (extras[c] != 0) ClassExtra(t.data(), c, extras[c], extras);
    }
  }
  return t;
}
