// The journal with several texts open: however the session ends, the journal of a text whose
// changes were undone or saved does not outlive it (the next start would offer to recover it).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/files_fixture.h"
#include "journal/journal_form.h"
#include "platform/journal_store.h"
#include "platform/scan_codes.h"

extern char** environ;

namespace {

class JournalTexts : public FilesDir {
 protected:
  void SetUp() override {
    Args = {"first.txt", "second.txt"};
    FilesDir::SetUp();
    State = Dir + "/state";
    setenv("XDG_STATE_HOME", State.c_str(), 1);
    WriteHostFile(Host("first.txt"), "first\r\n");
    WriteHostFile(Host("second.txt"), "second\r\n");
    Pc->Start();
    Pc->Enter();  // the title box
    Pc->Settle();
  }
  void Alt(int digit) {
    Pc->Extended(static_cast<uint8_t>(kScanAlt1 + digit - 1));
    Pc->Settle();
  }
  void Keys(const std::string& typed) {
    for (size_t i = 0; i < typed.size(); ++i) {
      if (typed[i] == '^' && i + 1 < typed.size()) {
        Pc->Ctrl(typed[++i]);
      } else {
        Pc->Type(std::string(1, typed[i]));
      }
      Pc->Settle();
    }
  }
  std::vector<std::string> Journals() const {
    JournalStoreDrain();
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(State + "/yorla", ec)) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }
  std::string State;
};

// A change in the second text, undone; the session ends from the first text.
TEST_F(JournalTexts, QuitFromAnotherTextRemovesIt) {
  Alt(2);
  Keys("x");
  ASSERT_EQ(Journals().size(), 1u);
  Keys("^_");
  Alt(1);
  Keys("^KX");
  EXPECT_TRUE(Pc->Ended());
  EXPECT_TRUE(Journals().empty());
  EXPECT_EQ(ReadHostFile(Host("second.txt")), "second\r\n");
}

// The second text saved, the session ended from the first.
TEST_F(JournalTexts, SaveThenQuitFromAnotherTextLeavesNone) {
  Alt(2);
  Keys("x^KS");
  Alt(1);
  Keys("^KX");
  EXPECT_TRUE(Pc->Ended());
  EXPECT_TRUE(Journals().empty());
  EXPECT_EQ(ReadHostFile(Host("second.txt")), "xsecond\r\n");
}

// Each text with unsaved changes has a journal of its own; saving one removes only its own, and
// the other's still replays to that text as it stands.
TEST_F(JournalTexts, EachTextHasItsOwnJournal) {
  Keys("a");
  Alt(2);
  Keys("b");
  ASSERT_EQ(Journals().size(), 2u);
  const std::string second = JournalStorePath(CurrentFileName);
  Alt(1);
  Keys("^KS");
  const std::vector<std::string> left = Journals();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(State + "/yorla/" + left[0], second);
  std::vector<JournalLine> text;
  const JournalReading r = ReplayJournal(ReadHostFile(second), text);
  EXPECT_EQ(r.Verdict, JournalVerdict::Whole);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0].Chars, "bsecond");
  EXPECT_EQ(ReadHostFile(Host("first.txt")), "afirst\r\n");
}

// A block moved out of one text into another changes both: the journal of the text it left
// replays to that text as it stands, without the lines that went.
TEST_F(JournalTexts, ABlockMovedOutIsInTheJournalOfItsText) {
  Keys("^QD^Mx^E^KB^KK");  // first: "first", "x"; the block its first line
  const std::string first = JournalStorePath(CurrentFileName);
  Alt(2);
  Keys("^KV");  // moved into second, below its line
  Alt(1);
  Keys("z");  // first: "x" alone, "z" typed into it
  ASSERT_EQ(Journals().size(), 2u);
  std::vector<JournalLine> text;
  const JournalReading r = ReplayJournal(ReadHostFile(first), text);
  EXPECT_EQ(r.Verdict, JournalVerdict::Whole);
  std::vector<std::string> replayed, shown;
  for (const JournalLine& l : text) replayed.push_back(l.Chars);
  for (int row = 5; row <= 25; ++row) {  // the text as the editor has it
    std::string s = Pc->RowText(row);
    s.erase(s.find_last_not_of(' ') + 1);
    if (s.empty()) break;
    shown.push_back(s);
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find('z'), std::string::npos) << shown[0];
  EXPECT_EQ(replayed, shown);
}

constexpr const char* kKilledDirVariable = "YORLA_TEXTS_KILL_DIR";

// The killed editor's side: both texts changed, every byte handed over on disk, then it waits
// for the kill.
TEST(JournalTextsChild, ChangesBothTexts) {
  const char* dir = std::getenv(kKilledDirVariable);
  if (dir == nullptr) GTEST_SKIP() << "run by JournalTexts.BothRecoveredAfterSigkill";
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  Headless pc({.Args = {"first.txt", "second.txt"}, .StartDir = dir});
  setenv("XDG_STATE_HOME", (std::string(dir) + "/state").c_str(), 1);  // the machine's own
  pc.Start();
  pc.Enter();
  pc.Settle();
  pc.Type("one");
  pc.Settle();
  pc.Extended(static_cast<uint8_t>(kScanAlt1 + 1));
  pc.Settle();
  pc.Type("two");
  pc.Settle();
  JournalStoreDrain();
  WriteHostFile(std::string(dir) + "/ready", "ready");
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Two texts changed in an editor killed with SIGKILL: the next start on each file offers its
// own journal, and recovers that text's changes.
TEST(JournalTextsKilled, BothRecoveredAfterSigkill) {
  const std::string dir = MakeTempDir();
  WriteHostFile(dir + "/first.txt", "first\r\n");
  WriteHostFile(dir + "/second.txt", "second\r\n");
  setenv(kKilledDirVariable, dir.c_str(), 1);
  const std::string filter = "--gtest_filter=JournalTextsChild.ChangesBothTexts";
  const char* argv[] = {"/proc/self/exe", filter.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(argv),
                        environ),
            0);
  unsetenv(kKilledDirVariable);
  const auto began = std::chrono::steady_clock::now();
  while (ReadHostFile(dir + "/ready").empty() &&
         std::chrono::steady_clock::now() - began < std::chrono::seconds(60)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the editor ended by itself";
  ASSERT_EQ(ReadHostFile(dir + "/ready"), "ready") << "the editor never had both texts changed";
  const struct {
    const char* File;
    const char* Recovered;
  } kCases[] = {{"first.txt", "onefirst"}, {"second.txt", "twosecond"}};
  for (const auto& c : kCases) {
    Headless pc({.Args = {c.File}, .StartDir = dir});
    setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    pc.Start();
    pc.Enter();
    pc.Settle();
    bool asked = false;
    for (int row = 1; row <= 25; ++row) {
      asked = asked || pc.RowText(row).find("Recover (Y/N)?") != std::string::npos;
    }
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += pc.RowText(row) + "\n";
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir + "/state/yorla", ec)) {
      screen += e.path().string() + "\n";
    }
    ASSERT_TRUE(asked) << c.File << ": no journal offered\n" << screen;
    pc.Type("Y");
    pc.Settle();
    const Text text = CurrentText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0].Chars, c.Recovered) << c.File;
  }
}

}  // namespace
