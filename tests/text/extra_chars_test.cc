// The table of a UTF-8 text's extra characters: codes lent, the substitute past the free ones,
// the characters codes stand for, and the quick lookup of the character set's codes.
#include "text/extra_chars.h"

#include <gtest/gtest.h>

#include <bitset>

#include "platform/charset.h"
#include "platform/pc.h"
#include "text/nearest_chars.h"

namespace {

TEST(ExtraChars, TheQuickLookupIsTheCharacterSets) {
  for (char32_t ch = 0; ch < 0x600; ++ch) EXPECT_EQ(SetCodeOf(ch), CharsetCode(ch)) << static_cast<uint32_t>(ch);
}

TEST(ExtraChars, CodesAreLentPastTheUsedOnesAndTheScreenShowsThem) {
  ClearExtraChars();
  std::bitset<256> used;
  used[kLendableCodes[0]] = true;  // the text holds that code's own character
  const int ellipsis = LendCode(U'…', used);
  EXPECT_EQ(ellipsis, kLendableCodes[1]);
  EXPECT_EQ(LendCode(U'…', used), ellipsis) << "a character keeps its code";
  EXPECT_EQ(Utf8CharOfCode(static_cast<uint8_t>(ellipsis)), U'…');
  EXPECT_EQ(PcScreenCharset()[ellipsis], U'…');
  EXPECT_EQ(Utf8CodeOfChar(U'…'), ellipsis);
  // Control codes are the control characters in a UTF-8 text; their glyphs are extras there.
  EXPECT_EQ(Utf8CharOfCode(0x0C), U'\f');
  EXPECT_EQ(Utf8CodeOfChar(U'\f'), 0x0C);
  EXPECT_EQ(Utf8CodeOfChar(U'♀'), -1);
  ClearExtraChars();
  EXPECT_EQ(PcScreenCharset()[ellipsis], kCharsetUnicode[ellipsis]);
  EXPECT_EQ(Utf8CodeOfChar(U'…'), -1);
}

TEST(ExtraChars, PastTheFreeCodesTheRestShareTheSubstitute) {
  ClearExtraChars();
  std::vector<char32_t> chars;
  for (char32_t ch = 0x4E00; ch < static_cast<char32_t>(0x4E00 + kLendableCount + 5); ++ch) chars.push_back(ch);
  LendCodes(chars.data(), static_cast<int32_t>(chars.size()), std::bitset<256>());
  ASSERT_GE(TextExtras.Substitute, 0);
  EXPECT_EQ(TextExtras.Count, kLendableCount);
  EXPECT_EQ(Utf8CharOfCode(static_cast<uint8_t>(TextExtras.Substitute)), kSubstituteChar);
  EXPECT_NE(Utf8CodeOfChar(chars[0]), TextExtras.Substitute) << "the first keep their codes";
  EXPECT_EQ(Utf8CodeOfChar(chars.back()), TextExtras.Substitute);
  ClearExtraChars();
  // As many as there are codes: each its own, no substitute.
  LendCodes(chars.data(), kLendableCount, std::bitset<256>());
  EXPECT_EQ(TextExtras.Substitute, -1);
  EXPECT_EQ(TextExtras.Count, kLendableCount);
  ClearExtraChars();
}

TEST(ExtraChars, NearestCharacters) {
  const struct {
    char32_t Ch;
    std::string Codes;
  } cases[] = {
      {U'…', "..."}, {U'©', "(c)"}, {U'–', "-"}, {U'“', "\""}, {U'é', "e"}, {U'ß', "ss"},
      {U'ł', "l"},   {U'і', "i"},   {U'x', "x"}, {U'☃', "?"},
      {U'є', std::string(1, static_cast<char>(CharsetCode(U'е')))},
  };
  for (const auto& c : cases) {
    std::string codes;
    AppendNearest(codes, c.Ch);
    EXPECT_EQ(codes, c.Codes) << static_cast<uint32_t>(c.Ch);
  }
}

}  // namespace
