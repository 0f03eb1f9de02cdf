// The steps of the undo history: recording them, their memory on the platform heap, the state
// that counts as saved, and the undo and redo commands.
#include <climits>
#include <cstring>
#include <new>

#include "block/block.h"
#include "journal/journal.h"
#include "platform/pc.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/message_numbers.h"
#include "ui/messages.h"
#include "text/line_numbers.h"
#include "undo/history_state.h"
#include "undo/undo.h"

namespace {

constexpr int64_t kHeapUnit = 16;    // the reserve tests count whole 16-byte units
constexpr uint32_t kRunPauseTicks = 18;  // a pause of a second (18.2 timer ticks) ends a run
constexpr int32_t kFirstStepRoom = 64;

struct UndoHistoryRec {
  UndoStep** Steps;    // oldest first; Steps[0..Applied) are done, the rest undone
  int32_t Count;
  int32_t Applied;
  int32_t Room;        // entries Steps has room for
  int32_t Saved;       // Applied when the text was last saved or opened; -1: out of reach
  int32_t SavedText;   // the TextId of the text Saved belongs to (another text counts changed)
  UndoStep* Recording;  // the step being recorded, or nullptr
  int32_t Depth;        // UndoBegin calls not yet ended
  bool GivenUp;         // the step being recorded was dropped: the rest of it is not recorded
  bool OutOfMarks;      // ... because it named too many runs of lines: the message is due
  // The typed run that the next typed character may go on with.
  bool RunOpen;
  LineRec* RunLine;
  int32_t RunCol;
  uint32_t RunTicks;
  // The view before typed characters that changed no stored byte (blanks past a line's end):
  // held for the step of the next character of the run, which starts from it. HeldLine is
  // nullptr when nothing is held.
  UndoView Held;
  LineRec* HeldLine;
  int32_t HeldCol;
  uint32_t HeldTicks;
};

UndoHistoryRec History{};

void FreeView(UndoView& v) {
  if (v.Windows != nullptr) UndoFree(v.Windows, int64_t{v.WindowCount} * sizeof(UndoWindowView));
  v.Windows = nullptr;
  v.WindowCount = 0;
}

// state: the text is in the step's state before (0) or after (1) it.
void FreeStep(UndoStep* s, int state) {
  for (UndoRegion* r = s->First; r != nullptr;) {
    UndoRegion* next = r->Next;
    if (r->Open) {
      FreeOpenRegion(r);
    } else {
      FreeRegion(r, state);
    }
    r = next;
  }
  s->First = s->Last = nullptr;
  FreeView(s->Before);
  FreeView(s->After);
  UndoFree(s, sizeof(UndoStep));
}

void DropStepsAfter(int32_t keep) {
  while (History.Count > keep) {
    --History.Count;
    FreeStep(History.Steps[History.Count], 0);
  }
  if (History.Saved > keep) History.Saved = -1;
}

bool DropOldestStep() {
  if (History.Applied > 0) {
    FreeStep(History.Steps[0], 1);
    --History.Count;
    --History.Applied;
    std::memmove(History.Steps, History.Steps + 1, static_cast<size_t>(History.Count) * sizeof(UndoStep*));
    History.Saved = History.Saved > 0 ? History.Saved - 1 : -1;
    return true;
  }
  if (History.Count > 0) {  // only undone steps are left: the newest goes first
    DropStepsAfter(History.Count - 1);
    return true;
  }
  return false;
}

void DropHeldView() {
  FreeView(History.Held);
  History.HeldLine = nullptr;
}

// A typed step that changed nothing: its view before is held for the run's next character.
void HoldView(UndoStep* s) {
  DropHeldView();
  History.Held = s->Before;
  s->Before = UndoView{};
  History.HeldLine = History.RunLine;
  History.HeldCol = CurrentWindow->CursorCol;
  History.HeldTicks = BiosTickCount();
}

// The held view when the character now typed goes on from the characters that left it (same
// line and column, no pause); nothing is held afterwards.
UndoView TakeHeldView(const LineRec* line, int32_t col) {
  UndoView v{};
  if (History.HeldLine != nullptr && History.HeldLine == line && History.HeldCol == col &&
      BiosTickCount() - History.HeldTicks < kRunPauseTicks) {
    v = History.Held;
    History.Held = UndoView{};
  }
  DropHeldView();
  return v;
}

void FreeAllSteps() {
  for (int32_t i = 0; i < History.Count; ++i) FreeStep(History.Steps[i], i < History.Applied ? 1 : 0);
  if (History.Steps != nullptr) UndoFree(History.Steps, int64_t{History.Room} * sizeof(UndoStep*));
  History.Steps = nullptr;
  History.Count = History.Applied = History.Room = 0;
}

// Fills v, reusing its list of windows when it has one of the right length (a typed run).
bool CaptureView(UndoView& v) {
  int32_t n = 0;
  WindowRec* w = WindowRing;
  do {
    ++n;
    w = w->Next;
  } while (w != WindowRing && w != nullptr);
  if (v.Windows != nullptr && v.WindowCount != n) FreeView(v);
  if (v.Windows == nullptr) {
    v.Windows = static_cast<UndoWindowView*>(UndoAlloc(int64_t{n} * sizeof(UndoWindowView)));
    if (v.Windows == nullptr) return false;
    v.WindowCount = n;
  }
  w = WindowRing;
  for (int32_t i = 0; i < n; ++i, w = w->Next) {
    v.Windows[i] = UndoWindowView{w, w->TopLine, w->CurLine, w->CursorRow, w->CursorCol, w->FirstCol, w->LineNo};
  }
  v.Current = CurrentWindow;
  v.BlockBegin = Block.BlockBegin;
  v.BlockEnd = Block.BlockEnd;
  v.BlockHidden = Block.BlockHidden;
  std::memcpy(v.Markers, Markers.MarkerTable, sizeof v.Markers);
  return true;
}

void RestoreView(const UndoView& v) {
  for (int32_t i = 0; i < v.WindowCount; ++i) {
    const UndoWindowView& s = v.Windows[i];
    s.Window->TopLine = s.TopLine;
    s.Window->CurLine = s.CurLine;
    s.Window->CursorRow = s.CursorRow;
    s.Window->CursorCol = s.CursorCol;
    s.Window->FirstCol = s.FirstCol;
    s.Window->LineNo = s.LineNo;
  }
  MakeCurrent(v.Current);  // a step of another text shows that text first
  Block.BlockBegin = v.BlockBegin;
  Block.BlockEnd = v.BlockEnd;
  Block.BlockHidden = v.BlockHidden;
  std::memcpy(Markers.MarkerTable, v.Markers, sizeof v.Markers);
}

// After an undo or a redo: the view and TextChanged follow the text put back. The block flags
// are cleared for the idle pass to set again when a line put back carries one, or the block is
// not the one it was (clearing them walks every text).
void AfterRestore(bool inBlock, const UndoView& v, LineRec* begin, LineRec* end, bool hidden) {
  // Only the text the saved state belongs to is known to be as saved at that step.
  TextChanged = History.Applied != History.Saved || History.SavedText != CurrentWindow->TextId;
  if (inBlock || v.BlockBegin != begin || v.BlockEnd != end || v.BlockHidden != hidden) {
    ClearBlockFlags();
  }
  RecountCursorRows();
  CursorDirty = true;
}

// The journal takes the lines of a step put in `state` (0 before it, 1 after).
void JournalStep(const UndoStep* s, int state) {
  for (const UndoRegion* r = s->First; r != nullptr; r = r->Next) {
    LineRec* any = r->Count[state] > 0 ? r->Lines[state][0].Line
                   : r->Above != nullptr ? r->Above : r->Below;
    JournalNoteRegion(r->Above, r->Below, r->Count[1 - state], any);
  }
  JournalEndStep();
}

// A step that changed the text joins the history; what was undone can no longer be redone.
bool Commit(UndoStep* s) {
  DropStepsAfter(History.Applied);
  if (History.Count == History.Room) {
    const int32_t room = History.Room == 0 ? kFirstStepRoom : History.Room * 2;
    auto* steps = static_cast<UndoStep**>(UndoAlloc(int64_t{room} * sizeof(UndoStep*)));
    if (steps == nullptr) return false;
    if (History.Count > 0) std::memcpy(steps, History.Steps, static_cast<size_t>(History.Count) * sizeof(UndoStep*));
    if (History.Steps != nullptr) UndoFree(History.Steps, int64_t{History.Room} * sizeof(UndoStep*));
    History.Steps = steps;
    History.Room = room;
  }
  History.Steps[History.Count++] = s;
  History.Applied = History.Count;
  return true;
}

// The typed run can go on from the step just recorded: its lines changed in place (no line
// came or went), the cursor still on the line it started on.
void OpenRunAfter(const UndoStep* s) {
  const UndoRegion* r = s->First;
  bool inPlace = s->Typing && r != nullptr && r == s->Last && r->Count[0] == r->Count[1] &&
                 r->Count[0] > 0 && r->Lines[0][0].Line == History.RunLine;
  for (int32_t i = 0; inPlace && i < r->Count[0]; ++i) {
    inPlace = r->Lines[0][i].Kept && r->Lines[0][i].Line == r->Lines[1][i].Line;
  }
  History.RunOpen = inPlace && CurrentWindow->CurLine == History.RunLine;
  History.RunCol = CurrentWindow->CursorCol;
  History.RunTicks = BiosTickCount();
}

// Takes the newest step, a typed run, back into recording with its region open again: the
// buffers of the state before the run stay, lines unchanged so far are copied now.
bool ReopenRun(UndoStep* s) {
  UndoRegion* r = s->First;
  --History.Count;
  History.Applied = History.Count;
  History.Recording = s;
  History.Depth = 1;
  History.GivenUp = false;
  // The view after the run and the region's list of lines after it are filled again when the
  // character is in.
  for (int32_t i = 0; i < r->Count[0]; ++i) {
    UndoLine& e = r->Lines[0][i];
    if (e.Text != nullptr) continue;
    auto* copy = static_cast<uint8_t*>(UndoAlloc(int64_t{e.Line->Size} + 1));
    if (copy == nullptr) return true;  // the history is given up; the character goes on
    std::memcpy(copy, e.Line->Text, static_cast<size_t>(e.Line->Size) + 1);
    e.Text = copy;
    e.Size = e.Line->Size;
    e.Flags = e.Line->Flags;
  }
  ReopenRegion(s, r);
  return true;
}

}  // namespace

void* UndoAlloc(int64_t n) {
  if (n > 0 && n < INT32_MAX - kNewLineReserve) {
    for (;;) {
      if (HeapMaxAvail() / kHeapUnit > (n + kNewLineReserve) / kHeapUnit) {
        void* p = HeapAlloc(static_cast<int32_t>(n));
        if (p != nullptr) return p;
      }
      if (!DropOldestStep()) break;
    }
  }
  UndoGiveUp();
  return nullptr;
}

void UndoFree(void* p, int64_t n) { HeapFree(p, static_cast<int32_t>(n)); }

void UndoGiveUp() {
  if (UndoStep* s = History.Recording; s != nullptr && !History.GivenUp) {
    for (UndoRegion* r = s->First; r != nullptr;) {
      UndoRegion* next = r->Next;
      if (r->Open) {
        FreeOpenRegion(r);
      } else {
        FreeRegion(r, 1);
      }
      r = next;
    }
    s->First = s->Last = nullptr;
    FreeView(s->Before);
    FreeView(s->After);
  }
  History.GivenUp = true;
  JournalLost();  // what the text does now is not recorded
  DropHeldView();
  FreeAllSteps();
  History.Saved = -1;
  History.RunOpen = false;
}

void UndoOutOfMarks() {
  UndoGiveUp();
  History.OutOfMarks = true;
}

void InitUndoHistory() { History = UndoHistoryRec{}; }

void UndoBegin() {
  if (History.Depth++ > 0) return;
  DropHeldView();
  History.GivenUp = false;
  History.Recording = nullptr;
  auto* s = static_cast<UndoStep*>(UndoAlloc(sizeof(UndoStep)));
  if (s == nullptr) return;
  *s = UndoStep{};
  History.Recording = s;
  CaptureView(s->Before);
}

void UndoNoteLines(LineRec* first, LineRec* last) {
  if (History.Recording == nullptr || History.GivenUp || first == nullptr || last == nullptr) return;
  NoteRegion(History.Recording, first, last, true);
}

void UndoNoteRemovedLines(LineRec* first, LineRec* last) {
  if (History.Recording == nullptr || History.GivenUp || first == nullptr || last == nullptr) return;
  NoteRegion(History.Recording, first, last, false);
}

void UndoEnd() {
  if (History.Depth == 0) return;
  if (History.Recording != nullptr && !History.GivenUp) CloseRegions(History.Recording);
  if (--History.Depth > 0) return;
  if (History.OutOfMarks) {
    History.OutOfMarks = false;
    ReportError(kMsgChangeTooLargeToUndo);
  }
  UndoStep* s = History.Recording;
  History.RunOpen = false;
  if (s != nullptr && !History.GivenUp && s->First != nullptr && CaptureView(s->After) &&
      !History.GivenUp && Commit(s)) {
    History.Recording = nullptr;
    OpenRunAfter(s);
    JournalStep(s, 1);
    return;
  }
  History.Recording = nullptr;
  if (s != nullptr) {
    if (History.GivenUp) {
      UndoFree(s, sizeof(UndoStep));  // its regions and views went with the history
    } else {
      if (s->Typing && s->First == nullptr) HoldView(s);  // the run goes on from its start
      FreeStep(s, 1);  // it changed nothing
    }
  }
  History.GivenUp = false;
}

void UndoTypedChar(LineRec* last) {
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  if (History.Depth == 0 && History.RunOpen && History.RunLine == line &&
      History.RunCol == w->CursorCol && BiosTickCount() - History.RunTicks < kRunPauseTicks &&
      History.Count > 0 && History.Applied == History.Count && History.Saved != History.Count) {
    UndoStep* s = History.Steps[History.Count - 1];
    UndoRegion* r = s->First;
    if (r->Lines[0][r->Count[0] - 1].Line == last && ReopenRun(s)) return;
  }
  History.RunOpen = false;
  UndoView held = TakeHeldView(line, w->CursorCol);
  UndoBegin();
  if (History.Recording != nullptr && held.Windows != nullptr) {
    FreeView(History.Recording->Before);
    History.Recording->Before = held;
  } else {
    FreeView(held);
  }
  if (History.Recording != nullptr) History.Recording->Typing = true;
  History.RunLine = line;
  UndoNoteLines(line, last);
}

void UndoEndRun() {
  History.RunOpen = false;
  DropHeldView();
}

void UndoClear() {
  if (History.Depth > 0) UndoGiveUp();
  DropHeldView();
  FreeAllSteps();
  History.Saved = 0;
  History.SavedText = CurrentWindow != nullptr ? CurrentWindow->TextId : -1;
  History.RunOpen = false;
}

void UndoMarkSaved() {
  History.Saved = History.Applied;
  History.SavedText = CurrentWindow != nullptr ? CurrentWindow->TextId : -1;
}

void UndoCommand() {
  UndoEndRun();
  ForgetLineNumbers();  // a step may have changed more texts than the one it shows
  if (History.Depth > 0 || History.Applied == 0) {
    Beep();
    return;
  }
  UndoStep* s = History.Steps[--History.Applied];
  LineRec* begin = Block.BlockBegin;
  LineRec* end = Block.BlockEnd;
  const bool hidden = Block.BlockHidden;
  bool inBlock = false;
  for (UndoRegion* r = s->Last; r != nullptr; r = r->Prev) inBlock |= ApplyRegion(r, 0);
  RestoreView(s->Before);
  AfterRestore(inBlock, s->Before, begin, end, hidden);
  JournalStep(s, 0);
}

void RedoCommand() {
  UndoEndRun();
  ForgetLineNumbers();
  if (History.Depth > 0 || History.Applied == History.Count) {
    Beep();
    return;
  }
  UndoStep* s = History.Steps[History.Applied++];
  LineRec* begin = Block.BlockBegin;
  LineRec* end = Block.BlockEnd;
  const bool hidden = Block.BlockHidden;
  bool inBlock = false;
  for (UndoRegion* r = s->First; r != nullptr; r = r->Next) inBlock |= ApplyRegion(r, 1);
  RestoreView(s->After);
  AfterRestore(inBlock, s->After, begin, end, hidden);
  JournalStep(s, 1);
}

bool UndoTakeFreedLine(LineRec* line) {
  if (UndoMarkOf(line) == 0) return false;
  SetUndoMark(line, kUndoAdopted);
  return true;
}

bool UndoReleaseOldest() {
  if (DropOldestStep()) return true;
  if (History.Recording != nullptr && !History.GivenUp) {
    UndoGiveUp();
    return true;
  }
  return false;
}
