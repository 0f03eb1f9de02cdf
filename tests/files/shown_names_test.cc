// File names on the screen as a Linux user knows them: the header shows the Linux path (relative
// to the start directory, "~/..." under the home directory, shortened from the left, Cyrillic in
// its own letters, by its alias only where the screen has no letters for a name), and the open
// prompt takes a Cyrillic name from either layout and opens the file of that name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/charset.h"
#include "platform/headless/headless.h"
#include "platform/utf8.h"
#include "support/start_settings.h"
#include "support/temp_dir.h"

namespace {

// UTF-8 as the screen's codes.
std::string Codes(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const Utf8StepRec step = Utf8Decode(utf8, i);
    out += static_cast<char>(step.Char < 0x80 ? step.Char : CharsetCode(step.Char));
    i += static_cast<size_t>(step.Used);
  }
  return out;
}

// The header without the blanks after it.
std::string Header(const Headless& pc) {
  std::string h = pc.RowText(1).substr(0, 50);
  h.erase(h.find_last_not_of(' ') + 1);
  return h;
}

// $HOME for one test.
struct HomeIs {
  std::string Saved;
  bool Had;
  explicit HomeIs(const std::string& home) : Had(std::getenv("HOME") != nullptr) {
    if (Had) Saved = std::getenv("HOME");
    setenv("HOME", home.c_str(), 1);
  }
  ~HomeIs() {
    if (Had) {
      setenv("HOME", Saved.c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }
};

struct ShownNames : ::testing::Test {
  StartSettings settings{WithoutKeyboardChart()};
  TempDir dir;
  std::unique_ptr<Headless> pc;
  // The program started in `start` (below the test's directory) on `args`, past the title box.
  void Start(const std::string& start, std::vector<std::string> args) {
    std::filesystem::create_directories(dir / start);
    pc = std::make_unique<Headless>(HeadlessConfig{.Args = std::move(args), .StartDir = dir / start});
    pc->Start();
    pc->Enter();
    pc->Settle();
  }
  void TearDown() override {
    if (pc) pc->Finish();
  }
};

TEST_F(ShownNames, ANameInTheStartDirectoryIsShownAsItIs) {
  dir.Write("work/Letter to Ann.txt", "Dear Ann\n");
  Start("work", {"Letter to Ann.txt"});
  EXPECT_EQ(Header(*pc), "File: Letter to Ann.txt UTF-8");
}

TEST_F(ShownNames, AUtf8NameShowsInItsOwnLetters) {
  dir.Write("work/Заметки.txt", "Купить хлеб\n");
  Start("work", {"Заметки.txt"});
  EXPECT_EQ(Header(*pc), Codes("File: Заметки.txt UTF-8"));
  EXPECT_EQ(pc->RowText(5).substr(0, 11), Codes("Купить хлеб"));
}

TEST_F(ShownNames, ANameBelowTheStartDirectoryIsRelative) {
  dir.Write("work/docs/a.txt", "a\n");
  Start("work", {"docs/a.txt"});
  EXPECT_EQ(Header(*pc), "File: docs/a.txt UTF-8");
}

TEST_F(ShownNames, ANameUnderHomeStartsWithTheTilde) {
  HomeIs home(dir / "home");
  dir.Write("home/notes/plan.txt", "plan\n");
  Start("elsewhere", {dir / "home/notes/plan.txt"});
  EXPECT_EQ(Header(*pc), "File: ~/notes/plan.txt UTF-8");
}

TEST_F(ShownNames, ALongPathIsShortenedFromTheLeft) {
  const std::string deep = "outside/" + std::string(30, 'd') + "/" + std::string(20, 'e');
  dir.Write(deep + "/letter.txt", "x\n");
  Start("work", {dir / (deep + "/letter.txt")});
  // The root, "...", and the end from the start of a name.
  EXPECT_EQ(Header(*pc), "File: /.../" + std::string(20, 'e') + "/letter.txt UTF-8");
}

TEST_F(ShownNames, ANameTheScreenCannotShowIsShownByItsAlias) {
  dir.Write("work/日本.txt", "x\n");
  Start("work", {"日本.txt"});
  const std::string h = Header(*pc);
  EXPECT_EQ(h.substr(0, 6), "File: ");
  EXPECT_NE(h.find("~1.TXT"), std::string::npos) << h;
  for (char c : h) EXPECT_LT(static_cast<uint8_t>(c), 0x80) << h;  // no bytes of the UTF-8
}

// The open prompt: a Cyrillic name typed as the desktop's layout sends it, or through F12's
// built-in layout, opens the file of that name; its default is the name as the user knows it.
TEST_F(ShownNames, ACyrillicNameTypedAtTheOpenPromptOpensThatFile) {
  dir.Write("work/Заметки.txt", "заметка\n");
  dir.Write("work/счёт.txt", "счёт\n");
  Start("work", {});
  ASSERT_NE(pc->RowText(10).find("Open File:"), std::string::npos);
  pc->Type(Codes("Заметки.txt"));  // the desktop's layout: the editor's codes arrive
  pc->Enter();
  pc->Settle();
  EXPECT_EQ(Header(*pc), Codes("File: Заметки.txt UTF-8"));
  EXPECT_EQ(pc->RowText(5).substr(0, 7), Codes("заметка"));

  pc->Ctrl('K');
  pc->Type("q");  // close, then the open prompt
  pc->Settle();
  ASSERT_NE(pc->RowText(10).find("Open File:"), std::string::npos) << pc->RowText(10);
  EXPECT_EQ(pc->RowText(10).substr(13, 11), Codes("Заметки.txt"));  // the default
  pc->SetFlags(kFlagScrollLock);  // F12: the built-in layout; "cx`n" gives "счёт"
  pc->Type("cx`n");
  pc->SetFlags(0);
  pc->Type(".txt");
  pc->Enter();
  pc->Settle();
  EXPECT_EQ(Header(*pc), Codes("File: счёт.txt UTF-8"));
  EXPECT_EQ(pc->RowText(5).substr(0, 4), Codes("счёт"));
}

// Names typed as a shell user types them: "~/" and "..", and a new name made as it was typed.
TEST_F(ShownNames, TildeAndDotsAtThePromptAndANewNameAsTyped) {
  HomeIs home(dir / "home");
  dir.Write("home/todo.txt", "todo\n");
  dir.Write("up.txt", "up\n");
  Start("work", {});
  pc->Type("~/todo.txt");
  pc->Enter();
  pc->Settle();
  EXPECT_EQ(Header(*pc), "File: ~/todo.txt UTF-8");
  pc->Ctrl('K');
  pc->Type("q");
  pc->Settle();
  pc->Type("../up.txt");
  pc->Enter();
  pc->Settle();
  EXPECT_EQ(pc->RowText(5).substr(0, 2), "up");
  pc->Ctrl('K');
  pc->Type("q");
  pc->Settle();
  pc->Type(Codes("Новый План.txt"));
  pc->Enter();
  pc->Settle();
  pc->Type("y");  // "File is new. Continue"
  pc->Settle();
  pc->Type("plan");
  pc->Ctrl('K');
  pc->Type("s");
  pc->Settle();
  EXPECT_EQ(dir.Read("work/Новый План.txt"), "plan\n");
  pc->Extended(0x4D);  // Right: the header comes back from under the save's note
  pc->Settle();
  EXPECT_EQ(Header(*pc), Codes("File: Новый План.txt UTF-8"));
}

}  // namespace
