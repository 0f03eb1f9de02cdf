// Words between the editor's codes and the encodings dictionaries are written in.
#include <gtest/gtest.h>

#include "spell/dictionary_encoding.h"
#include "spell_fixture.h"

namespace {

using spell_test::Ed;
using spell_test::Iconv;

const std::string kAlphabet =
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя Zebra-don't";

TEST(DictionaryEncoding, EveryRussianLetterBothWays) {
  const struct {
    const char* Set;
    const char* Iconv;  // the same encoding by the C library's name
  } cases[] = {{"UTF-8", "UTF-8"}, {"KOI8-R", "KOI8-R"}, {"microsoft-cp1251", "CP1251"},
               {"cp1251", "CP1251"}, {"ISO8859-5", "ISO-8859-5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Set);
    const DictionaryEncodingRec* enc = FindDictionaryEncoding(c.Set);
    ASSERT_NE(enc, nullptr);
    std::string bytes, back;
    ASSERT_TRUE(EncodeForDictionary(*enc, Ed(kAlphabet), bytes));
    EXPECT_EQ(bytes, Iconv(kAlphabet, c.Iconv));
    ASSERT_TRUE(DecodeFromDictionary(*enc, bytes, back));
    EXPECT_EQ(back, Ed(kAlphabet));
  }
}

TEST(DictionaryEncoding, CharactersOneSideCannotHold) {
  const DictionaryEncodingRec* latin1 = FindDictionaryEncoding("ISO8859-1");
  const DictionaryEncodingRec* utf8 = FindDictionaryEncoding("utf-8");
  ASSERT_NE(latin1, nullptr);
  ASSERT_NE(utf8, nullptr);
  EXPECT_EQ(FindDictionaryEncoding(""), latin1);  // no SET line
  EXPECT_EQ(FindDictionaryEncoding("TIS620-2533"), nullptr);
  std::string out;
  EXPECT_FALSE(EncodeForDictionary(*latin1, Ed("дом"), out));  // no Cyrillic in Latin-1
  EXPECT_FALSE(DecodeFromDictionary(*utf8, "caf\xC3\xA9", out));  // é is not on the screen
  EXPECT_FALSE(DecodeFromDictionary(*latin1, "caf\xE9", out));
  EXPECT_FALSE(DecodeFromDictionary(*utf8, "\xD0", out));  // a cut sequence
  EXPECT_FALSE(EditorFromUtf8("\xC0\xAF", out));           // overlong
  EXPECT_TRUE(EditorFromUtf8("ёлка", out));
  EXPECT_EQ(out, Ed("ёлка"));
  EXPECT_EQ(EditorToUtf8(Ed("ёлка")), "ёлка");
}

}  // namespace
