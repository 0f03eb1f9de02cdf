// The file-manager commands. Each works in a box of its own and removes it at the end; names are
// used as typed, relative to the current drive and directory.
#include "files/file_manager.h"

#include <string>

#include "files/text_file.h"
#include "platform/pc.h"
#include "ui/dialogs.h"
#include "ui/messages.h"
#include "ui/progress.h"

std::string LoggedDir;
// Five dialog commands for listing, changing directory, copying, renaming and erasing. Each draws
// its box, asks through AskName, hands the disk work to the Dos calls or CopyFileData, and removes
// the box on the way out. An Esc or an empty answer to a name prompt generally skips the work, but
// an empty listing mask means all files. These globals carry the answers to the next use as
// defaults, so InitFileManagerGlobals has to run before the first command.
std::string DirMask;
std::string CopySource;
std::string CopyTarget;
std::string RenameName;
std::string EraseName;

namespace {

constexpr int32_t kNameLength = 40;  // the file name fields
constexpr int32_t kDirLength = 54;   // the logged-directory field
constexpr uint8_t kNormalFiles = 0;  // find attribute: no directories, hidden or system files

// A framed box of the dialogs, by its column, row, width and height.
struct BoxRec {
  int32_t Col, Row, Width, Height;
  void Draw() const { DrawBox(Col, Row, Width, Height); }
  void Remove() const { RemoveBox(Col, Row, Width, Height); }
};

constexpr BoxRec kListBox = {3, 10, 72, 14};
constexpr BoxRec kLoggedDirBox = {1, 11, 80, 4};
constexpr BoxRec kCopyBox = {10, 5, 60, 5};
constexpr BoxRec kRenameBox = {10, 8, 64, 5};
constexpr BoxRec kEraseBox = {10, 5, 64, 4};

// The listing: names 13 columns apart from column 5, five a row, ten rows a page.
constexpr int32_t kListCol = 5;
constexpr int32_t kListFirstRow = 12;
constexpr int32_t kListNameStep = 13;
constexpr int32_t kNamesPerRow = 5;
// Five names in each of ten rows fill rows 12 to 21, which leaves row 22 free for the continue
// prompt.
constexpr int32_t kNamesPerPage = 50;
constexpr int32_t kListNameWidth = 12;
constexpr int32_t kNoEntryRow = 15;
constexpr int32_t kContinueRow = 22;
// Columns 5 to 72, inside the list box's frame at columns 3 and 74.
constexpr int32_t kBlankWidth = 68;

void Prompt(int32_t col, int32_t row, const std::string& text) {
  SetWritePos(col, row);
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  PutString(text);
}

// A name typed at (col, row) in a field of `maxLen` cells (the name may be longer), as the user
// knows names; the DOS path of it.
std::string AskName(int32_t col, int32_t row, int32_t maxLen, const std::string& defaultText) {
  Dialogs.InputCharSet = FileNameChars();
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  return InputName(col, row, maxLen, defaultText);
}

// Esc comes back as a marker string, distinct from an empty answer, so both are tested.
bool Answered(const std::string& s) { return !s.empty() && s != kEscString; }

// Waits for Y or N (any other key is ignored); true for Y.
bool WaitYes() {
  for (;;) {
    uint8_t key = WaitCommandKey();
    if (key == 'Y') return true;
    if (key == 'N') return false;
  }
}

void PressAnyKey(int32_t col, int32_t row, const std::string& text) {
  Prompt(col, row, text);
  WaitKey();
}

void ContinuePrompt() { PressAnyKey(kListCol, kContinueRow, "Please press any key to continue"); }

// A name as the listing shows it: the 12 characters of the find area's name field, blank after
// the name's end.
std::string ListedName(const DosFindArea& dta) {
  std::string name = DosFoundName(dta);
  // The fixed width makes a shorter name overwrite all 12 cells of its place.
  name.resize(kListNameWidth, ' ');
  return name;
}

void BlankListPage() {
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  for (int32_t row = kListFirstRow; row <= kContinueRow; ++row) {
    SetWritePos(kListCol, row);
    PutString(std::string(kBlankWidth, ' '));
  }
}

}  // namespace

void InitFileManagerGlobals() {
  DirMask = "*.*";
  CopySource.clear();
  CopyTarget.clear();
  RenameName.clear();
  EraseName.clear();
}

void DirectoryList() {
  kListBox.Draw();
  Prompt(5, 11, "Directory mask:");
  Dialogs.InputCharSet = MaskChars();
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  std::string mask = InputMask(23, 11, kNameLength, DirMask);
  if (mask != kEscString) {
    if (mask.empty() || mask.back() == '\\' || mask.back() == ':') mask += "*.*";
    DirMask = mask;
    DosFindArea dta{};
    int rc = DosFindFirst(mask, kNormalFiles, dta);
    if (rc != 0) {
      Prompt(kListCol, kNoEntryRow, "No entry found");
    }
    int32_t count = 0;
    while (rc == 0) {
      SetWritePos(kListCol + (count % kNamesPerRow) * kListNameStep,
                  kListFirstRow + count / kNamesPerRow);
      CellWriter.WriteAttr = CellWriter.DialogAttr;
      PutString(ListedName(dta));
      if (++count == kNamesPerPage) {
        ContinuePrompt();
        BlankListPage();
        count = 0;
      }
      rc = DosFindNext(dta);
    }
    ContinuePrompt();
  }
  kListBox.Remove();
}

void ChangeLoggedDir() {
  kLoggedDirBox.Draw();
  Prompt(3, 12, "New Drive/Directory:");
  std::string dir = AskName(24, 12, kDirLength, LoggedDir);
  if (Answered(dir)) {
    if (DosChDir(dir) != 0) {
      ShowMessage(kMsgCannotChangeDirectory);
    } else {
      std::string now;
      int rc = DosGetCurDir(0, now);
      if (rc == 0) {
        LoggedDir = now;
      } else {
        ShowMessage(rc);
      }
    }
  }
  kLoggedDirBox.Remove();
}

namespace {

// The two names lead to one file on disk.
bool SameFileOnDisk(const std::string& a, const std::string& b) {
  DosFileStamp sa, sb;
  return DosGetStamp(a, sa) == 0 && DosGetStamp(b, sb) == 0 && sa.Exists && sb.Exists &&
         sa.Dev == sb.Dev && sa.Ino == sb.Ino;
}

}  // namespace

int32_t CopyFileCommand() {
  int32_t result = -1;
  kCopyBox.Draw();
  Prompt(12, 6, "Source file: ");
  CopySource = AskName(26, 6, kNameLength, CopySource);
  if (CopySource == kEscString) CopySource.clear();
  if (!CopySource.empty()) {
    Prompt(12, 7, "Target file: ");
    CopyTarget = AskName(26, 7, kNameLength, CopyTarget);
    if (CopyTarget == kEscString) CopyTarget.clear();
    if (!CopyTarget.empty() && CopyTarget != CopySource) {
      bool go = true;
      bool asked = false;
      DosHandle h = kNoHandle;
      if (SameFileOnDisk(CopySource, CopyTarget)) {
        // The same file under another name (a link, an alias, another path): nothing to copy,
        // and nothing to ask about deleting.
        ShowMessage(kMsgSameFile);
        go = false;
      } else if (DosOpen(CopyTarget, kOpenRead, h) == 0) {
        asked = true;
        Prompt(12, 8, "Target file exits. Delete (Y/N): ");
        go = WaitYes();
        DosClose(h);
      }
      if (go) {
        Prompt(12, 8, "File will be copied. Please wait   ");
        CopyStep step = asked ? CopyStep::Replace : CopyStep::PlaceNew;
        BeginProgress(44, 8, true);
        int32_t n = CopyFileData(CopySource, CopyTarget, step);
        EndProgress();
        if (n > 0) {
          PressAnyKey(12, 8, std::to_string(n) + " KByte(s) copied - press any key");
          result = n;
        }
      }
    }
  }
  kCopyBox.Remove();
  return result;
}

void RenameFileCommand() {
  kRenameBox.Draw();
  Prompt(12, 9, "Old file name:");
  RenameName = AskName(28, 9, kNameLength, RenameName);
  if (RenameName == kEscString) RenameName.clear();
  if (!RenameName.empty()) {
    Prompt(12, 10, "New file name:");
    std::string newName = AskName(28, 10, kNameLength, RenameName);
    if (Answered(newName) && !ShowMessage(DosRename(RenameName, newName))) {
      PressAnyKey(12, 11, "File renamed - press any key");
    }
  }
  kRenameBox.Remove();
}

void EraseFileCommand() {
  kEraseBox.Draw();
  Prompt(12, 6, "File to delete:");
  EraseName = AskName(29, 6, kNameLength, EraseName);
  if (EraseName == kEscString) EraseName.clear();
  if (!EraseName.empty()) {
    Prompt(12, 7, "Are you sure (Y/N): ");
    if (WaitYes() && !ShowMessage(DosDelete(EraseName))) {
      PressAnyKey(12, 7, "File deleted - press any key");
    }
  }
  kEraseBox.Remove();
}
