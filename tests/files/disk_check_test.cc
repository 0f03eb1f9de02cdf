// A save never writes over a file it does not know without asking: a file changed or replaced
// on disk since it was read or saved, an existing file the text was never read from. An open
// that fails for any reason but a missing file is no new file. And an emergency file left by an
// earlier session is told of at start.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "files/disk_check.h"
#include "files/file_commands.h"
#include "files_fixture.h"
#include "platform/charset.h"
#include "keys/keyboard.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;

bool RowHas(const Headless& pc, int row, const std::string& text) {
  return pc.RowText(row).find(text) != std::string::npos;
}

bool ScreenHas(const Headless& pc, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (RowHas(pc, row, text)) return true;
  }
  return false;
}

const std::string kChanged = "File changed on disk. Replace (Y/N)?";
const Bytes kFirst = "first version\x1a\x1a";
const Bytes kTheirs = "their version, written meanwhile\x1a\x1a";
const Bytes kMine = "my text\x1a\x1a";  // in the file's own form
const Bytes kMineNew = "my text\n";  // a new text: UTF-8

// How another program changes the file the editor has open.
enum class Change { InPlace, Replaced, SameSizeNewTime };

void ChangeFile(const std::string& host, Change how) {
  switch (how) {
    case Change::InPlace: {
      std::ofstream out(host, std::ios::binary | std::ios::trunc);
      out << kTheirs;
      break;
    }
    case Change::Replaced:  // as an editor that saves by rename (another session of this one)
      WriteHostFile(host + ".new", kTheirs);
      fs::rename(host + ".new", host);
      break;
    case Change::SameSizeNewTime: {
      Bytes same = kFirst;
      same[0] = 'F';
      std::ofstream(host, std::ios::binary | std::ios::in | std::ios::out) << same;
      fs::last_write_time(host, fs::last_write_time(host) + std::chrono::seconds(5));
      break;
    }
  }
}

struct ChangeCase {
  Change How;
  char Answer;
};

class ChangedOnDisk : public FilesDir, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedOnDisk, TheSaveAsksAndNoKeepsTextAndFile) {
  const ChangeCase c = GetParam();
  WriteHostFile(Host("letter.txt"), kFirst);
  std::string name = Dos("LETTER.TXT");
  std::string host = Host("letter.txt");
  Bytes onDisk;
  bool saved = false;
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    ClearText();
    SetText({{"my text"}});
    TextChanged = true;
    ChangeFile(host, c.How);
    onDisk = ReadHostFile(host);
    saved = SaveFile();
  });
  EXPECT_TRUE(ScreenHas(*Pc, kChanged));
  Pc->Type(std::string(1, c.Answer));
  EXPECT_EQ(Pc->Finish(), 0);
  bool yes = c.Answer == 'y';
  EXPECT_EQ(saved, yes);
  EXPECT_EQ(TextChanged, !yes);
  EXPECT_EQ(CurrentText(), (Text{{"my text"}}));
  EXPECT_EQ(ReadHostFile(host), yes ? kMine : onDisk);
  // The version written over is the backup, not the one the text was read from.
  if (yes) {
    EXPECT_EQ(ReadHostFile(Host("letter.bak")), onDisk);
  } else {
    EXPECT_EQ(DirNames(), std::vector<std::string>{"letter.txt"});
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedOnDisk,
                         ::testing::Values(ChangeCase{Change::InPlace, 'y'}, ChangeCase{Change::InPlace, 'n'},
                                           ChangeCase{Change::Replaced, 'y'}, ChangeCase{Change::Replaced, 'n'},
                                           ChangeCase{Change::SameSizeNewTime, 'n'}));

// A file unchanged since the read or the last save is saved without a question.
TEST_F(FilesTest, UnchangedFileIsSavedWithoutAQuestion) {
  WriteHostFile(Host("letter.txt"), kFirst);
  CurrentFileName = Dos("LETTER.TXT");
  OpenFile(false);
  for (int save = 0; save < 3; ++save) {
    TextChanged = true;
    ASSERT_TRUE(SaveFile());  // a question would wait for a key that never comes
  }
  // save as makes the new name the known one
  SaveAsName.clear();
  Pc->Type("other.txt");
  Pc->Enter();
  ASSERT_TRUE(WriteNamedFile(false));
  EXPECT_EQ(CurrentFileName, Dos("other.txt"));
  TextChanged = true;
  EXPECT_TRUE(SaveFile());
}

// A file that is there although the text was never read from it: one accepted as new that
// another program made meanwhile.
class ExistsUnread : public FilesDir, public ::testing::WithParamInterface<char> {};

TEST_P(ExistsUnread, TheSaveAsksAndKeepsTheFileAsTheBackup) {
  char answer = GetParam();
  std::string name = Dos("NEW.TXT");
  std::string host = Host("new.txt");
  bool saved = false;
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);  // "File is new"
    SetText({{"my text"}});
    TextChanged = true;
    WriteHostFile(host, kTheirs);
    saved = SaveFile();
  });
  Pc->Type("y");
  Pc->Settle();
  EXPECT_TRUE(ScreenHas(*Pc, "File exists. Continue (Y/N)?"));
  Pc->Type(std::string(1, answer));
  EXPECT_EQ(Pc->Finish(), 0);
  bool yes = answer == 'y';
  EXPECT_EQ(saved, yes);
  EXPECT_EQ(ReadHostFile(host), yes ? kMineNew : kTheirs);
  EXPECT_EQ(DirNames(), yes ? (std::vector<std::string>{"new.bak", "new.txt"}) : std::vector<std::string>{"new.txt"});
  if (yes) {
    EXPECT_EQ(ReadHostFile(Host("new.bak")), kTheirs);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ExistsUnread, ::testing::Values('y', 'n'));

// Only a missing file is a new file: every other failure of the open is shown, and the file
// is left alone with the text belonging to no file.
class OpenFailure : public FilesDir, public ::testing::WithParamInterface<int> {};

TEST_P(OpenFailure, IsShownAndTheFileIsNeverTakenForANewOne) {
  int code = GetParam();
  WriteHostFile(Host("letter.txt"), kFirst);
  std::string name = Dos("LETTER.TXT");
  StartProgram([&] {
    CurrentFileName = name;
    Pc->Faults().FailOpen = name;
    Pc->Faults().FailOpenCode = code;
    OpenFile(false);
    Pc->Faults().FailOpen.clear();
    SetText({{"typed afterwards"}});
    TextChanged = true;
    SaveFile();  // no file: save as
  });
  EXPECT_EQ(Messages.LastMessage, code);
  EXPECT_FALSE(ScreenHas(*Pc, "File is new"));
  Pc->Esc();
  Pc->Settle();
  EXPECT_TRUE(NoFile);
  EXPECT_TRUE(RowHas(*Pc, 1, "File: <None>"));
  EXPECT_TRUE(ScreenHas(*Pc, "Filename:"));
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), kFirst);
}

INSTANTIATE_TEST_SUITE_P(Codes, OpenFailure, ::testing::Values(3, 4, 5, 100, 152));

// A file that may be written but not read (mode 0200): no new file, and it stays as it was.
void CheckWriteOnlyFile(const std::string& dir) {
  HeadlessConfig config;
  config.StartDir = dir;
  Headless pc(config);
  pc.Install();
  PrepareEditor();
  CurrentFileName = DosPathOf(dir) + "\\WO.TXT";
  pc.Esc();  // the one message: access denied (a question would wait for a key in vain)
  OpenFile(false);
  EXPECT_EQ(Messages.LastMessage, kMsgAccessDenied);
  EXPECT_TRUE(NoFile);
  EXPECT_EQ(pc.RowText(1).substr(0, 12), "File: <None>");
}

TEST(WriteOnlyChild, Check) {
  const char* dir = std::getenv("YORLA_WRITE_ONLY_DIR");
  if (dir == nullptr) GTEST_SKIP() << "runs inside WriteOnlyFile.IsNeverOfferedAsNew";
  CheckWriteOnlyFile(dir);
}

TEST(WriteOnlyFile, IsNeverOfferedAsNew) {
  std::string dir = MakeTempDir();
  WriteHostFile(dir + "/wo.txt", kFirst);
  fs::permissions(dir + "/wo.txt", fs::perms::owner_write);
  bool readable = static_cast<bool>(std::ifstream(dir + "/wo.txt"));
  if (!readable) {
    CheckWriteOnlyFile(dir);
  } else {
    // Permission bits do not stop root: the check runs again as nobody.
    fs::permissions(dir, fs::perms::all);
    fs::permissions(dir + "/wo.txt", fs::perms::all);
    chown((dir + "/wo.txt").c_str(), 65534, 65534);
    fs::permissions(dir + "/wo.txt", fs::perms::owner_write);
    std::string self = fs::read_symlink("/proc/self/exe");
    std::string command = "YORLA_WRITE_ONLY_DIR='" + dir +
                          "' setpriv --reuid=nobody --regid=nogroup --clear-groups '" + self +
                          "' --gtest_filter=WriteOnlyChild.Check > '" + dir + "/log' 2>&1";
    int rc = std::system(command.c_str());
    EXPECT_EQ(rc, 0) << ReadHostFile(dir + "/log");
  }
  fs::permissions(dir + "/wo.txt", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadHostFile(dir + "/wo.txt"), kFirst);
  std::error_code ec;
  if (!HasFailure()) fs::remove_all(dir, ec);
}

// At start, an emergency file beside the file that is newer than it is named before editing.
class LeftoverSave : public FilesDir {
 protected:
  LeftoverSave() { Args = {"letter.txt"}; }
  void Age(const std::string& name, int seconds) {
    fs::last_write_time(Host(name), fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
  }
};

TEST_F(LeftoverSave, NewerThanTheFileIsToldByName) {
  WriteHostFile(Host("letter.txt"), kFirst);
  WriteHostFile(Host("letter.sav"), "kept");
  WriteHostFile(Host("letter.sa1"), "kept later");
  Age("letter.txt", 300);
  Age("letter.sav", 200);
  Age("letter.sa1", 100);
  StartProgram([] { OpenStartFile(); });
  EXPECT_EQ(Messages.LastMessage, kMsgNewerEmergencyCopy);
  EXPECT_TRUE(RowHas(*Pc, 1, "Newer emergency copy: letter.sa1 - Press ESC"));  // its Linux name
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(CurrentText(), (Text{{"first version"}}));
}

// A Russian name is told in its own letters, not as the bytes of its UTF-8.
class RussianLeftoverSave : public LeftoverSave {
 protected:
  RussianLeftoverSave() { Args = {"Счёт.txt"}; }
};

TEST_F(RussianLeftoverSave, IsToldInItsLetters) {
  WriteHostFile(Host("Счёт.txt"), kFirst);
  WriteHostFile(Host("Счёт.sav"), "kept");
  Age("Счёт.txt", 300);
  StartProgram([] { OpenStartFile(); });
  EXPECT_EQ(Messages.LastMessage, kMsgNewerEmergencyCopy);
  std::string name;
  for (char32_t c : std::u32string(U"Счёт")) name += static_cast<char>(CharsetCode(c));
  EXPECT_TRUE(RowHas(*Pc, 1, "Newer emergency copy: " + name + ".sav - Press ESC")) << Pc->RowText(1);
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
}

TEST_F(LeftoverSave, OlderThanTheFileIsNotMentioned) {
  WriteHostFile(Host("letter.txt"), kFirst);
  WriteHostFile(Host("letter.sav"), "kept");
  Age("letter.sav", 300);
  StartProgram([] { OpenStartFile(); });
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(Messages.LastMessage, 0);
}

}  // namespace
