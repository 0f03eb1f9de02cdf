// The journal of unsaved changes, the whole program on the headless host: the keys typed, the
// editor dropped without ending it (as a kill leaves it), and the journal it left replayed onto
// the text the file gave; every byte-prefix of a journal; and when the journal goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "files/file_commands.h"
#include "files/files_fixture.h"
#include "frame/main_loop.h"
#include "journal/journal.h"
#include "journal/journal_form.h"
#include "journal/typist.h"
#include "platform/journal_store.h"
#include "platform/scan_codes.h"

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

  // Whether the screen shows the text anywhere.
  bool Shows(const std::string& text) const {
    for (int row = 1; row <= 25; ++row) {
      if (Pc->RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The editor started again on the file, as after a crash: the title box passed, the open
  // command at its first question (if any).
  void StartAgain() {
    Pc->Restart(HeadlessConfig{.Args = {"letter.txt"}, .StartDir = Dir});
    Pc->Start();
    Pc->Enter();
    Pc->Settle();
  }
  void Answer(char key) {
    Pc->Type(std::string(1, key));
    Pc->Settle();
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
  EXPECT_EQ(r.Base.DosPath, Dos("letter.txt"));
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

// Random keys (typing, deletes, cursor moves, block moves and copies, reformat, undo, redo),
// each action's text kept: the journal replays to the text, and each of its prefixes (cut at
// every byte) to a text the editor had.
class JournalRandomKeys : public Journal, public ::testing::WithParamInterface<int> {};

TEST_P(JournalRandomKeys, EveryPrefixGivesATextItHad) {
  Had.push_back(AsJournal(Base));
  std::mt19937 rng(static_cast<uint32_t>(GetParam()));
  for (int n = 0; n < 150; ++n) {
    for (const auto& [isCtrl, k] : RandomAction(rng).Keys) {
      if (isCtrl) {
        Pc->Ctrl(k);
      } else if (k == '\r') {
        Pc->Enter();
      } else {
        Pc->Type(std::string(1, k));
      }
      Pc->Settle();
      for (int row = 1; row <= 25; ++row) {  // a message waits for ESC; a question gets N
        const std::string r = Pc->RowText(row);
        if (r.find("Press ESC") != std::string::npos) {
          Pc->Esc();
          Pc->Settle();
        } else if (r.find("(Y/N)") != std::string::npos) {
          Pc->Type("N");
          Pc->Settle();
        }
      }
    }
    Had.push_back(AsJournal(CurrentText()));
  }
  const Bytes journal = TheJournal();
  std::vector<JournalLine> text = AsJournal(Base);
  ASSERT_EQ(ReplayJournal(journal, text).Verdict, JournalVerdict::Whole);
  EXPECT_EQ(text, AsJournal(CurrentText()));
  for (size_t n = 0; n <= journal.size(); ++n) {
    std::vector<JournalLine> cut = AsJournal(Base);
    const JournalReading r = ReplayJournal(std::string_view(journal).substr(0, n), cut);
    if (r.Verdict == JournalVerdict::Foreign) continue;  // the magic itself cut
    ASSERT_TRUE(r.Verdict == JournalVerdict::Whole || r.Verdict == JournalVerdict::Cut)
        << "prefix of " << n << " bytes";
    ASSERT_TRUE(std::find(Had.begin(), Had.end(), cut) != Had.end()) << "prefix of " << n << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, JournalRandomKeys, ::testing::Values(1, 2, 3));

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
  // A small text's journal begins with the whole text: it needs nothing of the file.
  std::vector<JournalLine> other = {{"x", false}};
  const JournalReading whole = ReplayJournal(journal, other);
  EXPECT_TRUE(whole.SelfContained);
  EXPECT_EQ(other, AsJournal(CurrentText()));
}

// A journal that starts from the file (a large text's) is refused onto another text than the
// one it started from.
TEST(JournalForm, FromTheFileOntoAnotherTextRefused) {
  JournalBase base;
  base.DosPath = "C:\\LETTER.TXT";
  base.Lines = 2;
  std::string bytes = JournalHeader(base);
  JournalRecordBuilder b;
  JournalRecordBegin(b);
  JournalRecordPart(b, 1, 1);
  const uint8_t chars[] = "new";
  JournalRecordLine(b, chars, 3, false);
  JournalRecordEnd(b, 2);
  bytes += b.Bytes;
  std::vector<JournalLine> text = {{"a", false}, {"b", false}};
  const JournalReading r = ReplayJournal(bytes, text);
  EXPECT_EQ(r.Verdict, JournalVerdict::Whole);
  EXPECT_FALSE(r.SelfContained);
  EXPECT_EQ(text, (std::vector<JournalLine>{{"a", false}, {"new", false}}));
  std::vector<JournalLine> other = {{"x", false}};
  EXPECT_EQ(ReplayJournal(bytes, other).Verdict, JournalVerdict::Damaged);
  EXPECT_EQ(other, (std::vector<JournalLine>{{"x", false}}));
}

// The header names the process that writes the journal and its machine; a journal of the first
// version (without them) is still read.
TEST(JournalForm, HeaderNamesTheWriter) {
  JournalBase base;
  base.DosPath = "C:\\LETTER.TXT";
  base.Pid = 4242;
  base.Host = "box";
  base.StartSeconds = 1800000000;
  const JournalReading r = ReadJournalHeader(JournalHeader(base));
  ASSERT_EQ(r.Verdict, JournalVerdict::Whole);
  EXPECT_EQ(r.Base.Pid, 4242);
  EXPECT_EQ(r.Base.Host, "box");
  EXPECT_EQ(r.Base.DosPath, base.DosPath);
  EXPECT_EQ(r.Base.StartSeconds, base.StartSeconds);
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

// The writer's calls: the journal made, its directory is synced (the name survives a crash);
// every change is synced (fdatasync) well within a second, by the clock on the wall.
TEST_F(Journal, SyncedSoonAfterEachKey) {
  const int64_t dirSyncs = JournalStoreDirSyncCount();
  for (int i = 0; i < 5; ++i) {
    const int64_t syncs = JournalStoreSyncCount();
    const auto typed = std::chrono::steady_clock::now();
    Keys("k");
    while (JournalStoreSyncCount() == syncs &&
           std::chrono::steady_clock::now() - typed < std::chrono::seconds(3)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto took = std::chrono::steady_clock::now() - typed;
    EXPECT_GT(JournalStoreSyncCount(), syncs) << "key " << i;
    EXPECT_LT(took, std::chrono::milliseconds(1000)) << "key " << i;
  }
  EXPECT_GT(JournalStoreDirSyncCount(), dirSyncs);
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
  // The emergency copy is written as before, beside the file.
  EXPECT_NE(ReadHostFile(Host("letter.sav")).find("abcDear Ann,"), std::string::npos);
}

// ^K Q with the changes abandoned (Y) removes it; answered N it stays.
TEST_F(Journal, AbandonRemovesIt) {
  Keys("abc");
  const Bytes before = TheJournal();
  Keys("^KQN");
  Pc->Settle();
  EXPECT_EQ(TheJournal(), before);
  Keys("^KQY");
  EXPECT_TRUE(Journals().empty());
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), kLetter);
}

// A long session without a save: the journal is written anew from the whole text now and then,
// so it stays near the text's size however much was typed; it replays to the text, needing
// nothing of the file.
TEST_F(Journal, LongSessionIsCompacted) {
  Keys("^OW^QC");  // no word wrap; to the end: a line of its own, long, that every key rewrites
  Pc->Paste(std::string(6000, 'w'));
  Pc->Settle();
  Keys("^QS");
  std::string many;
  for (int i = 0; i < 300; ++i) many += static_cast<char>('a' + i % 26);
  Keys(many);
  const Bytes journal = TheJournal();
  // 300 records of a 6000-character line would be 1.8 MB; compacted, it is under the floor.
  EXPECT_LT(journal.size(), size_t{1} << 20);
  std::vector<JournalLine> text;
  const JournalReading r = ReplayJournal(journal, text);
  EXPECT_EQ(r.Verdict, JournalVerdict::Whole);
  EXPECT_TRUE(r.SelfContained);
  EXPECT_EQ(text, AsJournal(CurrentText()));
  // Its first record is a whole text taken after the typing began (the compaction's).
  const size_t first = static_cast<size_t>(ReadJournalHeader(journal).Records);
  ASSERT_GT(journal.size(), first + 4);
  uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= uint32_t{static_cast<uint8_t>(journal[first + i])} << (8 * i);
  std::vector<JournalLine> start;
  ReplayJournal(journal.substr(0, first + 8 + length), start);
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(start.back().Chars.substr(0, 5), "abcde");
}

// Started again after a crash: the question, Y, and the text as it stood, changed and not
// saved; the file untouched; the new session's journal takes the old one's place.
TEST_F(Journal, RecoverYesGivesTheText) {
  Keys("^Xab\rc^Y^KB^X^KK^C^KVxy");
  const Text typed = CurrentText();
  TheJournal();
  StartAgain();
  EXPECT_TRUE(Shows("Unsaved changes of ")) << Pc->RowText(11);
  EXPECT_TRUE(Shows(" found. Recover (Y/N)?"));
  Answer('Y');
  EXPECT_EQ(CurrentText(), typed);
  EXPECT_TRUE(TextChanged);
  EXPECT_EQ(CurrentFileName, Dos("letter.txt"));
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), kLetter);
  // The recovered text is journaled at once, in the old journal's place.
  Pc->Settle();
  std::vector<JournalLine> text;
  const JournalReading r = ReplayJournal(TheJournal(), text);
  EXPECT_EQ(r.Verdict, JournalVerdict::Whole);
  EXPECT_EQ(text, AsJournal(typed));
  EXPECT_EQ(r.Base.Pid, static_cast<int32_t>(getpid()));
  // A save ends it.
  Keys("^KS");
  EXPECT_TRUE(Journals().empty());
}

// N, then N again: the journal stays as it was, the text is the file's; N, then Y: it goes.
TEST_F(Journal, RecoverNoKeepsOrDeletes) {
  Keys("^Xabc");
  const Bytes journal = TheJournal();
  StartAgain();
  Answer('N');
  EXPECT_TRUE(Shows("Delete the journal of these changes (Y/N)?"));
  Answer('N');
  EXPECT_EQ(CurrentText(), Base);
  EXPECT_FALSE(TextChanged);
  ASSERT_EQ(Journals().size(), 1u);
  EXPECT_EQ(ReadHostFile(Journals()[0]), journal);
  // Typing in this session leaves it alone too.
  Keys("q");
  JournalStoreDrain();
  EXPECT_EQ(ReadHostFile(Journals()[0]), journal);
  StartAgain();
  Answer('N');
  Answer('Y');
  EXPECT_TRUE(Journals().empty());
  EXPECT_EQ(CurrentText(), Base);
}

// The file written by another program after the journal began: the recovered text takes a
// new name beside it (one that names nothing), the file stays as the other program wrote it.
TEST_F(Journal, FileChangedRecoversBeside) {
  Keys("^Xabc");
  const Text typed = CurrentText();
  TheJournal();
  const Bytes other = "Written by another program\r\n";
  WriteHostFile(Host("letter.txt"), other);
  WriteHostFile(Host("letter.rec"), "taken\r\n");
  StartAgain();
  Answer('Y');
  EXPECT_TRUE(Shows("The file changed on disk meanwhile; the changes are recovered as"));
  EXPECT_TRUE(Shows("LETTER.RE1"));
  Pc->Esc();
  Pc->Settle();
  EXPECT_EQ(CurrentText(), typed);
  EXPECT_EQ(CurrentFileName, Dos("LETTER.RE1"));
  EXPECT_TRUE(TextChanged);
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), other);
  EXPECT_EQ(ReadHostFile(Host("letter.rec")), "taken\r\n");
  // Its own journal replaces the one recovered.
  Pc->Settle();
  TheJournal();
  ASSERT_EQ(Journals().size(), 1u);
  EXPECT_NE(Journals()[0].find("letter.re1"), std::string::npos) << Journals()[0];
  Keys("^KS");
  EXPECT_TRUE(Journals().empty());
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), other);
  EXPECT_FALSE(ReadHostFile(Host("letter.re1")).empty());
}

// A journal cut in its last record (the machine died while it was written): the text at the
// record before, and the message says so.
TEST_F(Journal, CutJournalRecoversInPart) {
  Keys("^Xab");
  const Text before = CurrentText();
  Keys("c");
  const Bytes journal = TheJournal();
  const std::string path = Journals()[0];
  Pc->Restart(HeadlessConfig{.Args = {"letter.txt"}, .StartDir = Dir});
  WriteHostFile(path, journal.substr(0, journal.size() - 3));
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Answer('Y');
  EXPECT_TRUE(Shows("Journal cut short: recovered in part"));
  Pc->Esc();
  Pc->Settle();
  EXPECT_EQ(CurrentText(), before);
}

// Journals refused: the message, the journal left as it is, the text the file's; and the
// session's own changes are not journaled over it.
TEST_F(Journal, RefusedJournalsLeftAlone) {
  Keys("^Xabc");
  const Bytes journal = TheJournal();
  const std::string path = Journals()[0];
  Bytes newer = journal;
  newer[14] = static_cast<char>(kJournalVersion + 1);
  Bytes damaged = journal;
  damaged[damaged.size() - 6] ^= 0x20;
  // A journal of another file put at this file's journal name.
  JournalBase elsewhere;
  elsewhere.DosPath = "C:\\ETC\\PASSWD";
  Bytes planted = JournalHeader(elsewhere) + journal.substr(ReadJournalHeader(journal).Records);
  struct Case {
    const char* What;
    Bytes Data;
    const char* Message;
  } cases[] = {
      {"foreign", "Some other file\n", "Not a journal of Yorla's: left alone"},
      {"newer", newer, "Journal of a newer Yorla: left alone"},
      {"damaged", damaged, "Journal damaged: left alone"},
      {"another file's", planted, "Not a journal of Yorla's: left alone"},
  };
  for (const Case& c : cases) {
    Pc->Restart(HeadlessConfig{.Args = {"letter.txt"}, .StartDir = Dir});
    WriteHostFile(path, c.Data);
    Pc->Start();
    Pc->Enter();
    Pc->Settle();
    EXPECT_TRUE(Shows(c.Message)) << c.What << ": " << Pc->RowText(1);
    Pc->Esc();
    Pc->Settle();
    EXPECT_EQ(CurrentText(), Base) << c.What;
    Keys("z");
    JournalStoreDrain();
    EXPECT_EQ(ReadHostFile(path), c.Data) << c.What;
    EXPECT_EQ(ReadHostFile(Host("letter.txt")), kLetter) << c.What;
  }
}

// A journal whose editor still runs (its lock held): the question names the process; N opens
// nothing, Y opens the file without a recovery and leaves the journal to its session.
TEST_F(Journal, OpenInAnotherSession) {
  Keys("^Xabc");
  const Bytes journal = TheJournal();
  const std::string path = Journals()[0];
  const int32_t pid = ReadJournalHeader(journal).Base.Pid;
  Pc->Restart(HeadlessConfig{.Args = {"letter.txt"}, .StartDir = Dir});
  JournalStoreLetGo();  // the run dropped lets go of it (as its next start would)
  // The other session: its journal open and locked as its store holds it.
  const int other = open(path.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  for (char answer : {'N', 'Y'}) {
    if (answer == 'Y') Pc->Restart(HeadlessConfig{.Args = {"letter.txt"}, .StartDir = Dir});
    Pc->Start();
    Pc->Enter();
    Pc->Settle();
    EXPECT_TRUE(Shows("letter.txt is open in another Yorla (process " + std::to_string(pid) +
                      "). Open anyway (Y/N)?"));
    Answer(answer);
    EXPECT_FALSE(Shows("Recover (Y/N)?"));
    EXPECT_EQ(NoFile, answer == 'N');
    if (answer == 'Y') {
      EXPECT_EQ(CurrentText(), Base);
    }
  }
  Keys("xyz^KS");
  JournalStoreDrain();
  EXPECT_EQ(ReadHostFile(path), journal);
  close(other);
}

}  // namespace

namespace {

// Several texts: a journal recovered into a second text while the first has a journal of its
// own becomes the second text's journal; the first text's save never removes it.
TEST_F(Journal, RecoveredIntoASecondTextStaysWithIt) {
  // A journal left for other.txt by an earlier run.
  WriteHostFile(Host("other.txt"), "other\r\n");
  Pc.reset();  // a machine of its own for other.txt, on the same state directory
  Pc = std::make_unique<Headless>(HeadlessConfig{.Args = {"other.txt"}, .StartDir = Dir});
  setenv("XDG_STATE_HOME", State.c_str(), 1);
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Keys("^Xleft");
  TheJournal();
  const std::string otherJournal = Journals()[0];
  const Bytes left = ReadHostFile(otherJournal);
  // letter.txt changed, its journal live; other.txt opened in a window of its own, recovered.
  Pc.reset();
  Pc = std::make_unique<Headless>(HeadlessConfig{.Args = {"letter.txt"}, .StartDir = Dir});
  setenv("XDG_STATE_HOME", State.c_str(), 1);
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Keys("^Xabc");
  Pc->Ctrl('K');
  Pc->Type("E");
  Pc->Settle();
  Pc->Type("other.txt");
  Pc->Enter();
  Pc->Settle();
  ASSERT_TRUE(Shows("Recover (Y/N)?"));
  Answer('Y');
  EXPECT_EQ(CurrentText().front().Chars, "leftother");
  // The first text saved: the journal of the second stays, and still gives its text.
  Pc->Extended(kScanF6);
  Pc->Settle();
  Keys("^KS");
  JournalStoreDrain();
  EXPECT_EQ(Journals(), std::vector<std::string>{otherJournal});
  std::vector<JournalLine> text;
  const JournalReading r = ReplayJournal(ReadHostFile(otherJournal), text);
  EXPECT_EQ(r.Verdict, JournalVerdict::Whole);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0].Chars, "leftother");
  EXPECT_FALSE(left.empty());
}

}  // namespace

namespace {

// Several texts: a change in a second text is journaled at once, in a journal of its own beside
// the first text's; the first text saved, the second's stays and replays to its text.
TEST_F(Journal, SecondTextJournaledAtOnce) {
  Keys("^Xabc");
  TheJournal();
  WriteHostFile(Host("other.txt"), "other\r\nlines\r\n");
  Pc->Ctrl('K');
  Pc->Type("E");
  Pc->Settle();
  Pc->Type("other.txt");
  Pc->Enter();
  Pc->Settle();
  Keys("^Xxy");
  ASSERT_EQ(Journals().size(), 2u);
  Pc->Extended(kScanF6);  // to letter.txt, saved: only its journal goes
  Pc->Settle();
  Keys("^KS");
  JournalStoreDrain();
  ASSERT_EQ(Journals().size(), 1u);
  Pc->Extended(kScanF6);  // other.txt changed again
  Pc->Settle();
  Keys("z");
  std::vector<JournalLine> text;
  const JournalReading r = ReplayJournal(TheJournal(), text);
  EXPECT_EQ(r.Verdict, JournalVerdict::Whole);
  EXPECT_EQ(r.Base.DosPath, Dos("other.txt"));  // the name as typed at the prompt
  EXPECT_EQ(text, AsJournal(CurrentText()));
  EXPECT_EQ(CurrentText()[1].Chars.substr(0, 3), "xyz");
}

}  // namespace

// A key after a jump across a long text (larger than one the journal starts whole) finds its
// place in the journal from the cursor line the jump left, not by walking the text from its
// start: a key costs the same at any size. The journal still replays to the text.
TEST_F(Journal, KeyAfterAJumpWalksNoText) {
  constexpr int kLines = 100000;  // about 6 MB
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text += "line " + std::to_string(i) + " of a long text, with words enough to fill it out\r\n";
  }
  WriteHostFile(Host("long.txt"), text);
  Pc.reset();  // a machine of its own for long.txt, on the same state directory
  Pc = std::make_unique<Headless>(HeadlessConfig{.Args = {"long.txt"}, .StartDir = Dir});
  setenv("XDG_STATE_HOME", State.c_str(), 1);
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Base = CurrentText();
  ASSERT_EQ(Base.size(), static_cast<size_t>(kLines));
  // To the end (^Q C), back to the start (^Q R), to the end again, and a line up from there
  // (^E): a key typed after each.
  const struct {
    char Ctrl, Letter;  // the control key, and the letter after it (0: none)
  } kMoves[] = {{'Q', 'C'}, {'Q', 'R'}, {'Q', 'C'}, {'E', 0}};
  for (const auto& m : kMoves) {
    Pc->Ctrl(m.Ctrl);
    if (m.Letter != 0) Pc->Type(std::string(1, m.Letter));
    Pc->Settle();
    const uint64_t walked = JournalLinesWalked();
    Pc->Type("#");
    Pc->Settle();
    EXPECT_LT(JournalLinesWalked() - walked, 16u) << "the key after ^" << m.Ctrl
                                                    << std::string(m.Letter != 0 ? 1 : 0, m.Letter);
  }
  std::vector<JournalLine> replayed = AsJournal(Base);
  ASSERT_EQ(ReplayJournal(TheJournal(), replayed).Verdict, JournalVerdict::Whole);
  EXPECT_EQ(replayed, AsJournal(CurrentText()));
}
