// The file-manager commands through their dialogs: listings, the logged directory, copy, rename
// and erase, and that none of them touches the text being edited.
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files_fixture.h"
#include "support/temp_dir.h"
#include "ui/messages.h"

namespace {

// Each test hands a file-manager command to Run, which sets up a known edited text, starts the
// command as the program and waits until it settles. The test then reads the dialog rows, types
// answers one at a time and calls Finish. After that it checks the directory, the remembered names
// and masks, and often that the edited text is unchanged. Tests that loop over several cases call
// TearDown and SetUp themselves, so that each case gets a new machine and an empty directory.
bool RowHas(const Headless& pc, int row, const std::string& text) {
  return pc.RowText(row).find(text) != std::string::npos;
}

class FileManager : public FilesDir {
 protected:
  // Runs one command as the program; the text being edited is a changed one-line text named
  // LETTER.TXT, which no command may touch.
  void Run(std::function<void()> command) {
    // Run returns while the command may still be waiting for keys, so the program's function must
    // own the command and not refer to Run's argument.
    StartProgram([command = std::move(command)] {
      SetText({{"keep me"}});
      CurrentFileName = "C:\\LETTER.TXT";
      NoFile = false;
      TextChanged = true;
      command();
    });
    Pc->Settle();
  }
  // Call it after Finish, when the program's thread no longer works on these globals.
  void ExpectTextUntouched() {
    EXPECT_EQ(CurrentText(), (Text{{"keep me"}}));
    EXPECT_EQ(CurrentFileName, "C:\\LETTER.TXT");
    EXPECT_FALSE(NoFile);
    EXPECT_TRUE(TextChanged);
  }
  void Answer(const std::string& text) {
    Pc->Type(text);
    Pc->Enter();
    Pc->Settle();
  }
  // The names shown on a listing row, in the order shown.
  std::vector<std::string> NamesOnRow(int row) const {
    std::vector<std::string> names;
    std::string text = Pc->RowText(row);
    // Columns count from 1. A DOS name takes at most 8 + 1 + 3 = 12 characters and the step is 13,
    // so names start at columns 5, 18, 31, 44 and 57; the next, 70, would run past 74.
    for (int col = 5; col + 12 <= 74; col += 13) {
      std::string name = text.substr(col - 1, 12);
      // For a blank cell find_last_not_of returns npos, and npos + 1 is 0, so the whole string is
      // erased and the cell is skipped.
      name.erase(name.find_last_not_of(' ') + 1);
      if (!name.empty()) names.push_back(name);
    }
    return names;
  }
  int ShownNames() const {
    int n = 0;
    // Ten rows of five names make the 50 that fit on a page.
    for (int row = 12; row <= 21; ++row) n += static_cast<int>(NamesOnRow(row).size());
    return n;
  }
};

// The hidden file and the subdirectory are there to be left out: A.TXT must be the only name on
// the first row.
TEST_F(FileManager, ListingShowsNormalFilesOnlyInsideTheBox) {
  WriteHostFile(Host("a.txt"), "a");
  WriteHostFile(Host(".hidden"), "h");
  std::filesystem::create_directory(Host("sub"));
  Run(DirectoryList);
  EXPECT_TRUE(RowHas(*Pc, 11, "Directory mask:"));
  EXPECT_TRUE(RowHas(*Pc, 11, "*.*"));
  Answer("");  // the default mask, replaced by nothing: an empty mask lists *.*
  EXPECT_EQ(NamesOnRow(12), (std::vector<std::string>{"A.TXT"}));
  EXPECT_TRUE(RowHas(*Pc, 22, "Please press any key to continue"));
  EXPECT_EQ(DirMask, "*.*");
  Pc->Type(" ");
  EXPECT_EQ(Pc->Finish(), 0);
  ExpectTextUntouched();
}

// Masks ending in a drive or directory list everything there.
TEST_F(FileManager, MaskOfADriveOrDirectoryListsAll) {
  const struct {
    std::string Typed, Remembered;
  } cases[] = {{"A:", "A:*.*"}, {"C:\\TEXT\\", "C:\\TEXT\\*.*"}, {"*.TXT", "*.TXT"}};
  for (const auto& c : cases) {
    Run(DirectoryList);
    Answer(c.Typed);
    EXPECT_EQ(DirMask, c.Remembered) << c.Typed;
    Pc->Type(" ");
    Pc->Finish();
    TearDown();
    SetUp();
  }
}

TEST_F(FileManager, NoMatchSaysSoAndWaits) {
  Run(DirectoryList);
  Answer("*.ZZZ");
  EXPECT_TRUE(RowHas(*Pc, 15, "No entry found"));
  EXPECT_TRUE(RowHas(*Pc, 22, "Please press any key to continue"));
  Pc->Type(" ");
  EXPECT_EQ(Pc->Finish(), 0);
}

TEST_F(FileManager, FiftyNamesFillAPageAndTheFiftyFirstStartsTheNext) {
  for (int files : {50, 51}) {
    for (int i = 0; i < files; ++i) WriteHostFile(Host(std::string("f").append(std::to_string(100 + i)).append(".txt")), "");
    Run(DirectoryList);
    Answer("*.TXT");
    EXPECT_EQ(ShownNames(), 50) << files;
    EXPECT_EQ(NamesOnRow(21).size(), 5u);
    EXPECT_TRUE(RowHas(*Pc, 22, "Please press any key to continue"));
    Pc->Type(" ");
    Pc->Settle();
    // the next page: the last name alone, or nothing over the blank page
    EXPECT_EQ(ShownNames(), files - 50) << files;
    if (files == 51) {
      EXPECT_EQ(NamesOnRow(12).size(), 1u);
    }
    EXPECT_TRUE(RowHas(*Pc, 22, "Please press any key to continue"));
    Pc->Type(" ");
    EXPECT_EQ(Pc->Finish(), 0);
    TearDown();
    SetUp();
  }
}

TEST_F(FileManager, EscAtTheMaskKeepsTheRememberedMask) {
  Run([] {
    // Set inside the command, because the start-up preparation runs first on the program's thread
    // and sets up the globals.
    DirMask = "*.DOC";
    DirectoryList();
  });
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(DirMask, "*.DOC");
}

TEST_F(FileManager, LoggedDirChangesTheCurrentDirectory) {
  std::filesystem::create_directory(Host("text"));
  Run(ChangeLoggedDir);
  EXPECT_TRUE(RowHas(*Pc, 12, "New Drive/Directory:"));
  Answer("TEXT");
  EXPECT_EQ(Pc->Finish(), 0);
  // The directory is typed as a bare name, but LoggedDir holds the full path.
  EXPECT_EQ(LoggedDir, Dos("TEXT"));
  ExpectTextUntouched();
}

TEST_F(FileManager, LoggedDirThatDoesNotExistShowsItsMessage) {
  Run(ChangeLoggedDir);
  Answer("NOWHERE");
  EXPECT_EQ(Messages.LastMessage, kMsgCannotChangeDirectory);
  EXPECT_TRUE(RowHas(*Pc, 1, "Cannot change to that directory"));
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(LoggedDir, DosDir);
}

TEST_F(FileManager, CopyShowsTheKBytesCopied) {
  WriteHostFile(Host("a.txt"), Bytes(5000, 'x'));
  int32_t result = 0;
  Run([&] { result = CopyFileCommand(); });
  EXPECT_TRUE(RowHas(*Pc, 6, "Source file: "));
  Answer("a.txt");
  EXPECT_TRUE(RowHas(*Pc, 7, "Target file: "));
  Answer("b.txt");
  EXPECT_TRUE(RowHas(*Pc, 8, "4 KByte(s) copied - press any key"));
  Pc->Type(" ");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(result, 4);
  EXPECT_EQ(ReadHostFile(Host("b.txt")), Bytes(5000, 'x'));
  EXPECT_EQ(CopySource, "a.txt");
  EXPECT_EQ(CopyTarget, "b.txt");
  ExpectTextUntouched();
}

TEST_F(FileManager, CopyOntoItselfDoesNothing) {
  WriteHostFile(Host("a.txt"), "abc");
  int32_t result = 0;
  Run([&] { result = CopyFileCommand(); });
  Answer("a.txt");
  Answer("a.txt");  // the same name again (names are kept as typed: "A.TXT" is another name)
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ReadHostFile(Host("a.txt")), "abc");
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"a.txt"}));
}

// The same file under another name (another spelling of its path, a link to it): said so at
// once, before any question about deleting the target, and nothing is copied.
TEST_F(FileManager, CopyOntoItselfUnderAnotherNameSaysSo) {
  const struct {
    const char* Name;
    bool Link;  // else the source's own full path
  } cases[] = {{"its full path", false}, {"a link to it", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteHostFile(Host("a.txt"), Bytes(3000, 'q'));
    int32_t result = 0;
    Run([&result] { result = CopyFileCommand(); });
    Answer("a.txt");
    if (c.Link) std::filesystem::create_symlink("a.txt", Host("b.txt"));
    Answer(c.Link ? "b.txt" : Dos("A.TXT"));
    EXPECT_TRUE(RowHas(*Pc, 1, "Source and target are the same file")) << Pc->RowText(1);
    EXPECT_FALSE(RowHas(*Pc, 8, "Target file exits"));
    EXPECT_EQ(Messages.LastMessage, kMsgSameFile);
    Pc->Esc();
    EXPECT_EQ(Pc->Finish(), 0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadHostFile(Host("a.txt")), Bytes(3000, 'q'));
    TearDown();
    SetUp();
  }
}

TEST_F(FileManager, ExistingTargetAskedAndNKeepsIt) {
  WriteHostFile(Host("a.txt"), "new");
  WriteHostFile(Host("b.txt"), "old");
  Run([] { CopyFileCommand(); });
  Answer("a.txt");
  Answer("b.txt");
  EXPECT_TRUE(RowHas(*Pc, 8, "Target file exits. Delete (Y/N): "));
  Pc->Type("x");  // ignored
  Pc->Settle();
  EXPECT_FALSE(Pc->Ended());
  Pc->Type("n");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(ReadHostFile(Host("b.txt")), "old");
}

TEST_F(FileManager, CopyOntoAFullDiskLeavesTheOldTargetWhole) {
  WriteHostFile(Host("a.txt"), Bytes(40000, 'n'));
  WriteHostFile(Host("b.txt"), "old target");
  Pc->Faults().DiskFullAfter = 10000;
  Run([] { CopyFileCommand(); });
  Answer("a.txt");
  Answer("b.txt");
  Pc->Type("y");
  Pc->Settle();
  EXPECT_EQ(Messages.LastMessage, kMsgDiskFull);
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(ReadHostFile(Host("b.txt")), "old target");
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A program directory of its own, whose program file a copy or a save might hit: as
// C:\YORLA\YORLA.EXE, or by its own path.
class OntoTheProgram : public FileManager {
 protected:
  void SetUp() override {
    program_.Write("Yorla.msg", ReadHostFile(std::string(YORLA_BUILD_DIR) + "/Yorla.msg"));
    program_.Write("yorla", kProgram);
    ProgramDir = program_.Path();
    ProgramFile = program_ / "yorla";
    FileManager::SetUp();
  }
  // The names the program file goes by.
  std::vector<std::string> ProgramNames() const {
    return {"C:\\YORLA\\YORLA.EXE", DosPathOf(program_ / "yorla")};
  }
  static constexpr const char* kProgram = "the program's bytes";
  TempDir program_;
};

// As root on an installed system a replaced program would fail to start for every user; Rename
// and Erase refuse it, and so do copY and Save As, after Y as before it.
TEST_F(OntoTheProgram, CopyOntoTheProgramFileIsRefused) {
  for (const std::string& target : ProgramNames()) {
    SCOPED_TRACE(target);
    WriteHostFile(Host("a.txt"), "a text");
    Run([] { CopyFileCommand(); });
    Answer("a.txt");
    Answer(target);
    Pc->Type("y");
    Pc->Settle();
    EXPECT_EQ(Messages.LastMessage, kMsgTargetNotMade);  // Cannot create the target file
    Pc->Esc();
    EXPECT_EQ(Pc->Finish(), 0);
    EXPECT_EQ(program_.Read("yorla"), kProgram);
    ExpectTextUntouched();
    TearDown();
    SetUp();
  }
}

TEST_F(OntoTheProgram, SaveAsOntoTheProgramFileIsRefused) {
  for (const std::string& target : ProgramNames()) {
    SCOPED_TRACE(target);
    bool saved = true;
    Run([&saved] {
      SaveAsName.clear();
      saved = WriteNamedFile(false);
    });
    Answer(target);
    Pc->Type("y");  // File exists. Continue
    Pc->Settle();
    EXPECT_EQ(Messages.LastMessage, kMsgAccessDenied);
    Pc->Esc();
    EXPECT_EQ(Pc->Finish(), 0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(program_.Read("yorla"), kProgram);
    ExpectTextUntouched();
    TearDown();
    SetUp();
  }
}

TEST_F(FileManager, CopyOfTheEditedFileLeavesTheTextAlone) {
  WriteHostFile(Host("letter.txt"), "on disk");
  Run([] { CopyFileCommand(); });
  Answer("letter.txt");
  Answer("copy.txt");
  EXPECT_EQ(Pc->Finish(), 0);  // under 1 KB: no message, nothing to wait for
  // The copy holds the bytes on disk, not the "keep me" being edited.
  EXPECT_EQ(ReadHostFile(Host("copy.txt")), "on disk");
  ExpectTextUntouched();
}

TEST_F(FileManager, RenameOffersTheOldNameAndEscKeepsItRemembered) {
  WriteHostFile(Host("a.txt"), "a");
  Run(RenameFileCommand);
  EXPECT_TRUE(RowHas(*Pc, 9, "Old file name:"));
  Answer("a.txt");
  EXPECT_TRUE(RowHas(*Pc, 10, "New file name:"));
  EXPECT_TRUE(RowHas(*Pc, 10, "a.txt"));
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(RenameName, "a.txt");
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"a.txt"}));
}

TEST_F(FileManager, RenameMovesTheFile) {
  WriteHostFile(Host("a.txt"), "a");
  Run(RenameFileCommand);
  Answer("a.txt");
  Answer("b.txt");
  EXPECT_TRUE(RowHas(*Pc, 11, "File renamed - press any key"));
  Pc->Type(" ");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"b.txt"}));
  ExpectTextUntouched();
}

TEST_F(FileManager, RenameOrEraseOfAMissingFileShowsItsMessage) {
  for (bool erase : {false, true}) {
    Run(erase ? EraseFileCommand : RenameFileCommand);
    Answer("missing.txt");
    if (erase) {
      Pc->Type("y");
    } else {
      Answer("other.txt");
    }
    Pc->Settle();
    EXPECT_EQ(Messages.LastMessage, kMsgFileNotFound) << erase;
    EXPECT_TRUE(RowHas(*Pc, 1, "File not found"));
    Pc->Esc();
    EXPECT_EQ(Pc->Finish(), 0);
    TearDown();
    SetUp();
  }
}

TEST_F(FileManager, EraseAsksAndIgnoresOtherKeys) {
  WriteHostFile(Host("letter.txt"), "on disk");
  Run(EraseFileCommand);
  EXPECT_TRUE(RowHas(*Pc, 6, "File to delete:"));
  Answer("letter.txt");
  EXPECT_TRUE(RowHas(*Pc, 7, "Are you sure (Y/N): "));
  Pc->Type("q");
  Pc->Esc();
  Pc->Settle();
  EXPECT_FALSE(Pc->Ended());
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"letter.txt"}));
  Pc->Type("y");
  Pc->Settle();
  EXPECT_TRUE(RowHas(*Pc, 7, "File deleted - press any key"));
  Pc->Type(" ");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_TRUE(DirNames().empty());
  EXPECT_EQ(EraseName, "letter.txt");
  ExpectTextUntouched();
}

// The first run does nothing and supplies the screen to compare with. Every command is then left
// by Esc at its first box, which must put back what it covered.
TEST_F(FileManager, BoxesLeaveTheScreenAsItWas) {
  Run([] {});
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(Pc->RowText(row));
  Pc->Finish();
  for (auto command : {ChangeLoggedDir, RenameFileCommand, EraseFileCommand}) {
    TearDown();
    SetUp();
    Run(command);
    Pc->Esc();
    Pc->Settle();
    // Row 1 is left out of the comparison. The saved rows start at index 0, so row 2 is before[1].
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(Pc->RowText(row), before[row - 1]) << row;
    Pc->Finish();
  }
}

}  // namespace
