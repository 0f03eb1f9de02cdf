// Line records on the platform heap: making, growing and releasing lines, and keeping the
// windows, the block and the markers off a line that leaves its text.
#include "text/line.h"

#include <cstring>
#include <new>

#include "block/block.h"
#include "block/markers.h"
#include "platform/pc.h"
#include "text/line_numbers.h"
#include "text/line_origins.h"
#include "text/window.h"
#include "undo/undo.h"

int32_t TextIdCounter = 0;
uint64_t LinesMade = 0;

void InitLineCounts() {
  TextIdCounter = 0;
  LinesMade = 0;
}

namespace {

constexpr int32_t kHeapUnit = 16;     // the reserve tests count whole 16-byte units
constexpr int32_t kTextIdLimit = 32767;  // text identities run 0..32766
constexpr uint8_t kBlank = ' ';

// The buffer size for a capacity of at least n: the smallest multiple of 16 above n.
int32_t RoundedBuffer(int32_t n) { return ((n + kHeapUnit) / kHeapUnit) * kHeapUnit; }

// True when the largest free block, in whole units, is more than `units`. The undo history
// gives way to the text: its oldest steps are dropped until the room is there.
bool HeapHasRoomBeyond(int32_t units) {
  while (HeapMaxAvail() / kHeapUnit <= units) {
    if (!UndoReleaseOldest()) return false;
  }
  return true;
}

// A block for the text; when the system has no more to give, the undo history's oldest steps
// make room first.
void* TextAlloc(int32_t n) {
  for (;;) {
    if (void* p = HeapAlloc(n); p != nullptr) return p;
    if (!UndoReleaseOldest()) return nullptr;
  }
}

}  // namespace

LineRec* NewLine(int32_t n) {
  if (n > kMaxLineSize) return nullptr;
  if (n < 1) n = 1;
  if (!HeapHasRoomBeyond((n + kNewLineReserve) / kHeapUnit)) return nullptr;
  void* record = TextAlloc(static_cast<int32_t>(sizeof(LineRec)));
  if (record == nullptr) return nullptr;
  int32_t a = RoundedBuffer(n);
  auto* buffer = static_cast<uint8_t*>(TextAlloc(a));
  if (buffer == nullptr) {
    HeapFree(record, static_cast<int32_t>(sizeof(LineRec)));
    return nullptr;
  }
  std::memset(buffer, kBlank, static_cast<size_t>(a));
  auto* line = new (record) LineRec{};
  line->Text = buffer;
  line->Size = static_cast<int16_t>(a - 1);
  line->Flags = 0;
  ++LinesMade;
  return line;
}

int32_t CapacityFor(int32_t n) { return RoundedBuffer(n) - 1; }

bool GrowLine(LineRec* line, int32_t n) {
  if (line->Size >= n) return true;
  if (n > kMaxLineSize || n <= 0) return false;
  int32_t a = RoundedBuffer(n);
  if (!HeapHasRoomBeyond((a + kGrowLineReserve) / kHeapUnit)) return false;
  auto* buffer = static_cast<uint8_t*>(TextAlloc(a));
  if (buffer == nullptr) return false;
  std::memset(buffer, kBlank, static_cast<size_t>(a));
  std::memcpy(buffer + 1, line->Text + 1, static_cast<size_t>(line->Size));
  HeapFree(line->Text, line->Size + 1);
  line->Text = buffer;
  line->Size = static_cast<int16_t>(a - 1);
  return true;
}

void FreeLine(LineRec* line) {
  if (UndoMarkOf(line) != 0 && UndoTakeFreedLine(line)) return;  // kept for undoing the step
  // A marker never keeps the address of a freed line, which a new line may take.
  ForgetMarkersOn(line);
  ForgetLineOrigin(line);
  HeapFree(line->Text, line->Size + 1);
  line->~LineRec();
  HeapFree(line, static_cast<int32_t>(sizeof(LineRec)));
}

bool InsertLineAfterCursor(int32_t n) {
  WindowRec* w = CurrentWindow;
  LineRec* line = NewLine(n);
  if (line == nullptr) return false;
  line->Prev = w->CurLine;
  line->Next = w->CurLine->Next;
  line->Flags = 0;
  NoteLineAdded(w->CurLine, line);
  w->CurLine->Next = line;
  if (line->Next != nullptr) line->Next->Prev = line;
  w->CurLine = line;
  if (w->CursorRow == w->BottomRow - w->TopRow) {
    w->TopLine = w->TopLine->Next;
  } else {
    w->CursorRow += 1;
  }
  return true;
}

namespace {

void UnlinkFromBlock(const LineRec* l) {
  if (l == Block.BlockBegin && l == Block.BlockEnd) {
    Block.BlockBegin = nullptr;
    Block.BlockEnd = nullptr;
    Block.BlockHidden = true;
  } else if (l == Block.BlockBegin) {
    if (l->Next == nullptr) {
      Block.BlockBegin = nullptr;
      Block.BlockHidden = true;
    } else {
      Block.BlockBegin = l->Next;
    }
  } else if (l == Block.BlockEnd) {
    if (l->Prev == nullptr) {
      Block.BlockEnd = nullptr;
      Block.BlockHidden = true;
    } else {
      Block.BlockEnd = l->Prev;
    }
  }
}

// Whether l (not the top line) lies between w's top line and its cursor line. Told from l's own
// links, which still hold its former neighbours even when the caller has already linked them to
// each other: the cursor line is then at most CursorRow - 2 lines after l.
bool ShownAboveCursor(const WindowRec* w, const LineRec* l) {
  int32_t distance = 1;
  for (const LineRec* p = l->Next; p != nullptr && distance <= w->CursorRow - 2; p = p->Next) {
    if (p == w->CurLine) return true;
    ++distance;
  }
  return false;
}

void UnlinkFromWindow(WindowRec* w, LineRec* l) {
  if (l == w->TopLine) {
    if (l->Prev == nullptr) {
      w->CursorRow -= 1;
      if (l == w->CurLine) {
        w->CurLine = l->Next;
        w->CursorRow = 1;
      }
      w->TopLine = l->Next;
    } else {
      if (l == w->CurLine) {
        w->CurLine = l->Prev;
        w->CursorRow = 1;
      }
      w->TopLine = l->Prev;
    }
  } else if (l == w->CurLine) {
    if (l->Next == nullptr) {
      w->CurLine = l->Prev;
      w->CursorRow -= 1;
    } else {
      w->CurLine = l->Next;
    }
  } else if (ShownAboveCursor(w, l)) {
    // The cursor keeps its row, so it takes the next line (or moves up at the text's end).
    if (w->CurLine->Next == nullptr) {
      w->CursorRow -= 1;
    } else {
      w->CurLine = w->CurLine->Next;
    }
  }
}

}  // namespace

void UnlinkLineRefs(LineRec* line) {
  NoteLineRemoved(line);
  UnlinkFromBlock(line);
  if (WindowRing != nullptr) {
    WindowRec* w = WindowRing;
    do {
      UnlinkFromWindow(w, line);
      w = w->Next;
    } while (w != WindowRing && w != nullptr);
  }
  for (int i = 1; i <= kMarkerCount; ++i) {
    MarkerRec& m = Markers.MarkerTable[i];
    if (m.Line == line) m = MarkerRec{};
  }
}

void ClearBlockFlags() {
  if (CurrentWindow == nullptr) return;
  WindowRec* w = CurrentWindow;
  do {
    for (LineRec* p = w->TopLine; p != nullptr; p = p->Next) p->Flags &= ~kInBlock;
    for (LineRec* p = w->TopLine; p != nullptr; p = p->Prev) p->Flags &= ~kInBlock;
    w = w->Next;
  } while (w != CurrentWindow);
}

void RecountCursorRows() {
  if (WindowRing == nullptr) return;
  WindowRec* w = WindowRing;
  do {
    w->CursorRow = 1;
    LineRec* p = w->TopLine;
    while (p != w->CurLine && p != nullptr) {
      p = p->Next;
      if (w->BottomRow - w->TopRow == w->CursorRow) {
        w->TopLine = w->TopLine->Next;
      } else {
        w->CursorRow += 1;
      }
    }
    w = w->Next;
  } while (w != WindowRing);
}

int32_t NextTextId() {
  int32_t id = TextIdCounter;
  TextIdCounter = (TextIdCounter + 1) % kTextIdLimit;
  return id;
}

int32_t LastNonBlank(const LineRec* line) {
  int32_t i = line->Size;
  while (i > 0 && line->Text[i] == kBlank) --i;
  return i;
}

bool IsBlankLine(const LineRec* line) { return LastNonBlank(line) == 0; }
