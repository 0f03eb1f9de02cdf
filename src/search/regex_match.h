// Regular expressions in find and replace (the option R), through PCRE2.
//
// The pattern is typed in the editor's own character codes and is matched against the line's
// codes as they stand, one byte a character, so that nothing is converted per line. PCRE2 sees
// the codes through character tables made from the editor's character set: the Russian letters
// are letters (for \w, \b, [[:alpha:]], [[:upper:]], [[:lower:]]), each small letter's capital is
// its other case (for U), and a range whose ends are Russian letters (such as [а-я]) is put to
// PCRE2 as the codes of the letters between them, never the box-drawing codes that lie between
// the two runs of small letters. A match lies within one line's text: ^ is its first column,
// $ the end of its last character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/line.h"

// PCRE2's limits on one match attempt: a pattern that would run away (nested repetition on a
// long line) is stopped by them instead of hanging.
constexpr uint32_t kRegexMatchLimit = 5000000;
constexpr uint32_t kRegexDepthLimit = 250000;
constexpr uint32_t kRegexHeapLimitKiB = 65536;
constexpr size_t kRegexJitStackMax = 4u << 20;
constexpr int kRegexGroups = 10;  // \0 .. \9 in a replacement

// The pattern as PCRE2 is given it, and for each of its bytes the position (0-based) of the typed
// character it came from, so that an error points at what the user typed.
struct RegexSourceRec {
  std::string Pattern;
  std::vector<int32_t> Origin;
};
RegexSourceRec TranslatePattern(const std::string& typed);

// PCRE2 character tables for the editor's codes. `extras` (nullptr: none) gives for each code the
// Unicode character a text lends it (0 for the character set's own): such a code is classed as
// that character (a letter, a digit, a blank; its other case when the text lends a code to that
// too). Empty when PCRE2's own tables are not laid out as expected (then PCRE2's are used).
std::vector<uint8_t> MakeRegexTables(const char32_t* extras);

// Compiles `pattern` for the searches that follow (with U ignoring case, the text's extra
// characters as in MakeRegexTables); false when it does not compile, with where and why in
// `error` ("7: missing )", 7 being the typed position), at most `room` characters long.
bool CompileRegex(const std::string& pattern, bool ignoreCase, std::string& error,
                  size_t room = 80, const char32_t* extras = nullptr);

// The first match at col or after (forward), or the last one starting at col or before; its
// column (0: none) and length. With WholeWords a match must stand between separators. A match
// stopped by the limits sets Search.RegexRanAway (search.h) and yields 0.
int32_t RegexNextInLine(const LineRec* line, int32_t col, int32_t& len);
int32_t RegexPrevInLine(const LineRec* line, int32_t col, int32_t& len);

// The replacement of the last match found in `line`: `replacement` with \0 .. \9 and $0 .. $9
// standing for the match and its groups, \\ for a backslash.
std::string ExpandReplacement(const LineRec* line, const std::string& replacement);
