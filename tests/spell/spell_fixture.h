// Small dictionaries of a few words that the spelling tests write for themselves, one Russian
// (in KOI8-R, so that words pass through a conversion) and one English (UTF-8), with the
// environment pointed at them and at a personal word list of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <string>

#include "platform/charset.h"
#include "spell/spelling.h"
#include "support/temp_dir.h"

namespace spell_test {

// UTF-8 text in another encoding, by the C library's converter (not the checker's tables).
inline std::string Iconv(const std::string& utf8, const char* to) {
  iconv_t cd = iconv_open(to, "UTF-8");
  std::string in = utf8, out(utf8.size() * 4 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t left = in.size(), room = out.size();
  const size_t rc = iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<size_t>(-1)) << utf8 << " in " << to;
  out.resize(out.size() - room);
  return out;
}

// UTF-8 text in the editor's codes.
inline std::string Ed(const std::string& utf8) {
  std::string codes;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t ch = b;
    if (b >= 0xC0) {  // the two-byte sequences of the Russian letters
      ch = ((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      i += 2;
    } else {
      ++i;
    }
    codes.push_back(static_cast<char>(CharsetCode(ch)));
  }
  return codes;
}

inline void SetEnv(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

class SpellFiles {
 public:
  explicit SpellFiles(const std::string& dicts = "ru_TEST,en_TEST") {
    dir_.Write("dicts/ru_TEST.aff",
               Iconv("SET KOI8-R\nTRY оеаинтсрвлкмдпуяыьгзбчйхжшюцщэфъё\n", "KOI8-R"));
    dir_.Write("dicts/ru_TEST.dic",
               Iconv("7\nдом\nмир\nпроверка\nёлка\nслово\nкнига\ncat\n", "KOI8-R"));
    dir_.Write("dicts/en_TEST.aff", "SET UTF-8\nTRY esiarntolcdugmfphbyvkw-'\n");
    dir_.Write("dicts/en_TEST.dic",
               "10\nhouse\nworld\nwell\nknown\ndon't\ncat\ncafé\nletter\nword\nкот\n");
    SetEnv("DICPATH", dir_ / "dicts");
    SetEnv("YORLA_DICTS", dicts);
    SetEnv("XDG_DATA_HOME", dir_ / "data");
    InitSpelling();
  }
  ~SpellFiles() {
    unsetenv("DICPATH");
    unsetenv("YORLA_DICTS");
    unsetenv("XDG_DATA_HOME");
    InitSpelling();
  }
  SpellFiles(const SpellFiles&) = delete;
  SpellFiles& operator=(const SpellFiles&) = delete;

  const TempDir& Dir() const { return dir_; }
  std::string WordList() const { return dir_.Read("data/yorla/words"); }
  void SetWordList(const std::string& utf8) const { dir_.Write("data/yorla/words", utf8); }

 private:
  TempDir dir_;
};

}  // namespace spell_test
