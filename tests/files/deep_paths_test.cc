// Files in deep directories and under long names: every file command, the backup, the emergency
// files and the file manager work whatever the length of the path's DOS form, up to what Linux
// takes; the fields that show a path shorten it, and only a path longer than Linux takes is
// refused, with a message that says so.
#include <unistd.h>

#include "block/block.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "platform/pc.h"
#include "print/printer_fonts.h"
#include "print/printing.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;

const Bytes kOldText = "old\x1a\x1a";

// Directories below `base` (whose DOS form is `baseDos`) made so that the DOS form of the deepest
// is exactly `dosLength` characters; its host path. Names of eight letters, the last ones shorter.
std::string MakeDeepDir(const std::string& base, const std::string& baseDos, size_t dosLength) {
  std::vector<size_t> pieces;  // each a backslash and a name
  size_t need = dosLength - baseDos.size();
  while (need > 18) {
    pieces.push_back(9);
    need -= 9;
  }
  if (need > 9) pieces.push_back(need / 2), need -= need / 2;
  pieces.push_back(need);
  std::string dir = base;
  for (size_t piece : pieces) dir.append("/").append(piece - 1, 'd');
  fs::create_directories(dir);
  return dir;
}

// A run of the program in a directory whose DOS form has a given length.
class DeepDir : public FilesDir {
 protected:
  // A fresh directory tree; the program starts in its deep directory (or in the top one) with
  // the command line given.
  void Restart(size_t dosLength, std::vector<std::string> args, bool startDeep = true) {
    FilesDir::TearDown();
    Dir = MakeTempDir();
    DosDir = DosPathOf(Dir);
    Deep = MakeDeepDir(Dir, DosDir, dosLength);
    DeepDos = DosPathOf(Deep);
    WriteHostFile(Deep + "/a.txt", kOldText);
    HeadlessConfig config;
    config.StartDir = startDeep ? Deep : Dir;
    config.Args = std::move(args);
    Pc = std::make_unique<Headless>(config);
  }
  void Answer(const std::string& typed) {
    Pc->Type(typed);
    Pc->Enter();
    Pc->Settle();
  }
  // The name field of a box as it shows: from `col` to the frame.
  std::string Field(int row, int col) const {
    std::string shown = Pc->RowText(row).substr(col - 1);
    shown.erase(shown.find_last_not_of(" \xba") + 1);
    return shown;
  }
  std::string Deep, DeepDos;
};

// The DOS forms of the directories tried: either side of the old limit of the name fields (a
// 59-character directory held a.txt, a 61-character one did not), and far beyond, near what
// Linux takes for a whole path.
const size_t kDirLengths[] = {59, 61, 66, 67, 120, 300, 1000, 4000};

bool Fits(const std::string& baseDos, size_t length) { return baseDos.size() + 2 <= length; }

// Started in the directory on a.txt: opened, the header shows the path shortened with the
// file's own name, a save makes the backup, a hang-up the emergency file beside it, and a crash
// names the same file.
TEST_F(DeepDir, TheStartFileOpensSavesAndKeepsItsCopiesThere) {
  for (size_t length : kDirLengths) {
    if (!Fits(DosDir, length)) continue;
    for (RunEnd end : {RunEnd::Save, RunEnd::HangUp, RunEnd::Crash}) {
      SCOPED_TRACE(std::to_string(length) + ", " + NameOf(end));
      Restart(length, {"a.txt"});
      ASSERT_EQ(DeepDos.size(), length);
      std::string crashPath;
      Text opened;
      StartProgram([&] {
        OpenStartFile();
        opened = CurrentText();
        EditAndEnd(end, crashPath);
      });
      EXPECT_EQ(FinishRun(end), ExitCodeOf(end));
      EXPECT_EQ(Messages.LastMessage, 0) << "a message where none belongs";
      EXPECT_EQ(opened, (Text{{"old"}}));
      EXPECT_EQ(CurrentFileName, DeepDos + "\\A.TXT");
      // The header: at most its 50 cells, the file's own name at the end of the path, then the
      // changed mark the main loop draws; after a save the note stands over it until the next key.
      std::string header = Pc->RowText(1).substr(0, 50);
      header.erase(header.find_last_not_of(' ') + 1);
      if (end == RunEnd::Save) {
        EXPECT_EQ(header, " Saved: 1 line");
      } else {
        if (header.back() == '*') header.pop_back();  // drawn by the main loop, not run here
        // The Linux name as the user knows it, relative to the directory the program started in.
        EXPECT_EQ(header, "File: a.txt") << header;
      }
      if (end == RunEnd::Save) {
        EXPECT_EQ(ReadHostFile(Deep + "/a.txt"), "edited\x1a\x1a");
        EXPECT_EQ(ReadHostFile(Deep + "/a.bak"), kOldText);
      } else {
        EXPECT_EQ(ReadHostFile(Deep + "/a.txt"), kOldText);
        EXPECT_EQ(ReadHostFile(Deep + "/a.sav"), "edited\x1a\x1a");
      }
      if (end == RunEnd::Crash) {
        EXPECT_EQ(crashPath, Deep + "/a.sav");
      }
    }
  }
}

// The commands that ask for a name, given the full DOS path of a file there (longer than the
// field that takes it): open, save as, block write and read, print (the whole name kept).
TEST_F(DeepDir, TheNameCommandsTakeTheFullPathTyped) {
  for (size_t length : kDirLengths) {
    if (!Fits(DosDir, length)) continue;
    SCOPED_TRACE(length);
    Restart(length, {}, false);
    const std::string a = DeepDos + "\\A.TXT", b = DeepDos + "\\B.TXT", c = DeepDos + "\\C.TXT";
    Text afterRead;
    StartProgram([&] {
      OpenStartFile();  // no name: asks for one
      ClearText();
      SetText({{"new line"}});
      TextChanged = true;
      WriteNamedFile(false);  // save as B.TXT
      Block.BlockBegin = Block.BlockEnd = FirstLine();
      Block.BlockHidden = false;
      WriteNamedFile(true);  // block write to C.TXT
      ReadBlockFile();       // A.TXT read in
      afterRead = CurrentText();
      Printer.DownloadFonts = false;  // no question before the name
      PrintCommand();         // A.TXT printed while the editor waits for a key
      WaitKey();
    });
    Pc->Settle();
    // The open box, asking: the typed path scrolls in its field, its end in view.
    Pc->Type(a);
    Pc->Settle();
    std::string shown = Field(10, 14);
    EXPECT_EQ(shown.size(), std::min<size_t>(a.size(), 65)) << shown;  // the cursor in the last cell
    EXPECT_EQ(static_cast<uint8_t>(shown[0]), a.size() + 1 > 66 ? 17 : static_cast<uint8_t>(a[0])) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 6), "\\A.TXT") << shown;
    Pc->Enter();
    Pc->Settle();
    Answer(b);
    Answer(c);
    Answer(a);
    Answer(a);
    Pc->Type(" ");
    EXPECT_EQ(Pc->Finish(), 0);
    EXPECT_EQ(Messages.LastMessage, 0) << "a message where none belongs";
    EXPECT_EQ(PrintJob.PrintFileName, a);
    const std::vector<uint8_t> printed = Pc->PrinterBytes();
    EXPECT_NE(std::string(printed.begin(), printed.end()).find("old"), std::string::npos);
    EXPECT_EQ(CurrentFileName, b);
    EXPECT_EQ(ReadHostFile(Deep + "/b.txt"), "new line\x1a\x1a");
    EXPECT_EQ(ReadHostFile(Deep + "/c.txt"), "new line\x1a\x1a");
    EXPECT_EQ(afterRead, (Text{{"new line"}, {"old"}}));
    EXPECT_EQ(BlockFileName, a);
  }
}

// The file manager given full DOS paths there: the listing, the logged directory, copy, rename
// and erase.
TEST_F(DeepDir, TheFileManagerWorksThere) {
  for (size_t length : kDirLengths) {
    if (!Fits(DosDir, length)) continue;
    SCOPED_TRACE(length);
    Restart(length, {}, false);
    const std::string a = DeepDos + "\\A.TXT", b = DeepDos + "\\B.TXT", c = DeepDos + "\\C.TXT";
    StartProgram([&] {
      DirectoryList();
      CopyFileCommand();
      RenameFileCommand();
      EraseFileCommand();
      ChangeLoggedDir();
    });
    Pc->Settle();
    Answer(DeepDos + "\\*.TXT");
    EXPECT_EQ(Pc->RowText(12).substr(4, 5), "A.TXT");
    Pc->Type(" ");  // press any key
    Pc->Settle();
    Answer(a);
    Answer(b);  // a file of less than a KByte: nothing to press after the copy
    EXPECT_EQ(ReadHostFile(Deep + "/b.txt"), kOldText);
    Answer(b);
    Answer(c);  // in place of the old name offered
    Pc->Type(" ");
    Pc->Settle();
    EXPECT_FALSE(fs::exists(Deep + "/b.txt"));
    EXPECT_EQ(ReadHostFile(Deep + "/c.txt"), kOldText);
    Answer(c);
    Pc->Type("y");
    Pc->Settle();
    Pc->Type(" ");
    Pc->Settle();
    EXPECT_FALSE(fs::exists(Deep + "/c.txt"));
    // The logged directory's field offers the current one; the deep one typed in its place.
    Answer(DeepDos);
    EXPECT_EQ(Pc->Finish(), 0);
    EXPECT_EQ(Messages.LastMessage, 0) << "a message where none belongs";
    EXPECT_EQ(LoggedDir, DeepDos);
    EXPECT_EQ(ReadHostFile(Deep + "/a.txt"), kOldText);
  }
}

// A new name as long as Linux takes for one (64 characters, and 255) in a short directory, given
// on the command line: offered as a new file and saved under it; one character more is refused
// as too long, and so is a path beyond what Linux takes.
TEST_F(DeepDir, LongNewNamesAreMadeAndOnlyTooLongOnesRefused) {
  struct Case {
    std::string Name;
    bool Made;
  } cases[] = {
      {std::string(60, 'n') + ".txt", true},
      {std::string(251, 'n') + ".txt", true},
      {std::string(252, 'n') + ".txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name.size());
    Restart(61, {c.Name});
    StartProgram([] {
      OpenStartFile();
      SetText({{"new"}});
      TextChanged = true;
      SaveFile();
    });
    Pc->Settle();
    if (c.Made) {
      EXPECT_NE(Pc->RowText(11).find("File is new"), std::string::npos) << Pc->RowText(11);
      Pc->Type("y");
      EXPECT_EQ(Pc->Finish(), 0);
      EXPECT_EQ(Messages.LastMessage, 0);
      EXPECT_EQ(ReadHostFile(Deep + "/" + c.Name), "new\n");  // a new text: UTF-8
    } else {
      EXPECT_EQ(Pc->RowText(1).substr(1, 21), "Name or path too long") << Pc->RowText(1);
      Pc->Esc();
      Pc->Settle();
      Pc->Esc();  // the name asked for by the save
      EXPECT_EQ(Pc->Finish(), 0);
      EXPECT_EQ(Messages.LastMessage, kMsgNameTooLong);
      EXPECT_TRUE(NoFile);
    }
  }
  // A path longer than Linux takes: refused as too long, not cut to another file's name.
  Restart(61, {std::string(kMaxPathLength, 'p')});
  StartProgram([] { OpenStartFile(); });
  Pc->Settle();
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(Messages.LastMessage, kMsgNameTooLong);
  EXPECT_TRUE(NoFile);
}

}  // namespace
