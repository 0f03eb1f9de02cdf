// The commands on the current file: open, clear and close, save, save as, block write, read
// into the text, quit.
#include "files/file_commands.h"

#include "block/block.h"
#include "commands/menus.h"
#include "files/disk_check.h"
#include "files/file_access.h"
#include "files/open_texts.h"
#include "files/row_note.h"
#include "files/text_file.h"
#include "files/text_form.h"
#include "journal/journal.h"
#include "journal/journal_recovery.h"
#include "print/printing.h"
#include "screen/window_draw.h"
#include "text/extra_chars.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "undo/undo.h"

namespace {

constexpr int32_t kHeaderCells = 50;
constexpr int32_t kNameField = 66;  // the cells of a name field; the name may be longer
constexpr int32_t kNewTextLine = 16;
constexpr int32_t kQuestionRow = 10;
// Asked before a save that would write the substitute for characters the text had no code for.
constexpr char kLosingSaveQuestion[] = "Characters will be lost. Save (Y/N)?";

LineRec* FirstLineOfText() {
  LineRec* line = CurrentWindow->TopLine;
  while (line->Prev != nullptr) line = line->Prev;
  return line;
}

void Prompt(int32_t col, int32_t row, const std::string& text) {
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  SetWritePos(col, row);
  PutString(text);
}

// A name prompt in the file name character set; the ESC result becomes an empty name, and the
// name is completed to a full path.
std::string AskName(int32_t col, int32_t row, const std::string& remembered,
                    bool* escaped = nullptr) {
  Dialogs.InputCharSet = FileNameChars();
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  std::string name = InputName(col, row, kNameField, remembered);
  if (escaped != nullptr) *escaped = name == kEscString;
  if (name == kEscString) name.clear();
  return name;
}

// Waits for one of the given (upper-cased) keys; every other key is ignored.
uint8_t WaitAnswer(bool escToo) {
  for (;;) {
    uint8_t key = WaitCommandKey();
    if (key == 'Y' || key == 'N' || (escToo && key == kEsc)) return key;
  }
}

// Hides the cursor while a box of the file commands is up.
struct BoxCursor {
  uint16_t Shape = GetCursorShape();
  BoxCursor() { SetCursorShape(kCursorHidden); }
  ~BoxCursor() { SetCursorShape(Shape); }
};

// 0 when the file can be saved: it may be written, and its replacement can be made beside it
// (a save writes a new file and puts it in the file's place); else the DOS code that refuses
// it. Known before the backup is tried, one failure says one thing (a file or a directory made
// read-only, not three messages of the backup and the save).
int SaveRefusal(const std::string& name) {
  DosHandle h = kNoHandle;
  int rc = DosOpen(name, kOpenWrite, h);
  if (rc == 0) DosClose(h);
  if (rc != 0 && rc != kDosFileNotFound) return rc;
  std::string temp;
  rc = DosCreateBeside(name, h, temp);
  if (rc != 0) return rc;
  DosClose(h);
  DosDelete(temp);
  return 0;
}

// After a save: the header without the changed mark, and the note of what was written over it.
void SaidSaved() {
  int64_t lines = 0;
  for (const LineRec* l = FirstLineOfText(); l != nullptr; l = l->Next) ++lines;
  ShowFileHeader();
  ShowRowNote(SavedNote(lines));
}

}  // namespace

namespace {

// The open command's box, with the name it opens.
void DrawOpenBox() {
  DrawBox(1, 9, 80, 4);
  Prompt(3, 10, "Open File:");
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  SetWritePos(14, 10);
  PutString(ShownPath(CurrentFileName, kNameField));
}

}  // namespace

void OpenFile(bool ask) {
  BoxCursor cursor;
  std::string readNote;
  DrawBox(1, 9, 80, 4);
  Prompt(3, 10, "Open File:");
  // With more than one text open, ESC closes the window; a file open in another window is
  // not read again: the editor goes there.
  OpenEnd end = OpenEnd::Stay;
  WindowRec* other = nullptr;
  if (ask) {
    bool escaped = false;
    CurrentFileName = AskName(14, 10, CurrentFileName, &escaped);
    if (escaped && TextCount() > 1) end = OpenEnd::CloseWindow;
  } else {
    CellWriter.WriteAttr = CellWriter.DialogAttr;
    SetWritePos(14, 10);
    PutString(ShownPath(CurrentFileName, kNameField));
  }
  ExpandPath(CurrentFileName);
  if (!CurrentFileName.empty() && end == OpenEnd::Stay) {
    other = WindowOfFile(CurrentFileName, CurrentWindow);
    if (other != nullptr) end = OpenEnd::GoToOther;
  }
  // A file another session edits is opened a second time only when the user says so (asked
  // in a box of its own: the box is taken down meanwhile).
  if (!CurrentFileName.empty() && end == OpenEnd::Stay && JournalOpenElsewhere(CurrentFileName)) {
    RemoveBox(1, 9, 80, 4);
    if (!JournalMayOpen(CurrentFileName)) CurrentFileName.clear();
    DrawOpenBox();
  }
  if (!CurrentFileName.empty() && end == OpenEnd::Stay) {
    DosHandle h = kNoHandle;
    int rc = OpenExisting(CurrentFileName, h, true);
    if (rc == 0) {
      DosClose(h);
      FileOnDisk = true;
      // As it stands before the reading: a change made while it is read counts as a change.
      RememberDiskFile(CurrentFileName);
      Prompt(3, 11, "Reading the file. Please wait");
      BeginProgress(32, 11, false);  // the reading looks for Ctrl-U itself
      const std::string before = RowNoteText();
      ReadTextFile(CurrentFileName);
      EndProgress();
      // A note of the reading (tabs shown as blanks) stands over the new header.
      if (RowNoteText() != before) readNote = RowNoteText();
      FileOnDisk = true;
      // The text keeps the form and layout the file came in; an empty file is taken as a new
      // one.
      FileForm = LastReadEmpty ? NewFileForm() : LastReadForm;
      FileLayout = LastReadEmpty ? Utf8LayoutRec{} : LastReadLayout;
      // A text that holds only part of the file is not saved over it unasked: it stays without
      // a file, so a save asks for the name (and whether to replace the file).
      NoFile = ReadStoppedEarly;
    } else if (int what = NotAFileMessage(CurrentFileName)) {
      ShowMessage(what);
    } else if (rc == kDosFileNotFound) {
      Prompt(3, 11, "File is new. Continue (Y/N): ");
      if (WaitAnswer(false) == 'Y') {
        NoFile = false;
        FileOnDisk = false;
        ForgetDiskFile();
        FileForm = NewFileForm();
        FileLayout = Utf8LayoutRec{};
        ClearExtraChars();
      }
    } else {
      // A file that is there but cannot be opened is no new file: it is left alone.
      ShowMessage(rc);
    }
  }
  TextChanged = false;
  RemoveBox(1, 9, 80, 4);
  if (end == OpenEnd::Stay) {
    UndoMarkSaved();  // the text as opened; the history keeps the other texts' steps
    // Unsaved changes an earlier session left: the text they made, when the user wants it.
    const JournalRecovery recovery = OfferJournalRecovery();
    if (recovery.Recovered) {
      TextChanged = true;
      if (!recovery.NewName.empty()) {  // the file changed meanwhile: never saved over it unasked
        CurrentFileName = recovery.NewName;
        FileOnDisk = false;
        ForgetDiskFile();
      }
    }
    ShowFileHeader();
    if (!readNote.empty()) ShowRowNote(readNote);
    JournalBeginText();
    if (recovery.Recovered) JournalAdopt(recovery.Journal, recovery.NewName.empty());
  }
  CursorDirty = true;
  EndOpenInWindow(end, other);
}

void ClearText() {
  // The new empty line first: without it the old text stays as it is.
  LineRec* fresh = NewLine(kNewTextLine);
  if (fresh == nullptr) {
    ReportError(kMsgNoMemory);
    return;
  }
  UndoClear();  // the history holds lines of the text that goes
  JournalEndText();
  TextChanged = true;
  uint8_t saved[kHeaderCells * 2];
  SetWritePos(1, 1);
  SaveCells(saved, kHeaderCells);
  CellWriter.WriteAttr = CellWriter.HighlightAttr;
  std::string note = "Clearing text buffer...";
  PutString(note + std::string(kHeaderCells - note.size(), ' '));
  BeginProgress(static_cast<int32_t>(note.size()) + 1, 1, false);

  WindowRec* cw = CurrentWindow;
  bool clearFlags = false;
  int64_t done = 0, total = -1;  // lines, counted once the clearing runs long
  for (LineRec* line = FirstLineOfText(); line != nullptr;) {
    ++done;
    if (total < 0 && ProgressDue()) {
      total = done;
      for (const LineRec* q = line->Next; q != nullptr; q = q->Next) ++total;
    }
    StepProgress(done, total);  // the keyboard looks go on before the count
    LineRec* next = line->Next;
    if (line == Block.BlockBegin || line == Block.BlockEnd) {
      Block.BlockBegin = nullptr;
      Block.BlockEnd = nullptr;
      Block.BlockHidden = true;
      clearFlags = true;
    }
    FreeLine(line);
    line = next;
  }
  fresh->Prev = nullptr;
  fresh->Next = nullptr;
  cw->FileName = "NONAME";
  cw->TopLine = fresh;
  cw->CurLine = fresh;
  cw->CursorRow = 1;
  cw->CursorCol = 1;

  WindowRec* w = WindowRing;
  do {
    if (w != cw && w->TextId == cw->TextId) {
      w->FileName = "NONAME";
      LineRec* own = NewLine(kNewTextLine);
      if (own != nullptr) {
        own->Prev = nullptr;
        own->Next = nullptr;
        w->TextId = NextTextId();
      } else {
        own = fresh;
      }
      w->TopLine = own;
      w->CurLine = own;
      w->CursorRow = 1;
      w->CursorCol = 1;
      w->FirstCol = 1;
    }
    w = w->Next;
  } while (w != WindowRing);

  if (clearFlags) ClearBlockFlags();
  EndProgress();
  SetWritePos(1, 1);
  RestoreCells(saved, kHeaderCells);
}

void CloseText() {
  CloseDropDown();  // the cleared text is drawn where an open drop-down lies
  ClearText();
  NoFile = true;
  ForgetDiskFile();
  TextChanged = false;
  CursorDirty = true;
  RefreshWindows();
}

bool ConfirmAbandon() {
  if (!TextChanged) return true;
  return AskYesNo(kQuestionRow, "Abandon changes (Y/N)? ") == 'Y';
}

bool SaveFile() {
  if (NoFile) return WriteNamedFile(false);
  // A save that cannot be made is refused once, before a backup is tried.
  if (int rc = SaveRefusal(CurrentFileName)) {
    ReportError(static_cast<uint8_t>(rc));
    return false;
  }
  if (!MayWriteOver(CurrentFileName)) return false;
  // Characters the text shows as the substitute would be lost: asked first.
  if (SaveWouldLose(FirstLineOfText(), nullptr) &&
      AskYesNo(kQuestionRow, kLosingSaveQuestion) != 'Y') {
    return false;
  }
  BoxCursor cursor;
  DrawBox(15, 10, 34, 3);
  Prompt(17, 11, "Writing the file. Please wait ");
  BeginProgress(0, 0, false);  // the box has no room: in the status box
  ProgressPart(0, 25);          // the backup is a plain copy, far quicker than the lines
  if (!MakeBackup(CurrentFileName) &&
      AskYesNo(kQuestionRow, MessageQuestion(kMsgNoBackupSaveAnyway)) != 'Y') {
    EndProgress();
    RemoveBox(15, 10, 34, 3);
    return false;  // the file and its old backup stay as they were, the text stays changed
  }
  ProgressPart(25, 100);
  bool written = WriteLines(CurrentFileName, FirstLineOfText(), nullptr);
  EndProgress();
  if (written) {
    TextChanged = false;
    UndoMarkSaved();
    RememberDiskFile(CurrentFileName);
    JournalBeginText();  // the file holds the text: what the journal held is safe
  }
  RemoveBox(15, 10, 34, 3);
  if (written) SaidSaved();
  return written;
}

bool WriteNamedFile(bool blockMode) {
  if (blockMode &&
      (Block.BlockHidden || Block.BlockBegin == nullptr || Block.BlockEnd == nullptr)) {
    ShowMessage(kMsgNoBlock);
    return false;
  }
  BoxCursor cursor;
  DrawBox(1, 10, 80, 4);
  Prompt(3, 11, "Filename:");
  std::string& remembered = blockMode ? BlockFileName : SaveAsName;
  remembered = AskName(13, 11, remembered);
  ExpandPath(remembered);
  bool result = false;
  if (!remembered.empty()) {
    uint8_t answer = 'Y';
    // Whatever is there is asked about, also a file that cannot be opened.
    bool asked = false;
    DosFileStamp there;
    if (DosGetStamp(remembered, there) == 0) {
      asked = true;
      Prompt(3, 12, "File exists. Continue (Y/N)?   ");
      answer = WaitAnswer(true);
    }
    // Characters the file cannot hold are asked about, as a save asks.
    LineRec* from = blockMode ? Block.BlockBegin : FirstLineOfText();
    if (answer == 'Y' && SaveWouldLose(from, blockMode ? Block.BlockEnd : nullptr)) {
      answer = AskYesNo(kQuestionRow, kLosingSaveQuestion);
    }
    if (answer == 'Y') {
      Prompt(3, 12, blockMode ? "Writing the block. Please wait " : "Writing the file. Please wait ");
      BeginProgress(34, 12, false);
      if (blockMode) {
        result = WriteLines(remembered, Block.BlockBegin, Block.BlockEnd, asked);
      } else {
        // A file nobody was asked about is never written over, not even one made meanwhile.
        result = WriteLines(remembered, FirstLineOfText(), nullptr, asked);
        EndProgress();
        if (result) {
          TextChanged = false;
          UndoMarkSaved();
          CurrentFileName = remembered;
          NoFile = false;
          RememberDiskFile(CurrentFileName);
          ShowFileHeader();
          JournalBeginText();
        }
      }
    }
  }
  EndProgress();
  RemoveBox(1, 10, 80, 4);
  if (result && !blockMode) SaidSaved();
  return result;
}

void ReadBlockFile() {
  BoxCursor cursor;
  DrawBox(1, 10, 80, 4);
  Prompt(3, 11, "Filename:");
  BlockFileName = AskName(13, 11, BlockFileName);
  ExpandPath(BlockFileName);
  if (!BlockFileName.empty()) {
    Prompt(3, 12, "Reading the file. Please wait");
    UndoScope step;
    UndoNoteLines(CurrentWindow->CurLine, CurrentWindow->CurLine);
    BeginProgress(32, 12, false);
    ReadTextFile(BlockFileName, ReadStop::TakeBack);
    EndProgress();
  }
  RemoveBox(1, 10, 80, 4);
}

void CloseFile() {
  if (TextChanged) {
    uint8_t answer = AskYesNo(kQuestionRow, "Save changes (Y/N)? ");
    if (answer == kEsc) return;
    if (answer == 'Y' && !SaveFile()) return;
  }
  CloseText();
  OpenFile(true);
}

void QuitEditor() {
  // Each changed text in turn, from the current one round the ring, shown before it is asked
  // about; ESC (or a save that fails) stops the quit there.
  WindowRec* start = CurrentWindow;
  WindowRec* w = start;
  do {
    if (TextOfWindowChanged(w)) {
      if (w != CurrentWindow) {
        MakeCurrent(w);
        RefreshWindows();
      }
      uint8_t answer = AskYesNo(kQuestionRow, "Save Changes (Y/N)?");
      if (answer == kEsc) return;
      if (answer == 'Y' && !SaveFile()) return;
    }
    w = NextTextWindow(w);
  } while (w != start && TextCount() > 1);
  if (PrintJob.Printing) {
    CloseText();
    if (AskYesNo(kQuestionRow, "Abort Printing (Y/N)?") != 'Y') return;
  }
  StopPrinting();
  QuitFlag = true;
}

void OpenAnotherFile() {
  if (!ConfirmAbandon()) return;
  CloseText();
  OpenFile(true);
}

void SaveAndOpen() {
  if (!SaveFile()) return;
  CloseText();
  OpenFile(true);
}
