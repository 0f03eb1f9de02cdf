// Regular expressions (the option R): the pattern as PCRE2 is given it, the character tables, the
// matcher on lines of the editor's codes (classes and ranges over Russian and Latin, U, W, B,
// anchors, empty matches), groups in replacements, bad patterns and a runaway pattern stopped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "edit/fixture.h"
#include "platform/charset.h"
#include "search/regex_match.h"
#include "search/search.h"

namespace edit_test {
namespace {

// A UTF-8 literal in the editor's codes (every character must be in its set).
std::string Ed(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    char32_t ch = b;
    int more = 0;
    if (b >= 0xF0) {
      ch = b & 0x07, more = 3;
    } else if (b >= 0xE0) {
      ch = b & 0x0F, more = 2;
    } else if (b >= 0xC0) {
      ch = b & 0x1F, more = 1;
    }
    ++i;
    for (int k = 0; k < more; ++k, ++i) ch = (ch << 6) | (static_cast<uint8_t>(utf8[i]) & 0x3F);
    const int code = CharsetCode(ch);
    EXPECT_GE(code, 0) << "U+" << std::hex << static_cast<uint32_t>(ch) << " is not in the set";
    out += static_cast<char>(code);
  }
  return out;
}

TEST(RegexPattern, RussianRangesBecomeTheLettersBetweenTheirEnds) {
  // а-я: 161-175 and 224-241 (ё at 167 among them), never the box drawing 176-223.
  EXPECT_EQ(TranslatePattern(Ed("[а-я]")).Pattern, "[\\x{A1}-\\x{AF}\\x{E0}-\\x{F1}]");
  EXPECT_EQ(TranslatePattern(Ed("[А-Я]")).Pattern, "[\\x{80}-\\x{A0}]");
  EXPECT_EQ(TranslatePattern(Ed("[^а-еa-z]")).Pattern, "[^\\x{A1}-\\x{A6}a-z]");
  EXPECT_EQ(TranslatePattern(Ed("x[а-я]+\\[а-я]")).Pattern,
            "x[\\x{A1}-\\x{AF}\\x{E0}-\\x{F1}]+\\[" + Ed("а-я]"));  // an escaped bracket
  EXPECT_EQ(TranslatePattern(Ed("[[:alpha:]я-а]")).Pattern, Ed("[[:alpha:]я-а]"));  // reversed
  EXPECT_EQ(TranslatePattern("\\Q[\xa1-\xf1]\\E").Pattern, "\\Q[\xa1-\xf1]\\E");
  // Positions point at what was typed.
  const RegexSourceRec r = TranslatePattern(Ed("[а-я]("));
  EXPECT_EQ(r.Origin.back(), 5);
  EXPECT_EQ(r.Origin.size(), r.Pattern.size());
}

TEST(RegexTables, RussianLettersAreLettersWithTheirOtherCase) {
  const std::vector<uint8_t> t = MakeRegexTables(nullptr);
  ASSERT_FALSE(t.empty()) << "PCRE2's tables are not laid out as expected";
  const auto a = static_cast<uint8_t>(Ed("а")[0]);
  const auto A = static_cast<uint8_t>(Ed("А")[0]);
  const auto ya = static_cast<uint8_t>(Ed("я")[0]);
  const auto YA = static_cast<uint8_t>(Ed("Я")[0]);
  EXPECT_EQ(t[a], a);  // lower case
  EXPECT_EQ(t[A], a);
  EXPECT_EQ(t[256 + ya], YA);  // the other case
  EXPECT_EQ(t[256 + YA], ya);
  EXPECT_EQ(t[832 + a], t[832 + 'a']);  // the type of a small letter
  EXPECT_EQ(t[832 + YA], t[832 + 'A']);
  EXPECT_EQ(t[832 + 0xB0], t[832 + '#']);  // a shade is a symbol
}

// Codes a UTF-8 text lends to characters the set lacks are classed as those characters: é and É
// letters and each other's case, € a symbol, the Ukrainian і a small letter without its capital.
TEST(RegexTables, ExtraCharactersAreWhatTheyStandFor) {
  char32_t extras[256] = {};
  extras[0xB0] = U'é';
  extras[0xB1] = U'É';
  extras[0xB2] = U'€';
  extras[0xB3] = U'і';
  extras[0xB4] = U'٣';  // a digit, but not one \d takes
  const std::vector<uint8_t> t = MakeRegexTables(extras);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[832 + 0xB0], t[832 + 'a']);
  EXPECT_EQ(t[832 + 0xB1], t[832 + 'A']);
  EXPECT_EQ(t[256 + 0xB0], 0xB1);
  EXPECT_EQ(t[256 + 0xB1], 0xB0);
  EXPECT_EQ(t[0xB1], 0xB0);
  EXPECT_EQ(t[832 + 0xB2], t[832 + '#']);
  EXPECT_EQ(t[832 + 0xB3], t[832 + 'a']);
  EXPECT_EQ(t[256 + 0xB3], 0xB3);
  EXPECT_EQ((t[512 + 64 + 0xB4 / 8] >> (0xB4 % 8)) & 1, 0);  // not in \d's map
}

class RegexExtras : public DirectEditTest {};

TEST_F(RegexExtras, AWordWithAnExtraLetterIsOneWord) {
  char32_t extras[256] = {};
  extras[0xB0] = U'é';
  extras[0xB1] = U'É';
  SetText({"caf\xb0 x"});
  std::string error;
  ASSERT_TRUE(CompileRegex("\\b\\w+\\b", false, error, 80, extras)) << error;
  int32_t len = 0;
  EXPECT_EQ(RegexNextInLine(Line(1), 1, len), 1);
  EXPECT_EQ(len, 4);
  ASSERT_TRUE(CompileRegex("CAF\xb1", true, error, 80, extras)) << error;
  EXPECT_EQ(RegexNextInLine(Line(1), 1, len), 1);
  ASSERT_TRUE(CompileRegex("\\w+", false, error));  // the same text without its table
  EXPECT_EQ(RegexNextInLine(Line(1), 1, len), 1);
  EXPECT_EQ(len, 3);
}

// One match in a line: from StartCol (B: the last match starting at or before it).
struct RegexCase {
  const char* Name;
  std::string Line;
  std::string Pattern;
  const char* Switches;  // U, W, B
  int StartCol;
  int WantCol;  // 0: none
  int WantLen;
};

void PrintTo(const RegexCase& c, std::ostream* os) { *os << c.Name; }

class RegexMatcher : public DirectEditTest, public ::testing::WithParamInterface<RegexCase> {};

TEST_P(RegexMatcher, FindsWhatThePatternShows) {
  const RegexCase& c = GetParam();
  SetText({c.Line});
  const std::string sw = c.Switches;
  Search.WholeWords = sw.find('W') != std::string::npos;
  std::string error;
  ASSERT_TRUE(CompileRegex(c.Pattern, sw.find('U') != std::string::npos, error)) << error;
  int32_t len = -1;
  const int32_t col = sw.find('B') != std::string::npos
                          ? RegexPrevInLine(Line(1), c.StartCol, len)
                          : RegexNextInLine(Line(1), c.StartCol, len);
  EXPECT_EQ(col, c.WantCol);
  if (c.WantCol != 0) {
    EXPECT_EQ(len, c.WantLen);
  }
  Search.WholeWords = false;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexMatcher,
    ::testing::Values(
        RegexCase{"WordCharactersAreRussianToo", Ed("  привет, мир"), "\\w+", "", 1, 3, 6},
        RegexCase{"WordBoundaryBetweenRussianWords", Ed("скот кот"), Ed("\\bкот\\b"), "", 1, 6, 3},
        RegexCase{"AlphaClass", Ed("12абв3"), "[[:alpha:]]+", "", 1, 3, 3},
        RegexCase{"UpperClass", Ed("абВг"), "[[:upper:]]", "", 1, 3, 1},
        RegexCase{"LowerClassRussian", Ed("ЁЖИк"), "[[:lower:]]", "", 1, 4, 1},
        RegexCase{"SmallRangeHoldsYo", Ed("ЖЁ ёлка"), Ed("[а-я]+"), "", 1, 4, 4},
        RegexCase{"SmallRangeLeavesCapitals", Ed("ЖЁ"), Ed("[а-я]"), "", 1, 0, 0},
        RegexCase{"SmallRangeLeavesBoxDrawing", "\xb0\xc4\xdb", Ed("[а-я]"), "", 1, 0, 0},
        RegexCase{"CapitalRange", Ed("абВГд"), Ed("[А-Я]+"), "", 1, 3, 2},
        RegexCase{"RangeIgnoringCase", Ed("ЁЛКА"), Ed("[а-я]+"), "U", 1, 1, 4},
        RegexCase{"DotIsOneRussianCharacter", Ed("кит"), Ed("к.т"), "", 1, 1, 3},
        RegexCase{"RussianIgnoringCase", Ed("Привет"), Ed("ПРИВЕТ"), "U", 1, 1, 6},
        RegexCase{"RussianCaseCountsWithoutU", Ed("Привет"), Ed("ПРИВЕТ"), "", 1, 0, 0},
        RegexCase{"LatinIgnoringCase", "x ABC", "abc", "U", 1, 3, 3},
        RegexCase{"WholeWordsSkipPartsOfWords", Ed("котик кот"), Ed("кот"), "W", 1, 7, 3},
        RegexCase{"WholeWordsTakeTheSeparators", "cats (cat)", "c.t", "W", 1, 7, 3},
        RegexCase{"CaretIsTheLineStart", "ab ab", "^ab", "", 2, 0, 0},
        RegexCase{"DollarIsTheTextsEnd", "a comma,", ",$", "", 1, 8, 1},
        RegexCase{"EmptyMatchAtTheEnd", "abc", "$", "", 1, 4, 0},
        RegexCase{"EmptyMatchAtTheStartColumn", "abc", "x*", "", 2, 2, 0},
        RegexCase{"FromTheStartColumn", "a1 b22", "\\d+", "", 3, 5, 2},
        RegexCase{"LookBehindSeesTheColumnsBefore", "ab", "(?<=a)b", "", 2, 2, 1},
        RegexCase{"BackwardTakesTheLastMatch", "a1 b22 c333", "\\d+", "B", 100, 9, 3},
        RegexCase{"BackwardStartingAtTheColumn", "a1 b22 c333", "\\d+", "B", 5, 5, 2},
        RegexCase{"BackwardBeforeTheColumn", "a1 b22 c333", "\\d+", "B", 4, 2, 1},
        RegexCase{"BackwardNothingBefore", "ab 12", "\\d", "B", 3, 0, 0},
        RegexCase{"BackwardWholeWords", "cat concat", "cat", "BW", 100, 1, 3},
        RegexCase{"ADate", "on 2024-03-15 at", "[0-9]{4}-[0-9]{2}-[0-9]{2}", "", 1, 4, 10},
        RegexCase{"AWordRepeated", Ed("и и так так далее"), "\\b(\\w+) \\1\\b", "", 2, 5, 7}),
    [](const ::testing::TestParamInfo<RegexCase>& info) { return std::string(info.param.Name); });

// The replacement of a match: \0-\9 and $0-$9 the match and its groups, \\ a backslash.
struct ExpandCase {
  const char* Name;
  std::string Line;
  std::string Pattern;
  std::string Replacement;
  std::string Want;
};

void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.Name; }

class RegexReplacement : public DirectEditTest, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(RegexReplacement, PutsInTheGroups) {
  const ExpandCase& c = GetParam();
  SetText({c.Line});
  std::string error;
  ASSERT_TRUE(CompileRegex(c.Pattern, false, error)) << error;
  int32_t len = 0;
  ASSERT_NE(RegexNextInLine(Line(1), 1, len), 0);
  EXPECT_EQ(ExpandReplacement(Line(1), c.Replacement), c.Want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexReplacement,
    ::testing::Values(
        ExpandCase{"SwapTwoWords", Ed("мир труд"), "(\\w+) (\\w+)", "\\2 \\1", Ed("труд мир")},
        ExpandCase{"DollarGroups", "ab", "(a)(b)", "$2$1$0", "baab"},
        ExpandCase{"BackslashItself", "ab", "a", "\\\\x\\", "\\x\\"},
        ExpandCase{"AGroupThatTookNoPart", "b", "(a)?b", "[\\1]", "[]"},
        ExpandCase{"OtherEscapesStayAsTyped", "a", "a", "\\n$x", "\\n$x"}),
    [](const ::testing::TestParamInfo<ExpandCase>& info) { return std::string(info.param.Name); });

// A pattern that does not compile: the typed position and PCRE2's reason, in one line.
struct BadCase {
  const char* Name;
  std::string Pattern;
  std::string Want;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.Name; }

class BadPatterns : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPatterns, SayWhyAndWhere) {
  std::string error;
  EXPECT_FALSE(CompileRegex(GetParam().Pattern, false, error));
  EXPECT_EQ(error, GetParam().Want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPatterns,
    ::testing::Values(
        BadCase{"MissingParenthesis", "(abc", "5: missing )"},
        BadCase{"MissingBracket", "ab[cd", "6: missing ]"},
        BadCase{"NothingToRepeat", "ab*+*", "5: nothing to repeat"},
        BadCase{"AfterARussianRange", Ed("[а-я](x"), "8: missing )"},
        BadCase{"RangeOutOfOrder", Ed("[я-а]"), "4: range out of order"},
        BadCase{"NoUtfMode", "(*UTF)x", "7: no UTF mode here"},
        BadCase{"InPcre2sOwnWords", "(?<n>a)(?<n>b)", "13: two named subpatterns have the same name (PCRE2_DUPNAMES not set)"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.Name); });

class RegexLimits : public DirectEditTest {};

// Nested repetition on a long line stops at PCRE2's limits instead of hanging.
TEST_F(RegexLimits, ARunawayPatternIsStopped) {
  std::string line;
  for (int i = 0; i < 3000; ++i) line += "ab ";
  line += "!";
  SetText({"x", line});
  std::string error;
  ASSERT_TRUE(CompileRegex("^(\\w+\\s?)*$", false, error)) << error;
  Search.RegexRanAway = nullptr;
  int32_t len = 0;
  EXPECT_EQ(RegexNextInLine(Line(2), 1, len), 0);
  EXPECT_EQ(Search.RegexRanAway, Line(2));
  Search.RegexRanAway = nullptr;
}

}  // namespace
}  // namespace edit_test
