// The checker against small dictionaries the tests write, and against Debian's own where they
// are installed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/spell_files.h"
#include "spell/spelling.h"
#include "ui/message_numbers.h"
#include "spell_fixture.h"

namespace {

using spell_test::Ed;
using spell_test::SetEnv;
using spell_test::SpellFiles;

// Runs the word checker, its suggestions, the dictionary search and the personal word list through
// their public calls, first on small dictionaries and then on installed ones. SpellFiles points
// DICPATH, YORLA_DICTS and XDG_DATA_HOME at a temporary directory and calls InitSpelling, so the
// next call loads from there; its destructor unsets them and resets again. Environment and checker
// state are shared by the whole process, so a test that changes them must put them back. The
// full-disk case runs in a child process with its own mount.
TEST(SpellChecker, KnownAndUnknownWordsByScript) {
  SpellFiles files;
  EXPECT_EQ(StartSpelling(), 0);
  const struct {
    std::string Word;
    bool Known;
  } cases[] = {
      {"house", true}, {"House", true}, {"HOUSE", true}, {"hause", false},
      {Ed("проверка"), true}, {Ed("Проверка"), true}, {Ed("ПРОВЕРКА"), true},
      {Ed("провеока"), false}, {Ed("ёлка"), true},
      // Each script goes to its own language: the Russian dictionary's Latin word and the
      // English dictionary's Cyrillic word are not taken.
      {"cat", true}, {Ed("кот"), false},
      {Ed("дoм"), false},  // a Latin o among Cyrillic letters
      {"well-known", true}, {"well-knwn", false}, {"don't", true}, {"won't", false},
      // Compounds of a Latin and a Cyrillic word: each part in its own script's dictionary.
      {Ed("house-дом"), true}, {Ed("дом-house"), true}, {Ed("world-мир-house"), true},
      {Ed("cat-дом"), true}, {Ed("e-книга"), true},
      {Ed("hause-дом"), false}, {Ed("house-дм"), false}, {Ed("кот-house"), false},
      {Ed("house-дoм"), false},  // a part that mixes scripts itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Word);
    EXPECT_EQ(WordKnown(c.Word), c.Known);
    EXPECT_EQ(WordKnown(c.Word), c.Known);  // the same from the cache
  }
}

TEST(SpellChecker, SuggestionsBestFirstInTheEditorsCodes) {
  SpellFiles files;
  StartSpelling();
  // at(0) pins the ranking, and it throws on an empty list, so having no suggestions fails the
  // test too.
  EXPECT_EQ(WordSuggestions(Ed("провеока")).at(0), Ed("проверка"));  // from KOI8-R
  EXPECT_EQ(WordSuggestions(Ed("елка")).at(0), Ed("ёлка"));
  EXPECT_EQ(WordSuggestions("wrld").at(0), "world");
  // The dictionary offers café and cat; the screen cannot show é.
  EXPECT_EQ(WordSuggestions("caf"), std::vector<std::string>{"cat"});
  // The second argument caps the list; only the upper bound is checked, so an empty list would
  // pass.
  EXPECT_LE(WordSuggestions("xxxxxxxxxxxxx", 3).size(), 3u);
}

TEST(SpellChecker, IgnoredWordsCountAsKnownUntilTheNextRun) {
  SpellFiles files;
  // No StartSpelling comes first: after InitSpelling, WordKnown has to load what it needs by
  // itself.
  EXPECT_FALSE(WordKnown("yorla"));
  IgnoreWord("yorla");
  EXPECT_TRUE(WordKnown("yorla"));
  // Starts a new run. The ignored word was held only in memory, so this reset forgets it.
  InitSpelling();
  EXPECT_FALSE(WordKnown("yorla"));
}

TEST(SpellChecker, AMissingLanguageIsSaidOnceAndItsWordsPass) {
  {
    // Each fixture has its own block so that its destructor runs before the next constructor;
    // otherwise it would unset the variables the next one had just set.
    SpellFiles files("ru_TEST,en_NONE");
    EXPECT_EQ(StartSpelling(), kMsgNoEnglishDictionary);
    EXPECT_EQ(StartSpelling(), 0);
    EXPECT_TRUE(WordKnown("hause"));  // nothing to check it against
    EXPECT_FALSE(WordKnown(Ed("провеока")));
  }
  {
    SpellFiles files("en_TEST");
    EXPECT_EQ(StartSpelling(), kMsgNoRussianDictionary);
    EXPECT_TRUE(WordKnown(Ed("провеока")));
    EXPECT_FALSE(WordKnown("hause"));
  }
  {
    // Joined to DICPATH, the second name would reach real files (dicts/../dicts/en_TEST.aff), so
    // the "no dictionaries" result shows that the name itself was refused.
    SpellFiles files("xx_NONE,../dicts/en_TEST");  // a name that climbs out is never looked up
    EXPECT_EQ(StartSpelling(), kMsgNoDictionaries);
    // Unlike a single absent language, having no dictionary at all is reported on every call.
    EXPECT_EQ(StartSpelling(), kMsgNoDictionaries);
  }
}

TEST(SpellChecker, DictionaryPlacesInOrder) {
  SpellFiles files;
  files.Dir().Write("first/en_TEST.aff", "SET UTF-8\n");
  files.Dir().Write("first/en_TEST.dic", "1\nfirst\n");
  files.Dir().Write("only_aff/en_TEST.aff", "SET UTF-8\n");
  // Searched left to right: only_aff has no .dic and is passed over, then first wins over dicts,
  // which also holds an en_TEST.
  SetEnv("DICPATH", files.Dir() / "only_aff" + ":" + files.Dir() / "first" + ":" +
                        files.Dir() / "dicts");
  std::string aff, dic;
  ASSERT_TRUE(HostFindDictionary("en_TEST", aff, dic));
  EXPECT_EQ(dic, files.Dir() / "first/en_TEST.dic");
  unsetenv("YORLA_DICTS");
  EXPECT_EQ(HostDictionaryNames(), (std::vector<std::string>{"ru_RU", "en_US"}));
  // The empty entry and the one with slashes are dropped, and the order of the rest is kept.
  SetEnv("YORLA_DICTS", "ru_RU,,en_GB,/etc/passwd");
  EXPECT_EQ(HostDictionaryNames(), (std::vector<std::string>{"ru_RU", "en_GB"}));
}

TEST(PersonalWords, ReadAtTheStartAndAppendedWhole) {
  SpellFiles files;
  // Written after the fixture's InitSpelling but before the first lookup, which is when the list
  // is read.
  files.SetWordList("yorla\r\nпривет\n\nqwerty");  // CR LF, a blank line, no last line end
  EXPECT_TRUE(WordKnown("yorla"));
  EXPECT_TRUE(WordKnown("Yorla"));
  EXPECT_TRUE(WordKnown(Ed("привет")));
  EXPECT_TRUE(WordKnown("qwerty"));
  EXPECT_FALSE(WordKnown("asdf"));
  EXPECT_EQ(AddPersonalWord("asdf"), 0);
  EXPECT_EQ(AddPersonalWord(Ed("ёжик")), 0);
  EXPECT_TRUE(WordKnown("asdf"));
  EXPECT_TRUE(WordKnown("Asdf"));
  // Old bytes stay as they were, CR LF and blank line included. A line end is put after "qwerty"
  // first, or the new word would join it as "qwertyasdf". Words go in as editor codes and are
  // stored as UTF-8.
  EXPECT_EQ(files.WordList(), "yorla\r\nпривет\n\nqwerty\nasdf\nёжик\n");
  // Nothing else is left beside the list.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(files.Dir() / "data/yorla")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  // Forgets the words in memory, so the next check can pass only if the word is read back from the
  // file.
  InitSpelling();
  EXPECT_TRUE(WordKnown(Ed("ёжик")));
}

TEST(PersonalWords, AListThatIsALinkStaysOne) {
  SpellFiles files;
  files.Dir().Write("dotfiles/words", "kept\n");
  std::filesystem::create_directories(files.Dir() / "data/yorla");
  std::filesystem::create_symlink(files.Dir() / "dotfiles/words", files.Dir() / "data/yorla/words");
  // Under the common umask 022 a newly made file would get 0644, so 0640 shows whether the mode
  // was carried over.
  chmod((files.Dir() / "dotfiles/words").c_str(), 0640);
  EXPECT_EQ(AddPersonalWord("asdf"), 0);
  // Renaming a new file onto the list's own path would have replaced the link with a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(files.Dir() / "data/yorla/words"));
  EXPECT_EQ(files.Dir().Read("dotfiles/words"), "kept\nasdf\n");
  struct stat st {};
  // stat follows links, but the target is named directly here, so this is the mode of the real
  // list.
  ASSERT_EQ(stat((files.Dir() / "dotfiles/words").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(PersonalWords, AFreshListIsMadeWithItsDirectories) {
  SpellFiles files;
  SetEnv("XDG_DATA_HOME", "relative/path");  // not absolute: the default place is taken
  const char* home = std::getenv("HOME");
  // Copied now because setenv may invalidate the string getenv returned; afterwards the pointer
  // only tells whether HOME was set.
  const std::string savedHome = home == nullptr ? "" : home;
  SetEnv("HOME", files.Dir() / "home");
  EXPECT_EQ(HostWordListPath(), files.Dir() / "home/.local/share/yorla/words");
  EXPECT_EQ(AddPersonalWord("asdf"), 0);
  EXPECT_EQ(files.Dir().Read("home/.local/share/yorla/words"), "asdf\n");
  // The fixture does not restore HOME. An unset HOME must be unset again, not left as an empty
  // string.
  if (home == nullptr) {
    unsetenv("HOME");
  } else {
    SetEnv("HOME", savedHome);
  }
}

// A disk too full for the new list: the old list stays as it was and no stray file is left.
void CheckFullDisk(const std::string& dir) {
  SpellFiles files;
  // Only the word list moves to the small disk; the dictionaries stay in the fixture's directory
  // and still load.
  SetEnv("XDG_DATA_HOME", dir);
  std::filesystem::create_directory(dir + "/yorla");
  WriteHostFile(dir + "/yorla/words", "kept\n");
  {
    FILE* fill = std::fopen((dir + "/fill").c_str(), "wb");
    ASSERT_NE(fill, nullptr);
    const std::string block(4096, 'f');
    // fwrite alone may only fill the buffer, so fflush is needed to see the disk refuse. With 4
    // KiB pages, 64k is 16 pages and the list holds one, so at most 15 blocks fit.
    while (std::fwrite(block.data(), 1, block.size(), fill) == block.size() &&
           std::fflush(fill) == 0) {
    }
    std::fclose(fill);
  }
  // 8000 bytes cannot fit in the unused rest of the old list's 4 KiB page, where a short word
  // could.
  EXPECT_EQ(AddPersonalWord(std::string(8000, 'w')), kMsgDiskFull);
  EXPECT_EQ(ReadHostFile(dir + "/yorla/words"), "kept\n");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir + "/yorla")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(PersonalWordsFullDiskChild, Check) {
  // Set only by the parent test below, so an ordinary run of the suite skips this one.
  const char* dir = std::getenv("YORLA_FULL_DISK_DIR");
  if (dir == nullptr) GTEST_SKIP() << "runs inside PersonalWords.AFullDiskLeavesTheOldList";
  CheckFullDisk(dir);
}

TEST(PersonalWords, AFullDiskLeavesTheOldList) {
  TempDir temp;
  const std::string dir = temp / "disk";
  std::filesystem::create_directory(dir);
  const std::string mount = "mount -t tmpfs -o size=64k tmpfs '" + dir + "'";
  // A trial mount. It lives in the private namespace and goes away with the shell, so the real run
  // has to mount again.
  if (std::system(("unshare -m sh -c \"" + mount + "\" > /dev/null 2>&1").c_str()) != 0) {
    GTEST_SKIP() << "no mount namespace with a tmpfs of its own here (needs root)";
  }
  // Resolved here because inside the shell /proc/self/exe would name the shell.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string log = temp / "log";
  // Mount and test share one shell because the mount is visible only in its namespace. A failed
  // mount stops at &&, and exec makes the test's exit status the command's.
  const std::string command = "YORLA_FULL_DISK_DIR='" + dir + "' unshare -m sh -c \"" + mount +
                              " && exec '" + self +
                              "' --gtest_filter=PersonalWordsFullDiskChild.Check\" > '" + log +
                              "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadHostFile(log);
}

// Debian's dictionaries, where they are installed.
class RealDictionaries : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both languages are required; a skip in SetUp also keeps the test body from running.
    for (const char* name : {"ru_RU", "en_US"}) {
      std::string aff, dic;
      if (!HostFindDictionary(name, aff, dic)) {
        GTEST_SKIP() << name << " is not installed (Debian: hunspell-ru, hunspell-en-us)";
      }
    }
    InitSpelling();
  }
  // Drops the installed dictionaries so that the next test loads its own.
  void TearDown() override { InitSpelling(); }
};

TEST_F(RealDictionaries, RussianAndEnglish) {
  // Cleared before StartSpelling loads anything, so the default places and the default names ru_RU
  // and en_US are used whatever the calling shell had set.
  unsetenv("DICPATH");
  unsetenv("YORLA_DICTS");
  ASSERT_EQ(StartSpelling(), 0);
  EXPECT_FALSE(WordKnown(Ed("провеока")));
  const std::vector<std::string> s = WordSuggestions(Ed("провеока"));
  // Only presence is asked for, as the order depends on the contents of the installed dictionary.
  EXPECT_NE(std::find(s.begin(), s.end(), Ed("проверка")), s.end());
  const std::vector<std::string> e = WordSuggestions("wrld");
  EXPECT_NE(std::find(e.begin(), e.end(), "world"), e.end());
  EXPECT_TRUE(WordKnown(Ed("пересмотревшими")));
  EXPECT_TRUE(WordKnown("checker"));
  EXPECT_TRUE(WordKnown(Ed("Ёлка")));
}

// The Latin-Cyrillic compounds of the Russian Debian FAQ, as hunspell -d ru_RU,en_US -l judges
// them: known when each part is.
TEST_F(RealDictionaries, CompoundsOfALatinAndACyrillicWord) {
  unsetenv("DICPATH");
  unsetenv("YORLA_DICTS");
  ASSERT_EQ(StartSpelling(), 0);
  const char* const known[] = {
      "CD-диска", "CD-диске", "CD-диски", "CD-дисков", "CD-образа", "Debian-пакета",
      "HTTP-зеркало", "Linux-архива", "Linux-машине", "Linux-система", "RC-ошибки", "RC-ошибку",
      "USB-накопитель", "Unix-подобной", "Unix-подобным", "Unix-подобных", "Unix-системе",
      "Unix-совместимой", "Unix-утилиты", "WWW-архивы", "X-приложений", "binary-архитектура",
      "binary-что", "info-файлах", "man-страницах", "man-страницы", "man-файлов",
      "source-версия", "не-Debian", "CD-диск", "Unix-подобная", "man-страница",
  };
  for (const char* w : known) EXPECT_TRUE(WordKnown(Ed(w))) << w;
  // Case counts: "не-Debian" is known above, while "debian" and "linux" in lower case are not. In
  // the last two the Cyrillic part is misspelt.
  const char* const unknown[] = {"apt-репозиторий", "debian-тема", "не-linux", "USB-накапитель", "CD-дикс"};
  for (const char* w : unknown) EXPECT_FALSE(WordKnown(Ed(w))) << w;
}

}  // namespace
