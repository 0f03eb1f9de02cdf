// What the places that take UTF-8 from outside make of bytes that are no UTF-8: one rule for
// all of them (platform/utf8.h), each with its own stand-in for what is no character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_setup.h"
#include "platform/pc.h"

namespace {

// A file in a legacy encoding: a character broken off by a plain letter is one stand-in, and the
// letter after it stays (it was taken as part of the broken character).
TEST(Utf8Callers, RecodeKeepsTheByteThatBrokeACharacter) {
  struct Case {
    const char* Name;
    std::string In, Want;
    int64_t Lacking;
  } cases[] = {
      {"two-byte lead, then a letter", "\xC3" "A", "?A", 1},
      {"three-byte start, then a letter", "x\xE2\x82" "b", "x?b", 1},
      {"a lead at the very end", "ab\xD0", "ab?", 1},
      {"a Russian letter between", "\xD0\xB0\xFF" "c", "\xC1?c", 1},
      {"an overlong form: each byte", "\xC0\xAF" "d", "??d", 2},
      {"a surrogate: each byte", "\xED\xA0\x80" "e", "???e", 3},
  };
  for (const Case& c : cases) {
    std::string out;
    int64_t lacking = 0;
    ASSERT_TRUE(Recode("UTF-8", "KOI8-R", c.In, out, lacking)) << c.Name;
    EXPECT_EQ(out, c.Want) << c.Name;
    EXPECT_EQ(lacking, c.Lacking) << c.Name;
  }
}

// The command line's further names are shown in the editor's codes: an overlong form or a
// surrogate is no letter of the name but a "?".
TEST(Utf8Callers, ExtraNamesShowWhatIsNoUtf8AsQuestionMarks) {
  DosSetExtraNames({"\xC1\x81" "b.txt", "\xE0\x81\x81" "c.txt", "\xED\xA0\x80" "d", "\xD0\x90" "x\xC3"});
  const std::vector<std::string> want = {"??b.txt", "???c.txt", "???d", "\x80x?"};
  EXPECT_EQ(DosExtraNames(), want);
  DosSetExtraNames({});
}

}  // namespace
