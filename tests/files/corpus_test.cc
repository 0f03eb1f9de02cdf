// Real texts nobody on this project wrote, from Debian packages: each opened and saved unchanged
// is byte for byte the file, and with one letter changed only that letter differs. A text whose
// package is missing is skipped, naming the package (tools/install-deps test installs them).
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/file_commands.h"
#include "files_fixture.h"
#include "ui/messages.h"

namespace {

struct CorpusCase {
  const char* What;
  const char* Package;
  const char* Path;     // the file (a .gz is unpacked)
  const char* Command;  // "" for the file as it is; else a shell command printing the text
};

void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.What; }

const CorpusCase kCorpus[] = {
    {"the English Debian FAQ", "debian-faq", "/usr/share/doc/debian/FAQ/debian-faq.en.txt.gz", ""},
    {"the Russian Debian FAQ", "debian-faq-ru", "/usr/share/doc/debian/FAQ/debian-faq.ru.txt.gz", ""},
    {"English fortunes with backspaces", "fortunes", "/usr/share/games/fortunes/art", ""},
    {"English fortunes of computers", "fortunes", "/usr/share/games/fortunes/computers", ""},
    {"Russian fortunes", "fortunes-ru", "/usr/share/games/fortunes/ru/2001.03", ""},
    {"a Russian man page set by groff", "manpages-ru", "/usr/share/man/ru/man1/ls.1.gz",
     "zcat /usr/share/man/ru/man1/ls.1.gz | groff -k -Tutf8 -man -P-cbou 2>/dev/null"},
    {"glibc's NEWS with form feeds", "libc6", "/usr/share/doc/libc6/NEWS.gz", ""},
    {"diffutils' NEWS with a form feed", "diffutils", "/usr/share/doc/diffutils/NEWS.gz", ""},
};

Bytes CommandOutput(const std::string& command) {
  Bytes out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

Bytes TextOf(const CorpusCase& c) {
  const std::string path = c.Path;
  if (*c.Command != 0) return CommandOutput(c.Command);
  if (path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0) {
    return CommandOutput("zcat '" + path + "'");
  }
  return ReadHostFile(path);
}

// A line to change one letter of: past the first ones, without tabs, trailing blanks and
// characters shown as the substitute (those lines are written back otherwise once changed),
// holding a small ASCII or Russian letter. The offset of the byte whose next value gives the
// next letter, and the letter's column in the text.
bool FindLetter(const Bytes& file, size_t& offset, int32_t& line, int32_t& col) {
  size_t start = 0;
  line = 1;
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    if (end == Bytes::npos) end = file.size();
    const Bytes l = file.substr(start, end - start);
    if (line > 20 && l.find('\t') == Bytes::npos && !l.empty() && l.back() != ' ' &&
        l.find('\r') == Bytes::npos) {
      col = 0;
      for (size_t i = 0; i < l.size(); ++i) {
        const auto b = static_cast<uint8_t>(l[i]);
        if ((b & 0xC0) != 0x80) ++col;
        if (b >= 'a' && b <= 'y') {
          offset = start + i;
          return true;
        }
        // а-д (D0 B0-B4): the byte after D0 one up gives the next letter, as the code one up
        // does (up to е: ё follows it among the codes).
        if (b == 0xD0 && i + 1 < l.size() && static_cast<uint8_t>(l[i + 1]) >= 0xB0 &&
            static_cast<uint8_t>(l[i + 1]) <= 0xB4) {
          offset = start + i + 1;
          return true;
        }
        if (b < 0x20) break;  // control characters: a plain line is wanted
      }
    }
    start = end + 1;
    ++line;
  }
  return false;
}

class Corpus : public FilesDir, public ::testing::WithParamInterface<CorpusCase> {};

TEST_P(Corpus, SavedUnchangedAndWithOneLetterChanged) {
  const CorpusCase& c = GetParam();
  if (!std::filesystem::exists(c.Path)) {
    GTEST_SKIP() << c.Path << " is missing: install the package " << c.Package;
  }
  const Bytes file = TextOf(c);
  ASSERT_GT(file.size(), 1000u) << c.Path;
  size_t offset = 0;
  int32_t lineNo = 0, col = 0;
  ASSERT_TRUE(FindLetter(file, offset, lineNo, col)) << c.What;
  Bytes changed = file;
  changed[offset] = static_cast<char>(file[offset] + 1);
  WriteHostFile(Host("text.txt"), file);
  const std::string name = Dos("TEXT.TXT");
  Bytes unchanged;
  bool first = false, second = false;
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    TextChanged = true;
    first = SaveFile();
    unchanged = ReadHostFile(Host("text.txt"));
    LineRec* line = FirstLine();
    for (int32_t k = 1; k < lineNo && line != nullptr; ++k) line = line->Next;
    if (line == nullptr || col > LastNonBlank(line)) return;
    line->Text[col] = static_cast<uint8_t>(line->Text[col] + 1);
    TextChanged = true;
    second = SaveFile();
  });
  // What the open says once (tabs shown as blanks, substitutes).
  while (Messages.LastMessage == kMsgUnshownCharacters ||
         Messages.LastMessage == kMsgTabsAsBlanks) {
    Messages.LastMessage = 0;
    Pc->Esc();
    Pc->Settle();
  }
  EXPECT_EQ(Pc->Finish(), 0) << c.What;
  ASSERT_TRUE(first && second) << c.What;
  EXPECT_TRUE(unchanged == file) << c.What << ": saved unchanged, the file differs";
  EXPECT_TRUE(ReadHostFile(Host("text.txt")) == changed)
      << c.What << ": more than the letter of line " << lineNo << " differs";
}

INSTANTIATE_TEST_SUITE_P(Debian, Corpus, ::testing::ValuesIn(kCorpus));

}  // namespace
