// What the spelling checker takes for a word in a line of the editor's codes.
#include <gtest/gtest.h>

#include <bitset>
#include <vector>

#include "spell/spell_words.h"
#include "text/extra_chars.h"
#include "spell_fixture.h"

namespace {

using spell_test::Ed;

// What one call of NextSpellWord reports, copied so that a whole line's words compare at once. The
// defaulted == compares all five fields, so a wrong column, script or Checked flag fails a case
// just as wrong letters do.
struct Found {
  int32_t Begin, End;
  std::string Letters;
  WordScript Script;
  bool Checked;
  bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Found;
// without it a failed comparison would print raw bytes.
void PrintTo(const Found& f, std::ostream* os) {
  *os << "{" << f.Begin << "," << f.End << ",\"" << f.Letters << "\","
      << static_cast<int>(f.Script) << "," << f.Checked << "}";
}

// Collects the words of a line by calling NextSpellWord until it returns false. The blank put in
// front makes index 1 the first character, as columns count from 1. Each search resumes one past
// the last word's end: in "house, world." the first call starts at 1 and finds 1-5, the next
// starts at 6 and finds 8-12.
std::vector<Found> Words(const std::string& line) {
  std::string text = " " + line;
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(line.size());
  std::vector<Found> out;
  SpellWordRec w;
  for (int32_t from = 1; NextSpellWord(t, n, from, w); from = w.End + 1) {
    out.push_back({w.Begin, w.End, w.Letters, w.Script, w.Checked});
  }
  return out;
}

constexpr WordScript L = WordScript::Latin, C = WordScript::Cyrillic, M = WordScript::Mixed;

struct WordsCase {
  std::string Line;
  std::vector<Found> Expected;
};

TEST(SpellWords, RunsOfLettersWithTheirJoinersAndMarkers) {
  // Begin and End are inclusive columns of the line, markers counted, while Letters leaves the
  // markers out. In "ho\x02use" the marker takes column 3, so the five letters of "house" span
  // 1-6.
  const WordsCase cases[] = {
      {"house, world.", {{1, 5, "house", L, true}, {8, 12, "world", L, true}}},
      {"well-known don't", {{1, 10, "well-known", L, true}, {12, 16, "don't", L, true}}},
      {"'quoted' word- -dash", {{2, 7, "quoted", L, true}, {10, 13, "word", L, true},
                                {17, 20, "dash", L, true}}},
      {"end--start", {{1, 3, "end", L, true}, {6, 10, "start", L, true}}},
      // Digits and single letters are never flagged.
      {"3rd A4 x COVID-19", {{1, 3, "3rd", L, false}, {5, 6, "A4", L, false},
                             {8, 8, "x", L, false}, {10, 17, "COVID-19", L, false}}},
      // Printing markers inside a word are passed over; those around it are not part of it.
      {"ho\x02use \x13word\x13", {{1, 6, "house", L, true}, {9, 12, "word", L, true}}},
      {"wo\x02-\x02rd", {{1, 7, "wo-rd", L, true}}},
      {Ed("слово дом-house дoм я"), {{1, 5, Ed("слово"), C, true},
                                     {7, 15, Ed("дом-house"), M, true},
                                     {17, 19, Ed("дoм"), M, true},
                                     {21, 21, Ed("я"), C, false}}},
      {"", {}},
      {"  ... --  ", {}},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(Words(c.Line), c.Expected);
  }
}

// The parts of web and e-mail addresses are found as words but never checked; the words around
// them are.
// A UTF-8 text's letters outside the character set (é, ß, Ukrainian ї) are lent codes; words
// take them as letters of their script, so that "café" is one word, not "caf".
TEST(SpellWords, LentLettersAreLettersOfTheirScript) {
  ClearExtraChars();
  const auto lent = [](char32_t ch) {
    return std::string(1, static_cast<char>(LendCode(ch, std::bitset<256>())));
  };
  const std::string e = lent(U'é'), sz = lent(U'ß'), yi = lent(U'ї'), dots = lent(U'…');
  const WordsCase cases[] = {
      {"caf" + e + " Stra" + sz + "e", {{1, 4, "caf" + e, L, true}, {6, 11, "Stra" + sz + "e", L, true}}},
      {Ed("Ки") + yi + Ed("в") + dots, {{1, 4, Ed("Ки") + yi + Ed("в"), C, true}}},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(Words(c.Line), c.Expected);
  }
  ClearExtraChars();
}

TEST(SpellWords, AddressesAreNotChecked) {
  const WordsCase cases[] = {
      {"see https://www.debian.org/doc now",
       {{1, 3, "see", L, true}, {5, 9, "https", L, false}, {13, 15, "www", L, false},
        {17, 22, "debian", L, false}, {24, 26, "org", L, false}, {28, 30, "doc", L, false},
        {32, 34, "now", L, true}}},
      {"(ftp://ftp.debian.org)", {{2, 4, "ftp", L, false}, {8, 10, "ftp", L, false},
                                  {12, 17, "debian", L, false}, {19, 21, "org", L, false}}},
      {"www.debian.org", {{1, 3, "www", L, false}, {5, 10, "debian", L, false},
                          {12, 14, "org", L, false}}},
      {"mail debian-user@lists.debian.org.",
       {{1, 4, "mail", L, true}, {6, 16, "debian-user", L, false}, {18, 22, "lists", L, false},
        {24, 29, "debian", L, false}, {31, 33, "org", L, false}}},
      {Ed("пишите ann@host: ответ"), {{1, 6, Ed("пишите"), C, true}, {8, 10, "ann", L, false},
                                     {12, 15, "host", L, false}, {18, 22, Ed("ответ"), C, true}}},
      // Not addresses: an @ with no word on one side, a lone "www", a colon without slashes.
      {"at @ home, www here, note: this", {{1, 2, "at", L, true}, {6, 9, "home", L, true},
                                           {12, 14, "www", L, true}, {16, 19, "here", L, true},
                                           {22, 25, "note", L, true}, {28, 31, "this", L, true}}},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(Words(c.Line), c.Expected);
  }
}

// Here "house" fills columns 3-7 and "world" 10-14. Columns 8 and 9, the blanks after "house",
// still give "house"; columns 1 and 2 have no word at or before them; column 40, far past the end,
// gives the last word.
TEST(SpellWords, TheWordAtTheCursorOrJustBeforeIt) {
  const std::string line = "  house  world.";
  std::string text = " " + line;
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(line.size());
  const struct {
    int32_t Col;
    std::string Word;  // "" for none
  } cases[] = {{1, ""}, {2, ""}, {3, "house"}, {7, "house"}, {8, "house"}, {9, "house"},
               {10, "world"}, {15, "world"}, {40, "world"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Col);
    SpellWordRec w;
    const bool found = SpellWordAt(t, n, c.Col, w);
    EXPECT_EQ(found ? w.Letters : std::string(), c.Word);
  }
}

}  // namespace
