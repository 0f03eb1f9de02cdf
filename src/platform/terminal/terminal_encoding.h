// The terminal's own character set, where it is not UTF-8: a KOI8-R or CP1251 xterm, a Linux
// console set to CP866, `luit -encoding KOI8-R`.
//
// The screen is drawn in Unicode characters and keys are decoded to Unicode characters; for a
// terminal whose locale names another character set, those characters pass through this table
// on the way out and in. The table is built once at start through iconv (only here); from then
// on the conversions are pure lookups. A character the set lacks is shown as "?"; bytes that
// make no character of the set are dropped on the way in. Without a table (nullptr, the C and
// POSIX locales and every UTF-8 one) the terminal gets UTF-8, as always.
//
// Only ASCII-compatible sets are taken (every legacy set a locale may name is): ASCII passes
// through both ways unchanged.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

struct TerminalEncoding {
  std::string Name;                      // the character set's name, as iconv knows it
  std::map<char32_t, std::string> Bytes;  // a character above ASCII -> its bytes in the set
  std::map<std::string, char32_t> Chars;  // the same pairs the other way round
  size_t Longest = 1;                     // the most bytes one character takes
};

constexpr char kMissingGlyph = '?';  // what the terminal shows for a character its set lacks

// The character set the locale's environment (LC_ALL, LC_CTYPE, LANG) names for this process,
// as nl_langinfo(CODESET) gives it; where the locale is not installed, the part of its name
// after the dot ("ru_RU.KOI8-R" gives "KOI8-R"). "" when nothing is named.
std::string LocaleCodeset();

// A character set the terminal needs a table for: named, and neither UTF-8 nor plain ASCII.
bool CodesetNeedsTable(const std::string& codeset);

// Fills `e` for `codeset` through iconv; false when iconv does not know it, or it is not
// ASCII-compatible (the terminal then gets UTF-8).
bool BuildTerminalEncoding(const std::string& codeset, TerminalEncoding& e);

// Appends character c as the terminal's set has it ("?" where it lacks it); nullptr: UTF-8.
void AppendTerminalChar(std::string& out, const TerminalEncoding* e, char32_t c);

// One character of the terminal's set from buf[i] on (buf[i] is 80h or above).
enum class CharStep {
  Character,   // c holds it, `used` bytes taken
  Dropped,     // buf[i] starts no character of the set: skip `used` (one) byte
  Incomplete,  // the bytes so far may start one: wait for the rest
};
CharStep DecodeTerminalChar(const TerminalEncoding& e, std::string_view buf, size_t i,
                            char32_t& c, size_t& used);
