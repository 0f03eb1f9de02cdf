// The journal with several texts open: however the session ends, the journal of a text whose
// changes were undone or saved does not outlive it (the next start would offer to recover it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/files_fixture.h"
#include "platform/journal_store.h"
#include "platform/scan_codes.h"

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

}  // namespace
