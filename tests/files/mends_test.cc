// Never losing the user's text: saves and copies that replace their target only when complete,
// read-only files, and the emergency file when the session ends with unsaved changes.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "files/disk_check.h"
#include "files/file_commands.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "keys/keyboard.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;

mode_t AccessBits(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SafeSave : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    WriteHostFile(Host("letter.txt"), kOld);
    CurrentFileName = Dos("LETTER.TXT");
    NoFile = false;
    RememberDiskFile(CurrentFileName);  // as read from it
    FileOnDisk = false;  // no backup in the way
    SetText({{"a much longer new text than before"}, {"on two lines"}});
    TextChanged = true;
  }
  const Bytes kOld = "old text\r\nkept\x1a\x1a";
};

TEST_F(SafeSave, AFullDiskLeavesTheOldFileByteForByte) {
  for (int64_t room : {0, 5, 40}) {
    SCOPED_TRACE(room);
    Pc->Faults().DiskFullAfter = room;
    Pc->Esc();
    EXPECT_FALSE(SaveFile());
    EXPECT_EQ(Messages.LastMessage, kMsgDiskFull);
    EXPECT_EQ(ReadHostFile(Host("letter.txt")), kOld);
    EXPECT_EQ(DirNames(), std::vector<std::string>{"letter.txt"});  // nothing partial left
    EXPECT_TRUE(TextChanged);
  }
  // and the quit that asked to save stops there
  Pc->Faults().DiskFullAfter = 0;
  Pc->Type("y");  // Save Changes (Y/N)?
  Pc->Esc();      // message 39
  QuitEditor();
  EXPECT_FALSE(QuitFlag);
}

// A save whose backup cannot be made asks first ("No backup copy. Save anyway (Y/N)?"); on a
// full disk the one message is the save's own "Disk full" (before: the backup's "Disk full",
// "Cannot close the target file", "No backup copy was made", then "Disk full" once more).
TEST_F(SafeSave, NoBackupAsksFirstAndAFullDiskSaysOnce) {
  EXPECT_EQ(MessageQuestion(kMsgNoBackupSaveAnyway), "No backup copy. Save anyway (Y/N)? ");
  const struct {
    const char* Name;
    bool FullDisk;  // else only the backup's name may not be made
    char Answer;
    bool Saved;
    int Messages;
  } cases[] = {
      {"full disk, N", true, 'n', false, 0},
      {"full disk, Y", true, 'y', false, 1},
      {"backup refused, N", false, 'n', false, 0},
      {"backup refused, Y", false, 'y', true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteHostFile(Host("letter.txt"), kOld);
    RememberDiskFile(CurrentFileName);
    FileOnDisk = true;
    TextChanged = true;
    Messages.LastMessage = 0;
    if (c.FullDisk) {
      Pc->Faults().DiskFullAfter = 5;
    } else {
      Pc->Faults().FailOpen = Dos("LETTER.BAK");
    }
    Pc->Type(std::string(1, c.Answer));
    for (int i = 0; i < c.Messages; ++i) Pc->Esc();  // a further message would wait for ever
    const int beeps = Pc->Beeps();
    EXPECT_EQ(SaveFile(), c.Saved);
    EXPECT_EQ(Pc->Beeps() - beeps, c.Messages);
    EXPECT_EQ(Messages.LastMessage, c.Messages == 0 ? 0 : kMsgDiskFull);
    EXPECT_EQ(ReadHostFile(Host("letter.txt")),
              c.Saved ? "a much longer new text than before\r\non two lines\x1a\x1a" : kOld);
    EXPECT_EQ(TextChanged, !c.Saved);
    EXPECT_EQ(DirNames(), std::vector<std::string>{"letter.txt"});
    Pc->Faults() = FileFaults{};
  }
}

TEST_F(SafeSave, ATargetThatMayNotBeWrittenIsRefusedAtTheStart) {
  Pc->Faults().FailOpen = Dos("LETTER.TXT");
  Pc->Esc();
  EXPECT_FALSE(SaveFile());
  EXPECT_EQ(Messages.LastMessage, kMsgAccessDenied);
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), kOld);
  EXPECT_EQ(DirNames(), std::vector<std::string>{"letter.txt"});
}

// A save is all or nothing: Ctrl-U does not cut it short.
TEST_F(SafeSave, CtrlUDoesNotStopTheSave) {
  Keyboard.AbortFlag = true;
  EXPECT_TRUE(SaveFile());
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "a much longer new text than before\r\non two lines\x1a\x1a");
  EXPECT_FALSE(TextChanged);
}

TEST_F(SafeSave, ThroughASymbolicLinkWithThePermissionBitsKept) {
  fs::create_directory(Host("real"));
  fs::rename(Host("letter.txt"), Host("real/letter.txt"));
  fs::create_symlink("real/letter.txt", Host("letter.txt"));
  fs::permissions(Host("real/letter.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::group_read);
  ASSERT_TRUE(SaveFile());
  EXPECT_TRUE(fs::is_symlink(Host("letter.txt")));
  EXPECT_EQ(ReadHostFile(Host("real/letter.txt")),
            "a much longer new text than before\r\non two lines\x1a\x1a");
  EXPECT_EQ(fs::status(Host("real/letter.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A real disk that fills up: the buffered bytes of a small text only meet the full disk when
// the file is closed, and that is still a full disk, not a write error.
void CheckFullDiskAtTheClose(const std::string& dir) {
  HeadlessConfig config;
  config.StartDir = dir;
  Headless pc(config);
  pc.Install();
  PrepareEditor();
  WriteHostFile(dir + "/letter.txt", "old");
  {
    std::ofstream fill(dir + "/fill", std::ios::binary);
    std::string block(4096, 'f');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
    }
  }
  CurrentFileName = DosPathOf(dir) + "\\LETTER.TXT";
  NoFile = false;
  RememberDiskFile(CurrentFileName);
  SetText({{std::string(6000, 'n')}});
  TextChanged = true;
  pc.Esc();
  EXPECT_FALSE(SaveFile());
  EXPECT_EQ(Messages.LastMessage, kMsgDiskFull);
  EXPECT_EQ(ReadHostFile(dir + "/letter.txt"), "old");
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fill", "letter.txt"}));
}

TEST(FullDiskChild, Check) {
  const char* dir = std::getenv("YORLA_FULL_DISK_DIR");
  if (dir == nullptr) GTEST_SKIP() << "runs inside FullDisk.FoundAtTheCloseIsReported";
  CheckFullDiskAtTheClose(dir);
}

TEST(FullDisk, FoundAtTheCloseIsReported) {
  // A small disk of its own: a tmpfs in a mount namespace of a child process.
  std::string dir = MakeTempDir();
  std::string probe = "unshare -m sh -c \"mount -t tmpfs -o size=32k tmpfs '" + dir + "'\" > /dev/null 2>&1";
  if (std::system(probe.c_str()) != 0) {
    fs::remove_all(dir);
    GTEST_SKIP() << "no mount namespace with a tmpfs of its own here (needs root)";
  }
  std::string self = fs::read_symlink("/proc/self/exe");
  std::string command = "YORLA_FULL_DISK_DIR='" + dir + "' unshare -m sh -c \"mount -t tmpfs -o size=32k tmpfs '" +
                        dir + "' && exec '" + self + "' --gtest_filter=FullDiskChild.Check\" > '" +
                        dir + ".log' 2>&1";
  int rc = std::system(command.c_str());
  EXPECT_EQ(rc, 0) << ReadHostFile(dir + ".log");
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::remove(dir + ".log", ec);
}

class Copy : public FilesTest {};

TEST_F(Copy, CountsWholeKilobytes) {
  WriteHostFile(Host("a"), std::string(1023, 'x'));
  EXPECT_EQ(CopyFileData(Dos("A"), Dos("B")), 0);
  WriteHostFile(Host("a"), std::string(50000, 'y'));
  EXPECT_EQ(CopyFileData(Dos("A"), Dos("B")), 48);
  EXPECT_EQ(ReadHostFile(Host("b")), std::string(50000, 'y'));
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Copy, ACopyOfAPrivateFileStaysPrivate) {
  WriteHostFile(Host("a"), "private");
  chmod(Host("a").c_str(), 0600);
  WriteHostFile(Host("b"), "older copy");
  chmod(Host("b").c_str(), 0644);
  EXPECT_EQ(CopyFileData(Dos("A"), Dos("B")), 0);
  EXPECT_EQ(AccessBits(Host("b")), 0600u);
  EXPECT_EQ(CopyFileData(Dos("A"), Dos("C")), 0);
  EXPECT_EQ(AccessBits(Host("c")), 0600u);
}

TEST_F(Copy, AShortWriteKeepsThePreviousTarget) {
  WriteHostFile(Host("a"), std::string(40000, 'n'));
  WriteHostFile(Host("b"), "previous");
  Pc->Faults().DiskFullAfter = 20000;
  Pc->Esc();
  EXPECT_EQ(CopyFileData(Dos("A"), Dos("B")), -1);
  EXPECT_EQ(Messages.LastMessage, kMsgDiskFull);
  EXPECT_EQ(ReadHostFile(Host("b")), "previous");
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Copy, TooLittleHeapRefusesWithoutAMessage) {
  WriteHostFile(Host("a"), "x");
  Pc->SetHeapCapacity(Pc->HeapInUse() + 2000);
  EXPECT_EQ(CopyFileData(Dos("A"), Dos("B")), -1);
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_EQ(DirNames(), std::vector<std::string>{"a"});
}

// A file that may be read but not saved: opened and read like any other, and each save of it
// is refused with one message (access denied) and nothing lost or left behind. Before, a save
// tried the backup first: the second save of a read-only file met the read-only backup left
// by the first, and a save in a read-only directory could make neither, each showing three
// messages for the one failure.
struct ReadOnlyCase {
  const char* Name;
  std::function<void(const std::string& dir)> Make;  // after ro.txt "read only" is written
};

const ReadOnlyCase kReadOnlyCases[] = {
    {"the file read-only, an earlier backup beside it",
     [](const std::string& dir) {
       fs::permissions(dir + "/ro.txt", fs::perms::owner_read | fs::perms::group_read |
                                            fs::perms::others_read);
       WriteHostFile(dir + "/ro.bak", "an earlier backup");
       fs::permissions(dir + "/ro.bak", fs::perms::owner_read | fs::perms::others_read);
     }},
    {"the directory read-only",
     [](const std::string& dir) {
       fs::permissions(dir + "/ro.txt", fs::perms::all & ~fs::perms::owner_exec &
                                            ~fs::perms::group_exec & ~fs::perms::others_exec);
       fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
     }},
};

void CheckReadOnlyFile(const std::string& dir) {
  const std::vector<std::string> before = [&] {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }();
  const Bytes bak = ReadHostFile(dir + "/ro.bak");
  HeadlessConfig config;
  config.StartDir = dir;
  Headless pc(config);
  pc.Install();
  PrepareEditor();
  CurrentFileName = DosPathOf(dir) + "\\RO.TXT";
  OpenFile(false);
  EXPECT_EQ(CurrentText(), (Text{{"read only"}}));
  EXPECT_FALSE(NoFile);
  EXPECT_TRUE(FileOnDisk);
  SetText({{"changed"}});
  TextChanged = true;
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    pc.Esc();  // the one message: a second one would wait for a key never queued
    bool saved = SaveFile();
    EXPECT_FALSE(saved);
    EXPECT_EQ(Messages.LastMessage, kMsgAccessDenied);
    EXPECT_TRUE(TextChanged);
    EXPECT_EQ(ReadHostFile(dir + "/ro.txt"), "read only");
    EXPECT_EQ(ReadHostFile(dir + "/ro.bak"), bak);
  }
  std::vector<std::string> after;
  for (auto& e : fs::directory_iterator(dir)) after.push_back(e.path().filename());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

TEST(ReadOnlyChild, Check) {
  const char* dir = std::getenv("YORLA_READ_ONLY_DIR");
  if (dir == nullptr) GTEST_SKIP() << "runs inside ReadOnlyFile.IsReadAndEachSaveSaysOnce";
  CheckReadOnlyFile(dir);
}

TEST(ReadOnlyFile, IsReadAndEachSaveSaysOnce) {
  for (const ReadOnlyCase& c : kReadOnlyCases) {
    SCOPED_TRACE(c.Name);
    std::string dir = MakeTempDir();
    fs::permissions(dir, fs::perms::all);
    WriteHostFile(dir + "/ro.txt", "read only");
    c.Make(dir);
    bool writable = static_cast<bool>(std::ofstream(dir + "/ro.txt", std::ios::app)) &&
                    static_cast<bool>(std::ofstream(dir + "/probe"));
    std::remove((dir + "/probe").c_str());
    if (!writable) {
      CheckReadOnlyFile(dir);
    } else {
      // Permission bits do not stop root: the check runs again as nobody, its log outside.
      std::string self = fs::read_symlink("/proc/self/exe");
      std::string log = dir + ".log";
      std::string command = "YORLA_READ_ONLY_DIR='" + dir +
                            "' setpriv --reuid=nobody --regid=nogroup --clear-groups '" + self +
                            "' --gtest_filter=ReadOnlyChild.Check > '" + log + "' 2>&1";
      int rc = std::system(command.c_str());
      EXPECT_EQ(rc, 0) << ReadHostFile(log);
      std::remove(log.c_str());
    }
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    if (!HasFailure()) fs::remove_all(dir, ec);
  }
}

// The session ends (the terminal closed) while the program waits for a key.
class Ending : public FilesDir {
 protected:
  // Starts with these command-line arguments in a fresh directory.
  void Restart(std::vector<std::string> args) {
    FilesDir::TearDown();
    Args = std::move(args);
    FilesDir::SetUp();
  }
  void RunUntilEnded(std::function<void()> edit, std::function<void()> answerOpen = {}) {
    StartProgram([edit = std::move(edit)] {
      OpenStartFile();
      edit();
      WaitKey();
    });
    if (answerOpen) {
      answerOpen();
      Pc->Settle();
    }
    Pc->EndSession(1);
    EXPECT_EQ(Pc->Finish(), 1);
  }
  std::string Console() const {
    std::string all;
    for (auto& l : Pc->ConsoleLines()) all += l + "\n";
    return all;
  }
};

TEST_F(Ending, UnsavedChangesGoToASavFileBesideTheFile) {
  Restart({"letter.txt"});
  WriteHostFile(Host("letter.txt"), "saved\x1a\x1a");
  RunUntilEnded([] {
    ClearText();
    SetText({{"unsaved", true}, {"changes"}});
    TextChanged = true;
  });
  EXPECT_EQ(ReadHostFile(Host("letter.sav")), "unsaved\t\nchanges\x1a\x1a");
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "saved\x1a\x1a");
  EXPECT_NE(Console().find("written to " + Host("letter.sav") + "\n"), std::string::npos) << Console();
}

TEST_F(Ending, TheSavFileOfAPrivateFileStaysPrivate) {
  Restart({"letter.txt"});
  WriteHostFile(Host("letter.txt"), "saved\x1a\x1a");
  chmod(Host("letter.txt").c_str(), 0600);
  RunUntilEnded([] {
    ClearText();
    SetText({{"secret"}});
    TextChanged = true;
  });
  EXPECT_EQ(ReadHostFile(Host("letter.sav")), "secret\x1a\x1a");
  EXPECT_EQ(AccessBits(Host("letter.sav")), 0600u);
}

TEST_F(Ending, NeverOverAnExistingFile) {
  Restart({"letter.txt"});
  WriteHostFile(Host("letter.txt"), "saved\x1a\x1a");
  WriteHostFile(Host("letter.sav"), "earlier");
  WriteHostFile(Host("letter.sa1"), "earlier 1");
  fs::last_write_time(Host("letter.txt"), fs::file_time_type::clock::now() - std::chrono::hours(1));
  RunUntilEnded([] { TextChanged = true; }, [this] { Pc->Esc(); });  // told of the newer .SA1
  EXPECT_EQ(ReadHostFile(Host("letter.sav")), "earlier");
  EXPECT_EQ(ReadHostFile(Host("letter.sa1")), "earlier 1");
  EXPECT_EQ(ReadHostFile(Host("letter.sa2")), "saved\x1a\x1a");
  EXPECT_NE(Console().find("written to " + Host("letter.sa2") + "\n"), std::string::npos) << Console();
}

TEST_F(Ending, WithoutAFileTheTextGoesToYorlaSavInTheStartDirectory) {
  RunUntilEnded([] {
    SetText({{"typed"}});
    TextChanged = true;
  }, [this] { Pc->Esc(); });
  EXPECT_EQ(ReadHostFile(Host("yorla.sav")), "typed\x1a\x1a");
  EXPECT_NE(Console().find("written to " + Host("yorla.sav") + "\n"), std::string::npos) << Console();
}

TEST_F(Ending, AFatalErrorKeepsTheUnsavedTextToo) {
  ProgramDir = MakeTempDir();  // without the message file: the next message is fatal
  Restart({"letter.txt"});
  WriteHostFile(Host("letter.txt"), "saved\x1a\x1a");
  StartProgram([] {
    OpenStartFile();
    ClearText();
    SetText({{"unsaved"}});
    TextChanged = true;
    ShowMessage(kMsgAccessDenied);
  });
  EXPECT_EQ(Pc->Finish(), 1);
  EXPECT_EQ(ReadHostFile(Host("letter.sav")), "unsaved\x1a\x1a");
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "saved\x1a\x1a");
  EXPECT_NE(Console().find("Could not find the file :Yorla.msg"), std::string::npos) << Console();
  EXPECT_NE(Console().find("written to " + Host("letter.sav") + "\n"), std::string::npos) << Console();
  std::error_code ec;
  fs::remove_all(ProgramDir, ec);
}

TEST_F(Ending, AnUnchangedTextWritesNothing) {
  Restart({"letter.txt"});
  WriteHostFile(Host("letter.txt"), "saved\x1a\x1a");
  RunUntilEnded([] {});
  EXPECT_EQ(DirNames(), std::vector<std::string>{"letter.txt"});
  EXPECT_EQ(Console(), "");
}

}  // namespace
