// The search options string, the word separators and the two matchers, as tables of cases.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "edit/fixture.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "search/search.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

// Holds the option reader, the separator set and both matchers to fixed expectations, mostly one
// table row per test. An option row goes through ReadSearchOptions and the result is compared
// field by field. A matcher row loads its lines into the editor, sets the case and whole-word
// switches in the shared Search record, then calls the forward or backward matcher. Those switches
// must be set before the call, as the matchers are not passed them. The last test interrupts a
// long search with keys queued beforehand.
struct OptionsCase {
  std::string Options;
  SearchSwitches Want;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type. The quotes keep the empty string visible in a failure message.
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << '"' << c.Options << '"'; }

class Options : public ::testing::TestWithParam<OptionsCase> {};

// Are read letter by letter with the first run of digits as the count.
TEST_P(Options, AreRead) {
  const SearchSwitches got = ReadSearchOptions(GetParam().Options);
  const SearchSwitches& want = GetParam().Want;
  EXPECT_EQ(got.Global, want.Global);
  EXPECT_EQ(got.Backward, want.Backward);
  EXPECT_EQ(got.IgnoreCase, want.IgnoreCase);
  EXPECT_EQ(got.WholeWords, want.WholeWords);
  EXPECT_EQ(got.NoQuery, want.NoQuery);
  EXPECT_EQ(got.Count, want.Count);
}

// "GU3" and "3UG" show that order does not matter, and "12B34" that a second run of digits is
// ignored: the count stays 12. 32767 is the largest count taken; 32768, and a number too big for
// 32 bits, give the same result as no options.
INSTANTIATE_TEST_SUITE_P(
    Strings, Options,
    ::testing::Values(OptionsCase{"", {}},
                      OptionsCase{"GU3", {.Global = true, .IgnoreCase = true, .Count = 3}},
                      OptionsCase{"3UG", {.Global = true, .IgnoreCase = true, .Count = 3}},
                      OptionsCase{"BWN", {.Backward = true, .WholeWords = true, .NoQuery = true}},
                      OptionsCase{"12B34", {.Backward = true, .Count = 12}},
                      OptionsCase{"0", {}},
                      OptionsCase{"007", {.Count = 7}},
                      OptionsCase{"32767", {.Count = 32767}},
                      OptionsCase{"32768", {}},
                      OptionsCase{"9999999999", {}}));

TEST(WordSeparators, AreThePunctuationRunsOfAsciiOnly) {
  // Underscore is in the set and the tilde is not. Code 0 is expected to be outside it too,
  // because the string's terminator is not part of what find searches.
  const std::string separators = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}";
  for (int c = 0; c < 256; ++c) {
    const bool want = separators.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_EQ(WordSeparators.test(static_cast<size_t>(c)), want) << "code " << c;
  }
}

// One matcher call: from line StartLine, column StartCol; WantLine 0 when nothing is found.
struct MatchCase {
  // Also becomes the test's name, so it must be unique and hold no spaces or punctuation.
  const char* Name;
  std::vector<std::string> Lines;
  std::string Pattern;
  const char* Switches;  // U, W, B (backward)
  int StartLine;
  // Columns count from 1. A backward search may start at 0, before the first character, or far
  // past the line's end.
  int StartCol;
  int WantLine;
  int WantCol;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.Name; }

// DirectEditTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Matcher : public DirectEditTest, public ::testing::WithParamInterface<MatchCase> {};

// Finds the next match in place.
TEST_P(Matcher, Finds) {
  const MatchCase& c = GetParam();
  SetText(c.Lines);
  const std::string sw = c.Switches;
  Search.IgnoreCase = sw.find('U') != std::string::npos;
  Search.WholeWords = sw.find('W') != std::string::npos;
  const bool backward = sw.find('B') != std::string::npos;
  // Carries the start column in and the match's column out.
  int32_t col = c.StartCol;
  LineRec* found = backward ? FindBackward(Line(c.StartLine), c.Pattern, col)
                            : FindForward(Line(c.StartLine), c.Pattern, col);
  if (c.WantLine == 0) {
    EXPECT_EQ(found, nullptr) << "found on line " << LineNumberOf(found) << " at " << col;
  } else {
    // Must be an ASSERT: it leaves the test before a null line is used below.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(LineNumberOf(found), c.WantLine);
    EXPECT_EQ(col, c.WantCol);
  }
}

const std::string kSmallA(1, '\xa1');    // 161, the small letter of 128
const std::string kCapitalA(1, '\x80');  // 128
// This pair lies 81 codes apart (224 - 143), the pair above 33 (161 - 128), so a single offset
// cannot fold both.
const std::string kSmallR(1, '\xe0');    // 224, the small letter of 143
const std::string kCapitalR(1, '\x8f');  // 143
// "cat" takes columns 13 to 15 here. The forward cases expect no match that ends at 15, while the
// backward ones do.
const std::string kFifteen = "abcdefghijk cat";  // as long as the line's capacity (15)

INSTANTIATE_TEST_SUITE_P(
    Cases, Matcher,
    ::testing::Values(
        MatchCase{"WordBeforeFullStop", {"the cat."}, "cat", "W", 1, 1, 1, 5},
        MatchCase{"WordInBrackets", {"(cat)"}, "cat", "W", 1, 1, 1, 2},
        MatchCase{"NotTheStartOfCats", {"cats"}, "cat", "W", 1, 1, 0, 0},
        MatchCase{"NotTheEndOfConcat", {"concat"}, "cat", "W", 1, 1, 0, 0},
        MatchCase{"UnderscoreSeparates", {"cat_x"}, "cat", "W", 1, 1, 1, 1},
        MatchCase{"DigitDoesNot", {"cat1"}, "cat", "W", 1, 1, 0, 0},
        MatchCase{"WordsSkipsPartsOfWords", {"cats concat cat_x"}, "cat", "W", 1, 1, 1, 13},
        MatchCase{"RussianSmallFindsCapitalWithU", {"x" + kCapitalA}, kSmallA, "U", 1, 1, 1, 2},
        MatchCase{"RussianCapitalFindsSmallWithU", {kSmallA}, kCapitalA, "U", 1, 1, 1, 1},
        MatchCase{"RussianCasesDifferWithoutU", {kCapitalA}, kSmallA, "", 1, 1, 0, 0},
        MatchCase{"SecondRussianRunWithU", {kCapitalR}, kSmallR, "U", 1, 1, 1, 1},
        MatchCase{"SecondRussianRunWithoutU", {kCapitalR}, kSmallR, "", 1, 1, 0, 0},
        MatchCase{"EarlierCaseWinsWithU", {"xAb ab"}, "ab", "U", 1, 1, 1, 2},
        MatchCase{"CaseCountsWithoutU", {"xAb ab"}, "ab", "", 1, 1, 1, 5},
        MatchCase{"RestComparedIgnoringCase", {"caT cAx CAT"}, "cat", "U", 1, 2, 1, 9},
        MatchCase{"ManyFirstCharacters", {"aaab"}, "ab", "", 1, 1, 1, 3},
        MatchCase{"AMatchAtTheStartColumn", {"cat cat"}, "cat", "", 1, 5, 1, 5},
        MatchCase{"OnToTheNextLine", {"xx", "yy cat"}, "cat", "", 1, 1, 2, 4},
        MatchCase{"FromBeyondTheLineEnd", {"cat", "cat"}, "cat", "", 1, 100, 2, 1},
        MatchCase{"PatternLongerThanALine", {"abc", "abcdefghijklmnopq"}, "abcdefghijklmnopq", "",
                  1, 1, 2, 1},
        MatchCase{"ForwardNeverEndsOnTheLastPosition", {kFifteen}, "cat", "", 1, 1, 0, 0},
        MatchCase{"ForwardPatternAsLongAsTheLine", {kFifteen}, kFifteen, "", 1, 1, 0, 0},
        MatchCase{"BackwardMayEndOnTheLastPosition", {kFifteen}, "cat", "BW", 1, 15, 1, 13},
        MatchCase{"BackwardPatternAsLongAsTheLine", {kFifteen}, kFifteen, "B", 1, 15, 1, 1},
        MatchCase{"BackwardFromTheColumnItself", {"cat cat"}, "cat", "B", 1, 5, 1, 5},
        MatchCase{"BackwardOntoThePreviousLine", {"cat", "xx"}, "cat", "B", 2, 0, 1, 1},
        MatchCase{"BackwardFromBeyondTheLineEnd", {"cat"}, "cat", "B", 1, 300, 1, 1},
        MatchCase{"BackwardLaterCaseWinsWithU", {"Cat cAT x"}, "cat", "BU", 1, 9, 1, 5},
        MatchCase{"BackwardWholeWords", {"cat concat x"}, "cat", "BW", 1, 12, 1, 1},
        MatchCase{"BackwardNothingBefore", {"xx", "cat"}, "cat", "B", 2, 0, 0, 0}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.Name); });

class MatcherPoll : public DirectEditTest {};

TEST_F(MatcherPoll, CtrlUBetweenLinesStopsTheSearchWithMessage37) {
  for (bool backward : {false, true}) {
    std::vector<std::string> lines(1000, "filler");
    lines.insert(lines.begin(), "needle");
    lines.push_back("needle");
    SetText(lines);
    Search.IgnoreCase = false;
    Search.WholeWords = false;
    // Cleared in each pass, or the backward pass could succeed on what the forward one left
    // behind.
    Keyboard.AbortFlag = false;
    Messages.LastMessage = 0;
    // Both keys are queued before the call because the search does not return until it ends.
    pc.Ctrl('U');
    pc.Esc();  // answers message 37
    int32_t col = 1;
    LineRec* start = backward ? Line(1001) : Line(2);
    LineRec* found = backward ? FindBackward(start, "needle", col) : FindForward(start, "needle", col);
    EXPECT_EQ(found, nullptr) << (backward ? "backward" : "forward");
    EXPECT_EQ(Messages.LastMessage, kMsgInterrupted);
    EXPECT_TRUE(Keyboard.AbortFlag);
    // An empty queue shows that both the Ctrl-U and the Esc were consumed.
    EXPECT_FALSE(BiosKeyWaiting());
  }
}

}  // namespace
}  // namespace edit_test
