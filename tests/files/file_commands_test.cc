// The file commands through their dialogs, as the user answers them.
#include "block/block.h"
#include "block/markers.h"
#include "files/file_commands.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "support/screen_text.h"
#include "ui/messages.h"

namespace {

// Looks for the text anywhere in the row, so it says nothing about the column; checks that depend
// on position compare a substr of the row instead.
bool RowHas(const Headless& pc, int row, const std::string& text) {
  return pc.RowText(row).find(text) != std::string::npos;
}

using OpenDialog = FilesDir;

// OpenFile(true) asks for the name itself. StartProgram returns while the dialog waits for a key,
// so the screen is checked first and the answer typed after; Finish then gives the exit code.
TEST_F(OpenDialog, EscLeavesNoFile) {
  StartProgram([] { OpenFile(true); });
  EXPECT_TRUE(RowHas(*Pc, 10, "Open File:"));
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(CurrentFileName, "");
  EXPECT_TRUE(NoFile);
  EXPECT_FALSE(TextChanged);
  // "File: <None>" takes 12 columns and the 38 blanks fill up to 50, so the remains of a longer
  // name in the header would fail here.
  EXPECT_EQ(Pc->RowText(1).substr(0, 50), "File: <None>" + std::string(38, ' '));
}

TEST_F(OpenDialog, TypedNameOfAnExistingFileIsReadFromTheTop) {
  // The two \x1a bytes end the file and are no part of the text: two lines are expected, the last
  // one "thanks." without them.
  WriteHostFile(Host("letter.txt"), "Dear Ann,\r\nthanks.\x1a\x1a");
  StartProgram([] { OpenFile(true); });
  Pc->Type("letter.txt");
  Pc->Enter();
  EXPECT_EQ(Pc->Finish(), 0);
  // Inside, the DOS path with the name as typed; the header shows the name as the user knows it.
  EXPECT_EQ(CurrentFileName, Dos("letter.txt"));
  EXPECT_EQ(CurrentText(), (Text{{"Dear Ann,"}, {"thanks."}}));
  EXPECT_TRUE(FileOnDisk);
  EXPECT_FALSE(NoFile);
  EXPECT_FALSE(TextChanged);
  // The 17th character is the blank after the name, which shows that the header name ends there.
  EXPECT_EQ(Pc->RowText(1).substr(0, 17), "File: letter.txt ");
}

TEST_F(OpenDialog, NewFileAsksAndIgnoresOtherKeys) {
  StartProgram([] {
    // OpenFile(false) takes the name already in CurrentFileName instead of asking. This one has no
    // directory; the open completes it, as the last check of the test shows.
    CurrentFileName = "NEW.TXT";
    OpenFile(false);
  });
  EXPECT_TRUE(RowHas(*Pc, 11, "File is new. Continue (Y/N): "));
  // Neither key answers this question, not even Esc, which counts as a no in the question about an
  // existing file. The program must still be waiting after both.
  Pc->Type("x");
  Pc->Esc();
  Pc->Settle();
  EXPECT_FALSE(Pc->Ended());
  Pc->Type("y");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_FALSE(NoFile);
  // Accepting a new name ties the text to it, but nothing is written yet, so NoFile and FileOnDisk
  // are both false.
  EXPECT_FALSE(FileOnDisk);
  EXPECT_EQ(CurrentFileName, Dos("NEW.TXT"));
}

// One run goes through four prompts: save changes, open file, file is new, and the save-as name.
// Refusing the new file leaves its name in CurrentFileName but NoFile set, and SaveFile goes by
// NoFile, so it asks for a name rather than creating next.txt.
TEST_F(OpenDialog, NoAfterACloseKeepsTheNameAndSaveActsAsSaveAs) {
  StartProgram([] {
    SetText({{"draft"}});
    TextChanged = true;
    CloseFile();
    SaveFile();
  });
  EXPECT_TRUE(RowHas(*Pc, 11, "Save changes (Y/N)? "));
  Pc->Type("n");
  Pc->Settle();
  EXPECT_TRUE(RowHas(*Pc, 10, "Open File:"));
  Pc->Type("next.txt");
  Pc->Enter();
  Pc->Settle();
  Pc->Type("n");  // not a new file after all
  Pc->Settle();
  EXPECT_TRUE(NoFile);
  EXPECT_EQ(CurrentFileName, Dos("next.txt"));
  EXPECT_TRUE(RowHas(*Pc, 1, "File: <None>"));
  // ^K S with no file: the save-as dialog with its own (empty) default
  EXPECT_TRUE(RowHas(*Pc, 11, "Filename:"));
  // The field must be blank: the refused next.txt, still in CurrentFileName, is not offered as the
  // default.
  EXPECT_EQ(Pc->RowText(11).substr(12, 10), std::string(10, ' '));
  Pc->Type("saved.txt");
  Pc->Enter();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_FALSE(NoFile);
  EXPECT_EQ(CurrentFileName, Dos("saved.txt"));
  EXPECT_EQ(SaveAsName, Dos("saved.txt"));
  EXPECT_EQ(ReadHostFile(Host("saved.txt")), "\x1a\x1a");  // the text was cleared by the close
  EXPECT_FALSE(std::filesystem::exists(Host("next.txt")));
}

// A file the memory cannot hold stops the reading with the reading's own message, "Not enough
// memory to read the file", not the editing commands' "Out of memory or line too long".
TEST_F(OpenDialog, AFileBeyondTheMemorySaysItCannotBeRead) {
  Bytes contents;
  // Each line is 22 bytes with its line end, so the file has 110,000 bytes, more than the 65,536
  // left above the reserve when the capacity is set below.
  for (int i = 0; i < 5000; ++i) contents += "a line of the letter\r\n";
  WriteHostFile(Host("big.txt"), contents);
  const std::string name = Dos("BIG.TXT");
  StartProgram([&] {
    // The limit is counted from what is in use at this moment, so it must be set inside the
    // program, just before the open.
    Pc->SetHeapCapacity(Pc->HeapInUse() + kNewLineReserve + 64 * 1024);
    CurrentFileName = name;
    OpenFile(false);
    Pc->SetHeapCapacity(0);
  });
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemoryToRead);
  EXPECT_TRUE(RowHas(*Pc, 1, "Not enough memory to read the file")) << Pc->RowText(1);
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
}

TEST_F(OpenDialog, APartlyReadFileIsNotSavedOverItUnasked) {
  // The first line is ten characters over the reading limit, so the read stops there and "the
  // rest" never reaches the text. Saving that part over the file would lose the remainder.
  const Bytes contents = std::string(kMaxReadLine + 10, 'w') + "\r\nthe rest";
  WriteHostFile(Host("long.txt"), contents);
  // Starts as true so that the false expected at the end can only come from SaveFile.
  bool saved = true;
  std::string name = Dos("LONG.TXT");
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    saved = SaveFile();
  });
  EXPECT_EQ(Messages.LastMessage, kMsgLineTooLongToRead);
  Pc->Esc();
  Pc->Settle();
  EXPECT_TRUE(NoFile);
  // The name stays although the text belongs to no file; NoFile is what keeps SaveFile from
  // writing straight to it.
  EXPECT_EQ(CurrentFileName, name);
  EXPECT_TRUE(RowHas(*Pc, 11, "Filename:"));  // the save asks for a name
  // The same file is named on purpose: even then the save must ask before replacing it.
  Pc->Type("long.txt");
  Pc->Enter();
  Pc->Settle();
  EXPECT_TRUE(RowHas(*Pc, 12, "File exists. Continue (Y/N)?   "));
  Pc->Type("n");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadHostFile(Host("long.txt")), contents);
}

class SaveAs : public FilesDir, public ::testing::WithParamInterface<char> {};

TEST_P(SaveAs, OverAnExistingFileAsksFirst) {
  char answer = GetParam();
  WriteHostFile(Host("there.txt"), "old");
  bool result = true;
  StartProgram([&] {
    SetText({{"new"}});
    TextChanged = true;
    result = WriteNamedFile(false);
  });
  Pc->Type("there.txt");
  Pc->Enter();
  Pc->Settle();
  EXPECT_TRUE(RowHas(*Pc, 12, "File exists. Continue (Y/N)?   "));
  // 27 is the Esc key, which must act as "n" here: nothing written, and the text still changed and
  // without a file.
  if (answer == 27) {
    Pc->Esc();
  } else {
    Pc->Type(std::string(1, answer));
  }
  EXPECT_EQ(Pc->Finish(), 0);
  bool yes = answer == 'y';
  EXPECT_EQ(result, yes);
  EXPECT_EQ(ReadHostFile(Host("there.txt")), yes ? "new\x1a\x1a" : "old");
  EXPECT_EQ(TextChanged, !yes);
  EXPECT_EQ(NoFile, !yes);
  EXPECT_EQ(DirNames(), std::vector<std::string>{"there.txt"});  // never a backup
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveAs, ::testing::Values('y', 'n', char(27)));

// These tests call the commands directly, not through StartProgram, so a command that asked
// something would find no key waiting. Keys a command needs must be queued before the call.
class Saving : public FilesTest {
 protected:
  // The open command on an existing file, then a change.
  void OpenAndChange(const std::string& name, const Bytes& contents, const Text& changed) {
    WriteHostFile(Host(name), contents);
    CurrentFileName = Dos(name);
    // The name is in upper case while the file on disk is in lower case; the saves must still
    // reach the existing file and not make a second one beside it.
    for (char& c : CurrentFileName) c = static_cast<char>(std::toupper(c));
    OpenFile(false);
    // Only the text is replaced; CurrentFileName and FileOnDisk stay as the open left them, so the
    // next save treats the file as an existing one.
    ClearText();
    SetText(changed);
  }
};

TEST_F(Saving, SaveCopiesTheFileOnDiskToTheBackupFirst) {
  OpenAndChange("letter.txt", "first\x1a\x1a", {{"second"}});
  ASSERT_TRUE(SaveFile());
  EXPECT_FALSE(TextChanged);
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "second\x1a\x1a");
  EXPECT_EQ(ReadHostFile(Host("letter.bak")), "first\x1a\x1a");
  ClearText();
  SetText({{"third"}});
  ASSERT_TRUE(SaveFile());
  // One backup is kept, always the version just replaced: after the second save "first" is gone
  // and "second" is in its place.
  EXPECT_EQ(ReadHostFile(Host("letter.bak")), "second\x1a\x1a");
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"letter.bak", "letter.txt"}));
}

TEST_F(Saving, NoBackupForABakNameOrANewFile) {
  // The backup name of old.bak would be old.bak itself, so the save makes none.
  OpenAndChange("old.bak", "first", {{"second"}});
  ASSERT_TRUE(SaveFile());
  EXPECT_EQ(DirNames(), std::vector<std::string>{"old.bak"});
  FileOnDisk = false;  // as for a file that was new when opened
  CurrentFileName = Dos("NEW.TXT");
  ASSERT_TRUE(SaveFile());
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"new.txt", "old.bak"}));
}

// A backup that cannot be made is asked about once, before the file is replaced.
TEST_F(OpenDialog, AFailedBackupIsAskedAboutThenTheSaveGoesOn) {
  WriteHostFile(Host("letter.txt"), "first\x1a\x1a");
  WriteHostFile(Host("letter.bak"), "older");
  bool saved = false;
  std::string name = Dos("LETTER.TXT");
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    TextChanged = true;
    // Swaps the last three letters, so LETTER.TXT gives LETTER.BAK: only the open of the backup
    // fails, and the file itself can still be written.
    Pc->Faults().FailOpen = name.substr(0, name.size() - 3) + "BAK";
    saved = SaveFile();
  });
  EXPECT_NE(ScreenDump(*Pc).find("No backup copy. Save anyway (Y/N)?"), std::string::npos)
      << ScreenDump(*Pc);
  EXPECT_EQ(Messages.LastMessage, 0);  // the question is the one word about it
  Pc->Type("y");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_TRUE(saved);
  // The failed attempt must leave the earlier backup whole.
  EXPECT_EQ(ReadHostFile(Host("letter.bak")), "older");
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "first\x1a\x1a");
}

TEST_F(FilesTest, ReadIntoTheTextOfAMissingFileShowsCode2) {
  SetText({{"kept"}});
  // The keys are queued before the command runs: the name, Enter, then Esc for the message that
  // follows.
  Pc->Type("none.txt");
  Pc->Enter();
  Pc->Esc();
  ReadBlockFile();
  EXPECT_EQ(Messages.LastMessage, kMsgFileNotFound);
  // The flag is set even though no line was added.
  EXPECT_TRUE(TextChanged);
  EXPECT_EQ(BlockFileName, Dos("none.txt"));
  EXPECT_EQ(CurrentText(), (Text{{"kept"}}));
}

TEST_F(FilesTest, ReadIntoTheTextInsertsAfterTheCursorLine) {
  // "b" has no line end, yet it must become a line of its own and not run into "two".
  WriteHostFile(Host("part.txt"), "a\r\nb");
  SetText({{"one"}, {"two"}});
  Pc->Type("part.txt");
  Pc->Enter();
  ReadBlockFile();
  EXPECT_EQ(CurrentText(), (Text{{"one"}, {"a"}, {"b"}, {"two"}}));
  EXPECT_EQ(CurrentWindow->CurLine, FirstLine());
}

TEST_F(FilesTest, BlockWriteNeedsABlockAndWritesExactlyIt) {
  SetText({{"1"}, {"2"}, {"3"}});
  Pc->Esc();
  // Without a block the command is refused before the dialog opens, which is why row 11 must show
  // no "Filename:".
  EXPECT_FALSE(WriteNamedFile(true));
  EXPECT_EQ(Messages.LastMessage, kMsgNoBlock);
  EXPECT_EQ(Pc->RowText(11).find("Filename:"), std::string::npos);

  Block.BlockBegin = FirstLine()->Next;
  Block.BlockEnd = Block.BlockBegin->Next;
  Block.BlockHidden = false;
  // These three values are set so that the checks below can show a block write leaves them alone.
  // Writing the whole text under a name would clear TextChanged and change CurrentFileName.
  TextChanged = true;
  CurrentFileName = Dos("MAIN.TXT");
  NoFile = false;
  Pc->Type("block.txt");
  Pc->Enter();
  EXPECT_TRUE(WriteNamedFile(true));
  EXPECT_EQ(ReadHostFile(Host("block.txt")), "2\r\n3\x1a\x1a");
  EXPECT_EQ(BlockFileName, Dos("block.txt"));
  EXPECT_TRUE(TextChanged);
  EXPECT_EQ(CurrentFileName, Dos("MAIN.TXT"));
  EXPECT_FALSE(NoFile);
}

TEST_F(FilesTest, ExpandPathCompletesWithTheLoggedDirectory) {
  // A bare name gets drive and directory, a rooted path only the drive, and "C:X.TXT" the
  // directory of its drive. A full path and an empty name stay as they are.
  const std::pair<std::string, std::string> cases[] = {
      {"LETTER.TXT", Dos("LETTER.TXT")},
      {"\\LETTER.TXT", "C:\\LETTER.TXT"},
      {"C:X.TXT", Dos("X.TXT")},
      {"D:\\Y.TXT", "D:\\Y.TXT"},
      {"", ""},
  };
  for (auto [in, out] : cases) {
    std::string name = in;
    ExpandPath(name);
    EXPECT_EQ(name, out) << in;
  }
}

// Paths as long as Linux takes are completed whole; a longer one is refused as too long.
TEST_F(FilesTest, APathBeyondWhatLinuxTakesIsRefusedNotCut) {
  // 3 characters for the drive and root, kMaxPathLength - 8 for the directory and 6 for "\B.TXT"
  // make kMaxPathLength + 1.
  std::string name = "C:\\" + std::string(kMaxPathLength - 8, 'A') + "\\B.TXT";  // one too many
  WriteHostFile(Host("x"), "");
  Pc->Esc();
  ExpandPath(name);
  // A refused name is emptied rather than shortened, since a shortened path could name another
  // file.
  EXPECT_EQ(name, "");
  EXPECT_EQ(Messages.LastMessage, kMsgNameTooLong);
  // The last length is the limit itself, which must still be accepted.
  for (size_t length : {67, 68, 300, kMaxPathLength}) {
    std::string exact = "C:\\" + std::string(length - 3, 'A');
    ExpandPath(exact);
    EXPECT_EQ(exact.size(), length);
  }
}

TEST_F(OpenDialog, ACommandLineNameBeyondTheLimitOpensNothing) {
  std::string longName(kMaxPathLength + 1, 'L');
  StartProgram([longName] {
    CurrentFileName = longName;
    OpenFile(false);
  });
  Pc->Esc();  // Name or path too long
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(Messages.LastMessage, kMsgNameTooLong);
  EXPECT_TRUE(NoFile);
  // With the name emptied, the open must stop there: no new-file question, no dialog, no file
  // made.
  EXPECT_EQ(CurrentFileName, "");
  EXPECT_EQ(DirNames(), std::vector<std::string>{});
}

TEST_F(FilesTest, QuitAsksOnlyAboutChangesAndStopsOnEsc) {
  // QuitEditor only raises QuitFlag. No key is queued, so a question about an unchanged text would
  // have nothing to answer it.
  QuitEditor();
  EXPECT_TRUE(QuitFlag);

  QuitFlag = false;
  TextChanged = true;
  Pc->Esc();
  QuitEditor();
  EXPECT_FALSE(QuitFlag);
  EXPECT_TRUE(TextChanged);
}

TEST_F(FilesTest, ClearTextLeavesNoMarkerOnAnUnrelatedLine) {
  SetText({{"a"}, {"b"}, {"c"}});
  LineRec* marked = FirstLine()->Next;
  Markers.MarkerTable[1] = {marked};
  // A block of one line, on the same line as the marker, so one ClearText is checked for both.
  Block.BlockBegin = Block.BlockEnd = marked;
  Block.BlockHidden = false;
  ClearText();
  EXPECT_EQ(Block.BlockBegin, nullptr);
  EXPECT_TRUE(Block.BlockHidden);
  EXPECT_EQ(CurrentWindow->FileName, "NONAME");
  // New lines may be given the addresses of the cleared ones, and a pointer left in the marker
  // table would then point into this unrelated text. The loop below therefore compares addresses,
  // not contents.
  WriteHostFile(Host("other.txt"), "x\r\ny\r\nz\r\nw");
  ReadTextFile(Dos("OTHER.TXT"));
  for (LineRec* l = FirstLine(); l != nullptr; l = l->Next)
    EXPECT_NE(l, Markers.MarkerTable[1].Line);
  // The marker's text is gone ("Marker is not in this text"), not a marker never set.
  EXPECT_TRUE(Markers.MarkerTable[1].Gone);
}

}  // namespace
