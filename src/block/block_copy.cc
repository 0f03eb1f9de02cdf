// Copying and moving the block below the cursor line. Both build every copy first, so memory
// running short leaves every text exactly as it was.
#include "block/block.h"
#include "block/block_lines.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "undo/undo.h"

void (*ConvertCopiedLines)(LineRec* first, LineRec* last, const LineRec* source) = nullptr;
void (*MarkTextOfLineChanged)(const LineRec* line) = nullptr;

namespace {

constexpr int32_t kTrialLineSize = 255;  // a move first checks that a line this long still fits

bool BothMarksSet() { return Block.BlockBegin != nullptr && Block.BlockEnd != nullptr; }

bool IsBlockLine(const LineRec* line) {
  for (const LineRec* p = Block.BlockBegin; p != nullptr; p = p->Next) {
    if (p == line) return true;
    if (p == Block.BlockEnd) break;
  }
  return false;
}

bool TrialAllocation() {
  LineRec* trial = NewLine(kTrialLineSize);
  if (trial == nullptr) return false;
  FreeLine(trial);
  return true;
}

// Takes the lines from begin through end out of their text, first to last (a big block counts
// them once it runs long, for its progress).
void TakeOutLines(LineRec* begin, const LineRec* end) {
  int64_t done = 0, total = -1;
  for (LineRec* p = begin;;) {
    ++done;
    if (total < 0 && ProgressDue()) {
      total = done;
      for (const LineRec* q = p; q != nullptr && q != end; q = q->Next) ++total;
    }
    StepProgress(done, total);  // the keyboard looks go on before the count
    LineRec* next = p->Next;
    const bool last = p == end;
    if (!TakeLineOut(p) || last) return;
    p = next;
  }
}

int32_t ChainLength(const LineChain& chain) {
  int32_t n = 0;
  for (const LineRec* p = chain.First; p != nullptr; p = p->Next) ++n;
  return n;
}

}  // namespace

void CopyBlock() {
  if (!BothMarksSet()) {
    ReportError(kMsgNoBlock);
    return;
  }
  UndoScope step;
  UndoNoteLines(CurrentWindow->CurLine, CurrentWindow->CurLine);
  LineChain chain;
  BeginProgress(0, 0, false);  // a big block shows how far the copy has come in the status box
  const bool copied = CopyLines(Block.BlockBegin, Block.BlockEnd, false, chain);
  if (copied && ConvertCopiedLines != nullptr) {
    ConvertCopiedLines(chain.First, chain.Last, Block.BlockBegin);
  }
  EndProgress();
  if (!copied) {
    ReportError(kMsgNoMemory);
    return;
  }
  LineRec* cur = CurrentWindow->CurLine;
  if (IsLoneBlankLine(cur)) {
    // The copy starts on that line instead of leaving a blank line above it.
    if (!GrowLine(cur, chain.First->Size)) {
      FreeChain(chain);
      ReportError(kMsgNoMemory);
      return;
    }
    MergeChainInto(cur, chain);
  } else {
    LinkChainAfter(cur, chain);
  }
  TextChanged = true;
  RecountCursorRows();
}

void MoveBlock() {
  if (!BothMarksSet()) {
    ReportError(kMsgNoBlock);
    return;
  }
  WindowRec* w = CurrentWindow;
  LineRec* dest = w->CurLine;
  if (dest->Next == Block.BlockBegin || IsBlockLine(dest)) return;  // nothing would change
  if (!TrialAllocation()) {
    ReportError(kMsgNoMemory);
    return;
  }
  LineChain chain;
  // A big block shows how far the move has come in the status box: the copy, then taking the
  // old lines out.
  BeginProgress(0, 0, false);
  ProgressPart(0, 50);
  const bool copied = CopyLines(Block.BlockBegin, Block.BlockEnd, true, chain);
  if (copied && ConvertCopiedLines != nullptr) {
    ConvertCopiedLines(chain.First, chain.Last, Block.BlockBegin);
  }
  const bool merge = IsLoneBlankLine(dest);
  if (!copied || (merge && !GrowLine(dest, chain.First->Size))) {
    if (copied) FreeChain(chain);
    EndProgress();
    ReportError(kMsgNoMemory);
    return;
  }
  // From here on nothing needs memory: the old lines go, the copies come in. A block of the
  // cursor's own text keeps the line numbers: lines leaving from above take theirs along.
  const int side = merge ? 0 : BlockSide(dest);
  const int32_t moved = ChainLength(chain);
  UndoScope step;
  NoteTakenOut(Block.BlockBegin, Block.BlockEnd);
  UndoNoteLines(dest, dest);
  if (MarkTextOfLineChanged != nullptr) MarkTextOfLineChanged(Block.BlockBegin);  // the lines' text
  const bool hidden = Block.BlockHidden;
  LineRec* newBegin = chain.First;
  LineRec* newEnd = chain.Last;
  ProgressPart(50, 100);
  TakeOutLines(Block.BlockBegin, Block.BlockEnd);
  EndProgress();
  if (merge) {
    if (newEnd == newBegin) newEnd = dest;
    newBegin = dest;
    MergeChainInto(dest, chain);
  } else {
    LinkChainAfter(dest, chain);
  }
  Block.BlockBegin = newBegin;
  Block.BlockEnd = newEnd;
  // Lines leaving the view above the cursor move the cursor on; it belongs on its own line.
  w->CurLine = dest;
  if (side != 0) {
    if (side < 0) w->LineNo -= moved;
    NoteCommandKeptLineNumbers();
  } else {
    ForgetLineNumbers();  // from another text: that one is counted afresh too
  }
  TextChanged = true;
  RecountCursorRows();
  ClearBlockFlags();
  Block.BlockHidden = hidden;
}
