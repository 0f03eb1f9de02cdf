// New files named on the command line, in the whole program: each is made under the name as the
// user typed it (small letters, Cyrillic, blanks), as the name prompts make one; a name in
// capitals only, as DOS names were, in small letters. Files that are there open as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/scan_codes.h"
#include "support/start_settings.h"
#include "support/temp_dir.h"

namespace {

// The names in a host directory, byte for byte.
std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

struct StartNames : ::testing::Test {
  StartSettings settings{WithoutKeyboardChart()};
  TempDir dir;
  std::unique_ptr<Headless> pc;
  // The program on `args` in the test's directory, past the title box.
  void Start(std::vector<std::string> args) {
    pc = std::make_unique<Headless>(HeadlessConfig{.Args = std::move(args), .StartDir = dir.Path()});
    pc->Start();
    pc->Enter();
    pc->Settle();
    // Each new file is asked about as the ring opens it.
    for (int asked = 0; pc->RowText(11).find("File is new") != std::string::npos && asked < 9; ++asked) {
      pc->Type("y");
      pc->Settle();
    }
  }
  // Typed into the current text, then ^K S.
  void TypeAndSave(const std::string& typed) {
    pc->Type(typed);
    pc->Ctrl('K');
    pc->Type("s");
    pc->Settle();
  }
  void Quit() {
    pc->Ctrl('K');
    pc->Type("x");
    pc->Settle();
    EXPECT_EQ(pc->Finish(), 0);
    pc.reset();
  }
  void TearDown() override {
    if (pc) pc->Finish();
  }
};

TEST_F(StartNames, ANewFileIsMadeUnderTheNameAsTyped) {
  const struct {
    const char* Typed;  // the command line's name
    const char* Made;   // the host file's name
  } cases[] = {
      {"Notes.txt", "Notes.txt"},
      {"Заметки.txt", "Заметки.txt"},
      {"My Plan.md", "My Plan.md"},
      {"README", "readme"},  // capitals only: a DOS name, as the prompts make it
      {"notes.txt", "notes.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    Start({c.Typed});
    TypeAndSave("hello");
    Quit();
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{c.Made});
    EXPECT_EQ(dir.Read(c.Made), "hello\n");
  }
}

// Several names, each in a window of its own as the ring opens them: the new ones are made as
// typed, the ones that are there (under any spelling DOS would take) are opened and kept.
TEST_F(StartNames, EachNewFileOfTheRingIsMadeAsTyped) {
  dir.Write("Letter.txt", "dear\n");
  dir.Write("Счёт.txt", "сумма\n");
  Start({"Notes.txt", "Заметки.txt", "LETTER.TXT", "Todo List.md", "Счёт.txt"});
  const char* typed[] = {"one", "two", "three", "four", "five"};
  for (const char* t : typed) {
    TypeAndSave(t);
    pc->Extended(kScanF6);
    pc->Settle();
  }
  Quit();
  // The two that were there keep their names, each with the backup its save made.
  EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"Notes.txt", "Заметки.txt", "Letter.txt", "Letter.bak",
                                                        "Todo List.md", "Счёт.txt", "Счёт.bak"}));
  EXPECT_EQ(dir.Read("Notes.txt"), "one\n");
  EXPECT_EQ(dir.Read("Заметки.txt"), "two\n");
  EXPECT_EQ(dir.Read("Letter.txt"), "threedear\n");
  EXPECT_EQ(dir.Read("Todo List.md"), "four\n");
  EXPECT_EQ(dir.Read("Счёт.txt"), "fiveсумма\n");
}

}  // namespace
