// A terminal whose character set is not UTF-8 (KOI8-R, CP1251): the screen's characters go out
// in its bytes, its bytes come in as the editor's characters, a character it lacks shows "?".
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_encoding.h"
#include "platform/terminal/terminal_host.h"

namespace {

const TerminalEncoding& Koi8r() {
  static const TerminalEncoding e = [] {
    TerminalEncoding t;
    EXPECT_TRUE(BuildTerminalEncoding("KOI8-R", t));
    return t;
  }();
  return e;
}

const TerminalEncoding& Cp1251() {
  static const TerminalEncoding e = [] {
    TerminalEncoding t;
    EXPECT_TRUE(BuildTerminalEncoding("CP1251", t));
    return t;
  }();
  return e;
}

std::string Glyph(uint8_t code, const TerminalEncoding& e) {
  std::string s;
  AppendGlyph(s, kCharsetUnicode, code, &e);
  return s;
}

// Editor codes: А 128, Ё 134, П 144, Я 160, а 161, ё 167, в 163, е 166, и 170, р 226, т 228,
// я 241; box drawing │ 179, ═ 205, █ 219; « 242, № 252, — 253.
TEST(TerminalEncoding, EditorCharactersOutInTheTerminalsBytes) {
  const struct {
    uint8_t Code;
    const char* Koi8r;
    const char* Cp1251;
  } cases[] = {
      {'A', "A", "A"},
      {128, "\xe1", "\xc0"},
      {134, "\xb3", "\xa8"},
      {160, "\xf1", "\xdf"},
      {161, "\xc1", "\xe0"},
      {167, "\xa3", "\xb8"},
      {241, "\xd1", "\xff"},
      {179, "\x81", "?"},  // CP1251 has no box drawing
      {205, "\xa0", "?"},
      {219, "\x8d", "?"},
      {242, "?", "\xab"},  // « is in CP1251 only
      {252, "?", "\xb9"},  // №
      {253, "?", "\x97"},  // —
      {1, "?", "?"},       // ☺ in neither
      {0, " ", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Code));
    EXPECT_EQ(Glyph(c.Code, Koi8r()), c.Koi8r);
    EXPECT_EQ(Glyph(c.Code, Cp1251()), c.Cp1251);
  }
}

TEST(TerminalEncoding, CharactersBeyondTheEditorsSetOut) {
  // What a text's own extra characters become: in the set where it has them, else "?".
  const struct {
    char32_t Ch;
    const char* Koi8r;
    const char* Cp1251;
  } cases[] = {
      {U'©', "\xbf", "\xa9"},
      {U'…', "?", "\x85"},
      {U'€', "?", "\x88"},
      {U'é', "?", "?"},
      {U'≈', "\x97", "?"},
      {U'ї', "?", "\xbf"},
      {U'中', "?", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Ch));
    std::string k, w, u;
    AppendTerminalChar(k, &Koi8r(), c.Ch);
    AppendTerminalChar(w, &Cp1251(), c.Ch);
    EXPECT_EQ(k, c.Koi8r);
    EXPECT_EQ(w, c.Cp1251);
  }
  std::string u;
  AppendTerminalChar(u, nullptr, U'…');  // no table: UTF-8
  EXPECT_EQ(u, "…");
}

struct K {
  uint8_t Char, Scan;
  bool Pasted;
  bool operator==(const K&) const = default;
};

std::vector<K> Decode(const TerminalEncoding& e, const std::string& bytes) {
  KeyDecoder d;
  d.Charset = kCharsetUnicode;
  d.Encoding = &e;
  std::vector<PcKey> keys;
  DecodeKeys(d, bytes, keys);
  DecodeTimeout(d, keys);
  std::vector<K> out;
  for (const PcKey& k : keys) out.push_back({k.Char, k.Scan, k.Pasted});
  return out;
}

TEST(TerminalEncoding, TypedBytesInAsTheEditorsCharacters) {
  const struct {
    const char* Name;
    const TerminalEncoding& Set;
    std::string Bytes;
    std::vector<K> Want;
  } cases[] = {
      {"koi8-r word", Koi8r(), "\xf0\xd2\xc9\xd7\xc5\xd4",
       {{144, 0, false}, {226, 0, false}, {170, 0, false}, {163, 0, false}, {166, 0, false},
        {228, 0, false}}},
      {"cp1251 word", Cp1251(), "\xcf\xf0\xe8\xe2\xe5\xf2",
       {{144, 0, false}, {226, 0, false}, {170, 0, false}, {163, 0, false}, {166, 0, false},
        {228, 0, false}}},
      {"koi8-r yo", Koi8r(), "\xb3\xa3", {{134, 0, false}, {167, 0, false}}},
      {"cp1251 yo", Cp1251(), "\xa8\xb8", {{134, 0, false}, {167, 0, false}}},
      {"koi8-r box drawing", Koi8r(), "\x81", {{179, 0, false}}},
      {"ascii between", Koi8r(), "a\xe1z", {{'a', 0x1E, false}, {128, 0, false}, {'z', 0x2C, false}}},
      // UTF-8 bytes in a KOI8-R terminal are two KOI8-R characters, none the editor lacks
      // typed as something else: Р is D0 A0, which KOI8-R reads as "п" and a box-drawing sign.
      {"utf-8 read as koi8-r", Koi8r(), "\xd0\xa0", {{225, 0, false}, {205, 0, false}}},
      {"cp1251 hole dropped", Cp1251(), "\x98\xc0", {{128, 0, false}}},
      {"koi8-r character the editor lacks", Koi8r(), "\xbf" "a", {{'a', 0x1E, false}}},
      {"cp1251 paste", Cp1251(), "\x1b[200~\xcf\xf0\r\n\xe8\x1b[201~",
       {{144, 0, true}, {226, 0, true}, {13, 0x1C, true}, {170, 0, true}}},
      {"koi8-r paste", Koi8r(), "\x1b[200~\xf0\xd2\x1b[201~", {{144, 0, true}, {226, 0, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Decode(c.Set, c.Bytes), c.Want);
  }
}

TEST(TerminalEncoding, AFrameGoesOutWithoutUtf8) {
  ScreenWriter w;
  w.Charset = kCharsetUnicode;
  w.Encoding = &Koi8r();
  TerminalFrame f;
  for (int i = 0; i < kScreenCells; ++i) {
    f.Cells[i * 2] = ' ';
    f.Cells[i * 2 + 1] = 0x07;
  }
  const uint8_t word[] = {144, 226, 170, 163, 166, 228, 179};  // Привет│
  for (int i = 0; i < 7; ++i) f.Cells[i * 2] = word[i];
  std::string out = RenderFrame(w, f);
  EXPECT_NE(out.find("\xf0\xd2\xc9\xd7\xc5\xd4\x81"), std::string::npos);
  EXPECT_EQ(out.find("\xd0\x9f"), std::string::npos);  // no UTF-8 П
}

TEST(TerminalEncoding, ConsoleLinesInTheTerminalsSet) {
  EXPECT_EQ(ConsoleText("\x90\xe2 \xb3", &Koi8r()), "\xf0\xd2 \x81");
  EXPECT_EQ(ConsoleText("\x90\xe2 \xb3", &Cp1251()), "\xcf\xf0 ?");
  EXPECT_EQ(ConsoleText("\x90\xe2 \xb3", nullptr), "Пр │");
}

TEST(TerminalEncoding, WhichCharacterSetsNeedATable) {
  const struct {
    const char* Set;
    bool Needs;
  } cases[] = {
      {"UTF-8", false}, {"utf8", false}, {"ANSI_X3.4-1968", false}, {"", false},
      {"ASCII", false}, {"KOI8-R", true}, {"CP1251", true},         {"ISO-8859-5", true},
      {"IBM866", true},
  };
  for (const auto& c : cases) EXPECT_EQ(CodesetNeedsTable(c.Set), c.Needs) << c.Set;
  TerminalEncoding e;
  EXPECT_FALSE(BuildTerminalEncoding("NO-SUCH-SET-9", e));
  EXPECT_TRUE(e.Bytes.empty());
  EXPECT_FALSE(BuildTerminalEncoding("UTF-16", e));  // not ASCII-compatible
  EXPECT_TRUE(BuildTerminalEncoding("CP866", e));
  EXPECT_EQ(e.Longest, 1u);
}

// A wider set (EUC-JP) writes Cyrillic in two bytes and reads them back.
TEST(TerminalEncoding, ASetOfSeveralBytesACharacter) {
  TerminalEncoding e;
  if (!BuildTerminalEncoding("EUC-JP", e)) GTEST_SKIP() << "iconv has no EUC-JP";
  std::string s;
  AppendTerminalChar(s, &e, U'Ж');
  EXPECT_EQ(s, "\xa7\xa8");
  EXPECT_EQ(Decode(e, "\xa7\xa8"), (std::vector<K>{{135, 0, false}}));
  KeyDecoder d;
  d.Charset = kCharsetUnicode;
  d.Encoding = &e;
  std::vector<PcKey> keys;
  DecodeKeys(d, "\xa7", keys);  // half a character waits for the rest
  EXPECT_TRUE(keys.empty());
  DecodeKeys(d, "\xa8", keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Char, 135);
}

// The locale's own set, or the part of an uninstalled locale's name after the dot.
TEST(TerminalEncoding, CodesetFromTheEnvironment) {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (had[i]) saved[i] = v;
    unsetenv(names[i]);
  }
  setenv("LC_ALL", "C", 1);
  EXPECT_FALSE(CodesetNeedsTable(LocaleCodeset())) << LocaleCodeset();
  setenv("LC_ALL", "xx_NOWHERE.KOI8-R", 1);
  EXPECT_EQ(LocaleCodeset(), "KOI8-R");
  setenv("LC_ALL", "xx_NOWHERE.CP1251@euro", 1);
  EXPECT_EQ(LocaleCodeset(), "CP1251");
  unsetenv("LC_ALL");
  setenv("LANG", "xx_NOWHERE", 1);
  EXPECT_EQ(LocaleCodeset(), "");
  unsetenv("LANG");
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
  }
}

}  // namespace
