// The journal of unsaved changes, the whole program on the headless host: the keys typed, the
// editor dropped without ending it (as a kill leaves it), and the journal it left replayed onto
// the text the file gave; every byte-prefix of a journal; and when the journal goes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "files/files_fixture.h"
#include "journal/journal_form.h"
#include "platform/journal_store.h"

namespace {

std::vector<JournalLine> AsJournal(const Text& text) {
  std::vector<JournalLine> lines;
  for (const TextLine& l : text) lines.push_back({l.Chars, l.Soft});
  return lines;
}

const char* const kLetter =
    "Dear Ann,\r\n"
    "\r\n"
    "the garden is green again and the apple tree has more blossom than\r\n"
    "ever before. Come and see it.\r\n"
    "\r\n"
    "Yours, Bob\r\n";

class Journal : public FilesDir {
 protected:
  void SetUp() override {
    Args = {"letter.txt"};
    FilesDir::SetUp();
    State = Dir + "/state";
    setenv("XDG_STATE_HOME", State.c_str(), 1);
    WriteHostFile(Host("letter.txt"), kLetter);
    Pc->Start();
    Pc->Enter();  // the title box
    Pc->Settle();
    Base = CurrentText();
  }
  // Types the keys one at a time ('^' makes the next one a control key), keeping each text the
  // editor has between them.
  void Keys(const std::string& script) {
    for (size_t i = 0; i < script.size(); ++i) {
      if (script[i] == '^' && i + 1 < script.size()) {
        Pc->Ctrl(script[++i]);
      } else if (script[i] == '\r') {
        Pc->Enter();
      } else {
        Pc->Type(std::string(1, script[i]));
      }
      Pc->Settle();
      Had.push_back(AsJournal(CurrentText()));
    }
  }
  // The journals in the state directory.
  std::vector<std::string> Journals() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(State + "/yorla", ec)) {
      names.push_back(e.path().string());
    }
    return names;
  }
  // The bytes of the one journal there, once everything handed to the store is on disk.
  Bytes TheJournal() {
    JournalStoreDrain();
    const std::vector<std::string> names = Journals();
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? Bytes() : ReadHostFile(names[0]);
  }

  std::string State;
  Text Base;
  std::vector<std::vector<JournalLine>> Had;  // every text the editor had
};

// Scripts of the editing commands: typing, new lines, deletes, block moves and copies,
// reformat, undo and redo.
const char* const kScripts[] = {
    "Hello",
    "^Xxyz\r\rabc^H^H",
    "^X^Y^Y^Yq",
    "^X^KB^X^X^KK^C^KV",
    "^X^X^KB^X^KK^C^KC^KY",
    "^X^X^Xword word word word word word word word word^B",
    "abc^_^_def^^^_",
    "^X^X^G^G^G^T^T^Mnew\r^_^_^^",
};

class JournalScripts : public Journal, public ::testing::WithParamInterface<const char*> {};

// The editor dropped without ending it leaves a journal that, replayed onto the file's text,
// gives the text as it stood, every time.
TEST_P(JournalScripts, ReplaysToTheText) {
  Keys(GetParam());
  std::vector<JournalLine> text = AsJournal(Base);
  const JournalReading r = ReplayJournal(TheJournal(), text);
  EXPECT_EQ(r.Verdict, JournalVerdict::Whole);
  EXPECT_EQ(text, AsJournal(CurrentText())) << "script " << GetParam();
  EXPECT_EQ(r.Base.DosPath, Dos("LETTER.TXT"));
  EXPECT_TRUE(r.Base.FileExisted);
  EXPECT_EQ(r.Base.FileSize, static_cast<int64_t>(std::string(kLetter).size()));
}

INSTANTIATE_TEST_SUITE_P(Keys, JournalScripts, ::testing::ValuesIn(kScripts));

// A journal cut at any byte gives a text the editor really had (the last whole record), or is
// refused; never another text.
TEST_F(Journal, EveryPrefixGivesATextItHad) {
  Had.push_back(AsJournal(Base));
  Keys("^Xab\rc^Y^KB^X^KK^C^KVxy^_^B");
  const Bytes journal = TheJournal();
  int32_t records = -1;
  for (size_t n = 0; n <= journal.size(); ++n) {
    std::vector<JournalLine> text = AsJournal(Base);
    const JournalReading r = ReplayJournal(std::string_view(journal).substr(0, n), text);
    if (r.Verdict == JournalVerdict::Foreign) continue;  // the magic itself cut
    ASSERT_TRUE(r.Verdict == JournalVerdict::Whole || r.Verdict == JournalVerdict::Cut)
        << "prefix of " << n << " bytes";
    EXPECT_TRUE(std::find(Had.begin(), Had.end(), text) != Had.end()) << "prefix of " << n << " bytes";
    EXPECT_GE(r.Records, records);
    records = r.Records;
  }
  EXPECT_GT(records, 3);
}

// Damage and foreign bytes are refused, the text left as given.
TEST_F(Journal, DamageIsRefused) {
  Keys("^Xabc\rdef");
  const Bytes journal = TheJournal();
  struct Case {
    const char* What;
    Bytes Data;
    JournalVerdict Verdict;
  };
  Bytes flipped = journal;
  flipped[flipped.size() - 6] ^= 0x20;
  Bytes newer = journal;
  newer[14] = static_cast<char>(kJournalVersion + 1);
  const Case cases[] = {
      {"foreign", "Some other file\n", JournalVerdict::Foreign},
      {"empty", "", JournalVerdict::Foreign},
      {"a byte of a record flipped", flipped, JournalVerdict::Damaged},
      {"a newer version", newer, JournalVerdict::Newer},
  };
  for (const Case& c : cases) {
    std::vector<JournalLine> text = AsJournal(Base);
    EXPECT_EQ(ReplayJournal(c.Data, text).Verdict, c.Verdict) << c.What;
    EXPECT_EQ(text, AsJournal(Base)) << c.What;
  }
  // Onto another text than the one it started from: refused.
  std::vector<JournalLine> other = {{"x", false}};
  EXPECT_EQ(ReplayJournal(journal, other).Verdict, JournalVerdict::Damaged);
}

// The journal is private: its directory 0700, the file 0600; nothing before the first change.
TEST_F(Journal, PrivateAndOnlyAfterAChange) {
  EXPECT_TRUE(Journals().empty());
  Keys("a");
  TheJournal();
  struct stat st {};
  ASSERT_EQ(stat((State + "/yorla").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(Journals().size(), 1u);
  ASSERT_EQ(stat(Journals()[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Synced soon after a change, and nothing written or synced while nothing changes.
TEST_F(Journal, NothingWrittenWhileIdle) {
  Keys("abc");
  const Bytes journal = TheJournal();
  const int64_t syncs = JournalStoreSyncCount();
  Pc->Pause(3000);
  Pc->Settle();
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_EQ(JournalStoreSyncCount(), syncs);
  EXPECT_EQ(TheJournal(), journal);
}

// A save removes the journal, the next change starts a new one from the file saved.
TEST_F(Journal, SaveRemovesIt) {
  Keys("abc");
  TheJournal();
  Keys("^KS");
  EXPECT_TRUE(Journals().empty());
  const Text saved = CurrentText();
  Keys("x");
  std::vector<JournalLine> text = AsJournal(saved);
  EXPECT_EQ(ReplayJournal(TheJournal(), text).Verdict, JournalVerdict::Whole);
  EXPECT_EQ(text, AsJournal(CurrentText()));
}

// Quitting with the changes abandoned removes it.
TEST_F(Journal, QuitRemovesIt) {
  Keys("abc");
  TheJournal();
  Keys("^KXN");
  EXPECT_TRUE(Pc->Ended());
  EXPECT_TRUE(Journals().empty());
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), kLetter);
}

// A save that fails keeps it (the file's place is taken by a directory meanwhile).
TEST_F(Journal, FailedSaveKeepsIt) {
  Keys("abc");
  const Bytes before = TheJournal();
  std::filesystem::remove(Host("letter.txt"));
  std::filesystem::create_directory(Host("letter.txt"));
  Keys("^KS");
  Pc->Esc();
  Pc->Settle();
  EXPECT_EQ(TheJournal(), before);
}

// An ending signal (the terminal hung up) keeps it, as does a run dropped without an end.
TEST_F(Journal, HangUpKeepsIt) {
  Keys("abc");
  const Bytes before = TheJournal();
  Pc->EndSession(1);
  Pc->Finish();
  EXPECT_EQ(TheJournal(), before);
}

// A journal already there for the file (a crash, another session) is left alone, and this
// session keeps none.
TEST_F(Journal, OneThereIsLeftAlone) {
  Keys("abc");
  const Bytes first = TheJournal();
  const std::string path = Journals()[0];
  Pc->Restart(HeadlessConfig{.Args = {"letter.txt"}, .StartDir = Dir});
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Keys("xyz^KS");
  JournalStoreDrain();
  ASSERT_EQ(Journals().size(), 1u);
  EXPECT_EQ(ReadHostFile(path), first);
}

}  // namespace
