// Copying and moving the block below the cursor line. Both build every copy first, so memory
// running short leaves every text exactly as it was.
#include "block/block.h"
#include "block/block_lines.h"
#include "frame/main_loop.h"
#include "ui/messages.h"

namespace {

constexpr uint8_t kNoBlockMessage = 26;
constexpr uint8_t kNoMemoryMessage = 35;
constexpr int32_t kTrialLineSize = 255;  // a move first checks that a line this long still fits

bool BothMarksSet() { return BlockBegin != nullptr && BlockEnd != nullptr; }

bool IsBlockLine(const LineRec* line) {
  for (const LineRec* p = BlockBegin; p != nullptr; p = p->Next) {
    if (p == line) return true;
    if (p == BlockEnd) break;
  }
  return false;
}

bool TrialAllocation() {
  LineRec* trial = NewLine(kTrialLineSize);
  if (trial == nullptr) return false;
  FreeLine(trial);
  return true;
}

// Takes the lines from begin through end out of their text, first to last.
void TakeOutLines(LineRec* begin, const LineRec* end) {
  for (LineRec* p = begin;;) {
    LineRec* next = p->Next;
    const bool last = p == end;
    if (!TakeLineOut(p) || last) return;
    p = next;
  }
}

}  // namespace

void CopyBlock() {
  if (!BothMarksSet()) {
    ReportError(kNoBlockMessage);
    return;
  }
  LineChain chain;
  if (!CopyLines(BlockBegin, BlockEnd, false, chain)) {
    ReportError(kNoMemoryMessage);
    return;
  }
  LineRec* cur = CurrentWindow->CurLine;
  if (IsLoneBlankLine(cur)) {
    // The copy starts on that line instead of leaving a blank line above it.
    if (!GrowLine(cur, chain.First->Size)) {
      FreeChain(chain);
      ReportError(kNoMemoryMessage);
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
    ReportError(kNoBlockMessage);
    return;
  }
  WindowRec* w = CurrentWindow;
  LineRec* dest = w->CurLine;
  if (dest->Next == BlockBegin || IsBlockLine(dest)) return;  // nothing would change
  if (!TrialAllocation()) {
    ReportError(kNoMemoryMessage);
    return;
  }
  LineChain chain;
  if (!CopyLines(BlockBegin, BlockEnd, true, chain)) {
    ReportError(kNoMemoryMessage);
    return;
  }
  const bool merge = IsLoneBlankLine(dest);
  if (merge && !GrowLine(dest, chain.First->Size)) {
    FreeChain(chain);
    ReportError(kNoMemoryMessage);
    return;
  }
  // From here on nothing needs memory: the old lines go, the copies come in.
  const bool hidden = BlockHidden;
  LineRec* newBegin = chain.First;
  LineRec* newEnd = chain.Last;
  TakeOutLines(BlockBegin, BlockEnd);
  if (merge) {
    if (newEnd == newBegin) newEnd = dest;
    newBegin = dest;
    MergeChainInto(dest, chain);
  } else {
    LinkChainAfter(dest, chain);
  }
  BlockBegin = newBegin;
  BlockEnd = newEnd;
  // Lines leaving the view above the cursor move the cursor on; it belongs on its own line.
  w->CurLine = dest;
  TextChanged = true;
  RecountCursorRows();
  ClearBlockFlags();
  BlockHidden = hidden;
}
