// Edit windows: the pool of records, the ring, making, splitting and selecting windows.
#include "text/window.h"

#include "screen/output.h"
#include "settings/settings_block.h"
#include "ui/messages.h"

// Keeps a fixed array of window records that move between a free list and a circular, doubly
// linked ring. InitWindowPool has to run first; NewWindow then takes a record and gives it a blank
// text, but leaves linking to SplitWindow or AppendWindow, and DropWindow brings the record back.
// Both lists use Next, so a record may be in only one of them at a time.
WindowRec* WindowPool = nullptr;
void (*WindowSwitcher)(WindowRec* w) = nullptr;
WindowRec* WindowRing = nullptr;
WindowRec* CurrentWindow = nullptr;
bool CursorDirty = true;
bool TextChanged = false;

void InitWindowFlags() {
  CursorDirty = true;
  TextChanged = false;
}

namespace {

// The records themselves: made once, handed out through WindowPool and never returned.
WindowRec PoolRecords[kWindowPoolSize];

constexpr int32_t kMinSplitHeight = 3;

// Puts a record that was taken but never linked back at the head of the pool.
void ReturnToPool(WindowRec* w) {
  w->Next = WindowPool;
  WindowPool = w;
}

}  // namespace

void InitWindowPool() {
  WindowSwitcher = nullptr;
  WindowPool = nullptr;
  WindowRing = nullptr;
  CurrentWindow = nullptr;
  // Counts down because each record is pushed at the head: PoolRecords[0] ends up first to be
  // handed out.
  for (int i = kWindowPoolSize - 1; i >= 0; --i) {
    PoolRecords[i] = WindowRec{};
    ReturnToPool(&PoolRecords[i]);
  }
}

WindowRec* NewWindow(int32_t top, int32_t height, const std::string& name, int32_t cursorRow,
                     int32_t cursorCol) {
  WindowRec* w = WindowPool;
  if (w == nullptr) return nullptr;
  WindowPool = w->Next;
  w->Next = nullptr;
  w->Prev = nullptr;
  w->FileName = name;
  // The saved switch bytes as they are; start-up turns the insert byte into Overwrite's sense.
  w->Overwrite = InsertSetting() != 0;
  w->WordWrap = WordWrapSetting() != 0;
  w->AutoIndent = AutoIndentSetting() != 0;
  w->TopRow = top;
  w->BottomRow = top + height - 1;
  w->LeftMargin = 1;
  w->RightMargin = TextWidth;
  w->CursorRow = cursorRow;
  w->CursorCol = cursorCol;
  w->LineNo = 0;
  w->LineNoKept = false;
  // FirstLine, LastLine and LineCount may still hold values from the record's earlier use; this
  // flag keeps them from being read.
  w->EndsKept = false;
  w->Shown = true;
  LineRec* line = NewLine(16);
  w->TopLine = line;
  w->CurLine = line;
  w->FirstCol = 1;
  if (line == nullptr) {
    ReturnToPool(w);
    return nullptr;
  }
  line->Next = nullptr;
  line->Prev = nullptr;
  w->TextId = NextTextId();
  return w;
}

// The ring is circular, so a number past its end wraps: with 3 windows, 5 gives the second.
// TextWindow checks the range first.
WindowRec* WindowNumber(int32_t n) {
  WindowRec* w = WindowRing;
  for (int32_t i = 1; i < n && w != nullptr; ++i) w = w->Next;
  return w;
}

int32_t WindowPosition(const WindowRec* w) {
  if (WindowRing == nullptr) return 0;
  const WindowRec* p = WindowRing;
  int32_t k = 1;
  while (p != w) {
    p = p->Next;
    if (p == WindowRing || p == nullptr) return 0;  // not in the ring
    ++k;
  }
  return k;
}

// Cuts the new window from the bottom of window n, which must exist. With rows 1 to 25 and height
// 10, the new one gets 16 to 25 and the old one keeps 1 to 15.
void SplitWindow(int32_t height, int32_t n) {
  if (height < kMinSplitHeight || n < 1) return;
  WindowRec* p = WindowNumber(n);
  WindowRec* w = NewWindow(p->BottomRow - height + 1, height, "NONAME", 1, 1);
  if (w == nullptr) {
    ReportError(kMsgNoMemory);
    return;
  }
  // The old window must keep at least one text row. The new window is not linked yet, so its line
  // and record are given back here.
  if (p->BottomRow - p->TopRow - height < 1) {
    ReportError(kMsgNoRoomOnScreen);
    FreeLine(w->TopLine);
    ReturnToPool(w);
    return;
  }
  p->BottomRow -= height;
  while (p->BottomRow - p->TopRow < p->CursorRow) {
    p->CursorRow -= 1;
    p->CurLine = p->CurLine->Prev;
  }
  // p->Next is read for both neighbours before it is overwritten; otherwise the rest of the ring
  // would be lost.
  w->Prev = p;
  w->Next = p->Next;
  p->Next->Prev = w;
  p->Next = w;
}

void GiveSavedSwitches(WindowRec* w) {
  w->Overwrite = InsertSetting() == 0;
  w->WordWrap = WordWrapSetting() != 0;
  w->AutoIndent = AutoIndentSetting() != 0;
  const int32_t left = LeftMarginSetting(), right = RightMarginSetting();
  // The margins are taken as a pair or not at all; a bad pair leaves the window's own.
  if (left >= 1 && left < right && right <= kMaxRightMargin) {
    w->LeftMargin = left;
    w->RightMargin = right;
  }
}

void SelectWindow(int32_t n) {
  if (n < 1 || WindowRing == nullptr) return;
  // Starts one window before the first, so that n steps land on number n.
  WindowRec* w = WindowRing->Prev;
  for (int32_t i = 0; i < n; ++i) w = w->Next;
  MakeCurrent(w);
  CursorDirty = true;
}

int32_t TextCount() {
  if (WindowRing == nullptr) return 0;
  int32_t n = 0;
  for (const WindowRec* w = WindowRing->Next; w != WindowRing && w != nullptr; w = w->Next) ++n;
  return n;
}

int32_t TextNumber(const WindowRec* w) {
  const int32_t k = WindowPosition(w);
  return k > 1 ? k - 1 : 0;
}

WindowRec* TextWindow(int32_t n) {
  if (n < 1 || n > TextCount()) return nullptr;
  return WindowNumber(n + 1);
}

// Skips the ring's first window; with a single text open, it returns that text again.
WindowRec* NextTextWindow(WindowRec* w) {
  WindowRec* v = w->Next;
  if (v == WindowRing) v = v->Next;
  return v;
}

WindowRec* PrevTextWindow(WindowRec* w) {
  WindowRec* v = w->Prev;
  if (v == WindowRing) v = v->Prev;
  return v;
}

void AppendWindow(WindowRec* w) {
  WindowRec* last = WindowRing->Prev;
  w->Prev = last;
  w->Next = WindowRing;
  last->Next = w;
  WindowRing->Prev = w;
}

// WindowRing is not moved, so w must be a window after the first. If w was current, the caller has
// to make another one current.
void DropWindow(WindowRec* w) {
  w->Prev->Next = w->Next;
  w->Next->Prev = w->Prev;
  if (CurrentWindow == w) CurrentWindow = nullptr;
  *w = WindowRec{};
  // Comes after the record is cleared, which would otherwise wipe the pool link in Next.
  ReturnToPool(w);
}

void MakeCurrent(WindowRec* w) {
  if (w == nullptr) return;
  // A switcher replaces the assignment, so setting CurrentWindow is then its job.
  if (WindowSwitcher != nullptr) {
    WindowSwitcher(w);
  } else {
    CurrentWindow = w;
  }
}
