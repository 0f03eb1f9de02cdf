// The lines of a step: noting a region before a command changes it, closing it afterwards (which
// lines stayed, which went, which came), putting the text into either state, and letting go.
//
// A region is the run of lines between two lines the command leaves alone. While it is open its
// lines carry the region's mark, so a line the command frees is kept by the history instead
// (UndoTakeFreedLine) and the region can tell, when it closes, the lines that stayed from those
// that went and those that came.
#include <cstring>
#include <utility>

#include "platform/pc.h"
#include "undo/history_state.h"
#include "undo/undo.h"

namespace {

// The marks of open regions, 1 up to kUndoAdopted (exclusive), are handed out in turn from 1
// whenever no region of the step is open, and never twice while one is: two open regions of one
// mark would take each other's lines (a merge would put them out of order). UndoEnd closes every
// open region, so only a command that names more separate runs of lines than there are marks
// before it ends runs out of them.
uint16_t NextRegionId = 1;

// A mark for a new open region of the step; 0 when every mark is taken.
uint16_t NewRegionId(const UndoStep* step) {
  if (step->Last == nullptr || !step->Last->Open) NextRegionId = 1;  // the open ones come last
  if (NextRegionId == kUndoAdopted) return 0;
  return NextRegionId++;
}

int32_t LastNonBlankOf(const uint8_t* text, int32_t size) {
  while (size > 0 && text[size] == ' ') --size;
  return size;
}

// The line holds the characters and the paragraph flag of the saved state e (a line noted as
// taken out unchanged has no saved state: it is taken to be unchanged).
bool SameText(const LineRec* line, const UndoLine& e) {
  if (e.Text == nullptr) return true;
  const int32_t n = LastNonBlank(line);
  if (n != LastNonBlankOf(e.Text, e.Size)) return false;
  if (((line->Flags ^ e.Flags) & kSoftBreak) != 0) return false;
  return std::memcmp(line->Text + 1, e.Text + 1, static_cast<size_t>(n)) == 0;
}

void FreeBuffer(UndoLine& e) {
  if (e.Text != nullptr) UndoFree(e.Text, int64_t{e.Size} + 1);
  e.Text = nullptr;
}

void FreeArrays(UndoRegion* r) {
  for (int s = 0; s < 2; ++s) {
    if (r->Lines[s] != nullptr) UndoFree(r->Lines[s], int64_t{r->Count[s]} * sizeof(UndoLine));
    r->Lines[s] = nullptr;
    r->Count[s] = 0;
  }
}

void LinkRegion(UndoStep* step, UndoRegion* r) {
  r->Prev = step->Last;
  r->Next = nullptr;
  if (step->Last != nullptr) {
    step->Last->Next = r;
  } else {
    step->First = r;
  }
  step->Last = r;
}

// The first line of the text a window shows.
LineRec* TextStart(LineRec* line) {
  while (line->Prev != nullptr) line = line->Prev;
  return line;
}

// The window whose text holds `first`, the first line of a text.
WindowRec* WindowOfText(LineRec* first) {
  WindowRec* w = CurrentWindow;
  do {
    if (TextStart(w->TopLine) == first) return w;
    w = w->Next;
  } while (w != CurrentWindow && w != nullptr);
  return CurrentWindow;
}

// True when the open regions a and b share lines or follow each other without a line between.
bool Touching(const UndoRegion* a, const UndoRegion* b) {
  auto noted = [](const LineRec* l, const UndoRegion* r) { return l != nullptr && UndoMarkOf(l) == r->Id; };
  return noted(a->Above, b) || noted(a->Below, b) || noted(b->Above, a) || noted(b->Below, a);
}

// Makes one open region of a and b, which touch; nullptr when memory gives out.
UndoRegion* Merge(UndoStep* step, UndoRegion* a, UndoRegion* b) {
  auto outside = [](LineRec* l) { return l == nullptr || UndoMarkOf(l) == 0; };
  LineRec* above = outside(a->Above) ? a->Above : b->Above;
  LineRec* below = outside(a->Below) ? a->Below : b->Below;
  const int32_t n = a->Count[0] + b->Count[0];
  auto* lines = static_cast<UndoLine*>(UndoAlloc(int64_t{n} * sizeof(UndoLine)));
  if (lines == nullptr) return nullptr;
  LineRec* p = above;
  if (p != nullptr) {
    p = p->Next;
  } else {
    p = TextStart(a->Count[0] > 0 ? a->Lines[0][0].Line : b->Lines[0][0].Line);
  }
  int32_t ia = 0, ib = 0, k = 0;
  for (; p != below && p != nullptr && k < n; p = p->Next) {
    if (UndoMarkOf(p) == a->Id && ia < a->Count[0]) {
      lines[k++] = a->Lines[0][ia++];
    } else if (UndoMarkOf(p) == b->Id && ib < b->Count[0]) {
      lines[k++] = b->Lines[0][ib++];
    } else {
      break;
    }
    SetUndoMark(p, a->Id);
  }
  if (k != n || p != below) {  // not one run of lines after all: the history cannot follow
    UndoFree(lines, int64_t{n} * sizeof(UndoLine));
    UndoGiveUp();
    return nullptr;
  }
  UndoFree(a->Lines[0], int64_t{a->Count[0]} * sizeof(UndoLine));
  a->Lines[0] = lines;
  a->Count[0] = n;
  a->Above = above;
  a->Below = below;
  if (above == nullptr && below == nullptr) a->Window = WindowOfText(lines[0].Line);  // all of it
  UndoFree(b->Lines[0], int64_t{b->Count[0]} * sizeof(UndoLine));
  b->Lines[0] = nullptr;
  b->Count[0] = 0;
  UnlinkRegion(step, b);
  UndoFree(b, sizeof(UndoRegion));
  return a;
}

// Closes an open region; false when the history was given up meanwhile.
bool CloseRegion(UndoStep* step, UndoRegion* r) {
  LineRec* start;
  if (r->Above != nullptr) {
    start = r->Above->Next;
  } else if (r->Below != nullptr) {
    start = TextStart(r->Below);
  } else {
    start = TextStart(r->Window->TopLine);
  }
  int32_t m = 0;
  for (LineRec* p = start; p != r->Below; p = p->Next) {
    if (p == nullptr) {
      UndoGiveUp();
      return false;
    }
    ++m;
  }
  if (r->Lines[1] != nullptr && r->Count[1] != m) {  // a typed run's list, kept while it goes on
    UndoFree(r->Lines[1], int64_t{r->Count[1]} * sizeof(UndoLine));
    r->Lines[1] = nullptr;
  }
  if (m > 0 && r->Lines[1] == nullptr) {
    auto* lines = static_cast<UndoLine*>(UndoAlloc(int64_t{m} * sizeof(UndoLine)));
    if (lines == nullptr) return false;  // r went with the history
    r->Lines[1] = lines;
  }
  r->Count[1] = m;
  bool changed = false;
  int32_t keptAfter = 0;
  LineRec* p = start;
  for (int32_t i = 0; i < m; ++i, p = p->Next) {
    const bool kept = UndoMarkOf(p) == r->Id;
    r->Lines[1][i] = UndoLine{p, nullptr, 0, 0, kept};
    if (kept) ++keptAfter;
    changed |= !kept;
  }
  int32_t keptBefore = 0;
  for (int32_t i = 0; i < r->Count[0]; ++i) {
    if (UndoMarkOf(r->Lines[0][i].Line) == r->Id) ++keptBefore;
  }
  if (keptBefore != keptAfter) {  // a noted line left the region without being freed
    UndoGiveUp();
    return false;
  }
  for (int32_t i = 0; i < r->Count[0]; ++i) {
    UndoLine& e = r->Lines[0][i];
    LineRec* line = e.Line;
    if (UndoMarkOf(line) == kUndoAdopted) {
      // A line the step removed: its record stays here, with the text it had before.
      changed = true;
      e.Kept = false;
      if (!SameText(line, e)) {
        HeapFree(line->Text, line->Size + 1);
        line->Text = e.Text;
        line->Size = static_cast<int16_t>(e.Size);
        line->Flags = e.Flags;
        e.Text = nullptr;
      }
      FreeBuffer(e);
    } else {
      e.Kept = true;
      if (SameText(line, e)) {
        FreeBuffer(e);
      } else {
        changed = true;  // the buffer of the state before stays here
      }
    }
    SetUndoMark(line, 0);
  }
  r->Open = false;
  if (!changed) {
    UnlinkRegion(step, r);
    FreeArrays(r);
    UndoFree(r, sizeof(UndoRegion));
  }
  return true;
}

}  // namespace

UndoRegion* NoteRegion(UndoStep* step, LineRec* first, LineRec* last, bool copy) {
  const uint16_t id = NewRegionId(step);
  if (id == 0) {
    UndoOutOfMarks();
    return nullptr;
  }
  int32_t n = 0;
  for (LineRec* p = first; p != nullptr; p = p->Next) {
    if (UndoMarkOf(p) == 0) ++n;  // a line another open region holds stays with it
    if (p == last) break;
  }
  auto* r = static_cast<UndoRegion*>(UndoAlloc(sizeof(UndoRegion)));
  if (r == nullptr) return nullptr;
  *r = UndoRegion{};
  r->Id = id;
  r->Open = true;
  r->Above = first->Prev;
  r->Below = last->Next;
  r->Window = r->Above == nullptr && r->Below == nullptr ? WindowOfText(first) : CurrentWindow;
  LinkRegion(step, r);
  if (n > 0) {
    auto* lines = static_cast<UndoLine*>(UndoAlloc(int64_t{n} * sizeof(UndoLine)));
    if (lines == nullptr) return nullptr;  // r went with the history
    r->Lines[0] = lines;
    std::memset(static_cast<void*>(r->Lines[0]), 0, static_cast<size_t>(n) * sizeof(UndoLine));
    r->Count[0] = n;  // entries not yet filled hold no line
  }
  int32_t k = 0;
  for (LineRec* p = first; p != nullptr && k < n; p = p->Next) {
    if (UndoMarkOf(p) == 0) {
      uint8_t* text = nullptr;
      if (copy) {
        text = static_cast<uint8_t*>(UndoAlloc(int64_t{p->Size} + 1));
        if (text == nullptr) return nullptr;
        std::memcpy(text, p->Text, static_cast<size_t>(p->Size) + 1);
      }
      r->Lines[0][k++] = UndoLine{p, text, p->Size, p->Flags, false};
      SetUndoMark(p, r->Id);
    }
    if (p == last) break;
  }
  // Regions that share lines or meet without a line between become one. The open regions are
  // the last ones noted (UndoEnd closes them all at once, a merge keeps the older of two), so
  // only they are looked at: a step of very many regions costs no more for each new one.
  for (bool merged = true; merged;) {
    merged = false;
    for (UndoRegion* o = step->Last; o != nullptr && o->Open; o = o->Prev) {
      if (o == r || !Touching(o, r)) continue;
      r = Merge(step, o, r);
      if (r == nullptr) return nullptr;
      merged = true;
      break;
    }
  }
  return r;
}

bool CloseRegions(UndoStep* step) {
  UndoRegion* first = step->Last;  // the first open region: the open ones come last
  while (first != nullptr && first->Prev != nullptr && first->Prev->Open) first = first->Prev;
  if (first != nullptr && !first->Open) return true;
  for (UndoRegion* r = first; r != nullptr;) {
    UndoRegion* next = r->Next;
    if (r->Open && !CloseRegion(step, r)) return false;
    r = next;
  }
  return true;
}

void ReopenRegion(UndoStep* step, UndoRegion* r) {
  UnlinkRegion(step, r);  // alone in the step: its mark is the first of a new run of marks
  r->Id = NewRegionId(step);
  LinkRegion(step, r);
  r->Open = true;
  for (int32_t i = 0; i < r->Count[0]; ++i) SetUndoMark(r->Lines[0][i].Line, r->Id);
}

void FreeRegion(UndoRegion* r, int state) {
  const int other = 1 - state;
  for (int32_t i = 0; i < r->Count[other]; ++i) {
    if (!r->Lines[other][i].Kept) FreeLine(r->Lines[other][i].Line);
  }
  for (int32_t i = 0; i < r->Count[0]; ++i) FreeBuffer(r->Lines[0][i]);
  FreeArrays(r);
  UndoFree(r, sizeof(UndoRegion));
}

void FreeOpenRegion(UndoRegion* r) {
  for (int32_t i = 0; i < r->Count[0]; ++i) {
    UndoLine& e = r->Lines[0][i];
    if (e.Line == nullptr) continue;
    if (UndoMarkOf(e.Line) == kUndoAdopted) {
      SetUndoMark(e.Line, 0);
      FreeLine(e.Line);  // it has left the text
    } else if (UndoMarkOf(e.Line) == r->Id) {
      SetUndoMark(e.Line, 0);
    }
    FreeBuffer(e);
  }
  FreeArrays(r);
  UndoFree(r, sizeof(UndoRegion));
}

bool ApplyRegion(UndoRegion* r, int state) {
  bool inBlock = false;
  for (int32_t i = 0; i < r->Count[0]; ++i) {
    UndoLine& e = r->Lines[0][i];
    if (!e.Kept || e.Text == nullptr) continue;
    std::swap(e.Line->Text, e.Text);
    const int32_t size = e.Line->Size;
    e.Line->Size = static_cast<int16_t>(e.Size);
    e.Size = size;
    std::swap(e.Line->Flags, e.Flags);
  }
  LineRec* prev = r->Above;
  for (int32_t i = 0; i < r->Count[state]; ++i) {
    LineRec* line = r->Lines[state][i].Line;
    inBlock |= (line->Flags & kInBlock) != 0;
    line->Prev = prev;
    if (prev != nullptr) prev->Next = line;
    prev = line;
  }
  if (prev != nullptr) prev->Next = r->Below;
  if (r->Below != nullptr) r->Below->Prev = prev;
  return inBlock;
}

void UnlinkRegion(UndoStep* step, UndoRegion* r) {
  if (r->Prev != nullptr) {
    r->Prev->Next = r->Next;
  } else {
    step->First = r->Next;
  }
  if (r->Next != nullptr) {
    r->Next->Prev = r->Prev;
  } else {
    step->Last = r->Prev;
  }
  r->Next = r->Prev = nullptr;
}
