// Chains of line copies and taking lines out of a text, for the block commands.
#include "block/block_lines.h"

#include <cstring>

#include "block/block.h"
#include "text/line_numbers.h"
#include "ui/progress.h"
#include "undo/undo.h"

namespace {

// Copies are gathered in a detached chain before a text is touched, so a failed allocation costs
// only the chain. CopyLines builds it, and LinkChainAfter or MergeChainInto hands its lines to the
// text and empties it; FreeChain releases a chain that will not be used. For removal, NoteTakenOut
// must run before TakeLineOut, while the lines still stand in their text.
constexpr uint8_t kBlank = ' ';

}  // namespace

bool CopyLines(const LineRec* begin, const LineRec* end, bool keepInBlock, LineChain& chain) {
  chain = LineChain{};
  int64_t done = 0, total = -1;  // for the progress of a big block: counted once it runs long
  for (const LineRec* p = begin; p != nullptr; p = p->Next) {
    ++done;
    if (total < 0 && ProgressDue()) {
      total = done;
      for (const LineRec* q = p; q != nullptr && q != end; q = q->Next) ++total;
    }
    StepProgress(done, total);  // the keyboard looks go on before the count
    LineRec* k = NewLine(p->Size);
    if (k == nullptr) {
      FreeChain(chain);
      return false;
    }
    std::memcpy(k->Text + 1, p->Text + 1, static_cast<size_t>(p->Size));
    // Undo marks belong to the original line, so a copy starts without them even when keepInBlock
    // keeps the other flags.
    k->Flags = static_cast<uint16_t>((keepInBlock ? p->Flags : p->Flags & ~kInBlock) & ~kUndoMarkBits);
    k->Prev = chain.Last;
    k->Next = nullptr;
    if (chain.Last != nullptr) {
      chain.Last->Next = k;
    } else {
      chain.First = k;
    }
    chain.Last = k;
    if (p == end) break;
  }
  return true;
}

void FreeChain(LineChain& chain) {
  for (LineRec* p = chain.First; p != nullptr;) {
    LineRec* next = p->Next;
    FreeLine(p);
    p = next;
  }
  chain = LineChain{};
}

void LinkChainAfter(LineRec* line, LineChain& chain) {
  if (chain.First == nullptr) return;
  int32_t n = 0;
  for (const LineRec* p = chain.First; p != nullptr; p = p->Next) ++n;
  NoteLinesAdded(line, chain.Last, n);
  // line->Next must be read before it is overwritten below, or the rest of the text would be lost.
  chain.Last->Next = line->Next;
  if (line->Next != nullptr) line->Next->Prev = chain.Last;
  chain.First->Prev = line;
  line->Next = chain.First;
  chain = LineChain{};
}

bool IsLoneBlankLine(const LineRec* line) {
  return line->Prev == nullptr && line->Next == nullptr && IsBlankLine(line);
}

void MergeChainInto(LineRec* line, LineChain& chain) {
  LineRec* first = chain.First;
  std::memcpy(line->Text + 1, first->Text + 1, static_cast<size_t>(first->Size));
  line->Flags = static_cast<uint16_t>(first->Flags | (line->Flags & kUndoMarkBits));
  // A one-line chain leaves rest empty, and LinkChainAfter then returns at once.
  LineChain rest{first->Next, first->Next != nullptr ? chain.Last : nullptr};
  if (rest.First != nullptr) rest.First->Prev = nullptr;
  FreeLine(first);
  LinkChainAfter(line, rest);
  chain = LineChain{};
}

bool TakeLineOut(LineRec* line) {
  if (line->Prev == nullptr && line->Next == nullptr) {
    std::memset(line->Text + 1, kBlank, static_cast<size_t>(line->Size));
    line->Flags &= kUndoMarkBits;  // an undo mark stays
    return false;
  }
  if (line->Prev != nullptr) line->Prev->Next = line->Next;
  if (line->Next != nullptr) line->Next->Prev = line->Prev;
  UnlinkLineRefs(line);
  FreeLine(line);
  return true;
}

void NoteTakenOut(LineRec* begin, LineRec* end) {
  // When the block is the whole text, TakeLineOut blanks the last line instead of freeing it. Of
  // three lines, two are noted as removed and the third as changed.
  if (begin->Prev == nullptr && end->Next == nullptr) {
    if (begin != end) UndoNoteRemovedLines(begin, end->Prev);
    UndoNoteLines(end, end);
  } else {
    UndoNoteRemovedLines(begin, end);
  }
}

int BlockSide(const LineRec* line) {
  const LineRec* up = line->Prev;
  const LineRec* down = line->Next;
  while (up != nullptr || down != nullptr) {
    if (up != nullptr) {
      if (up == Block.BlockEnd) return -1;
      up = up->Prev;
    }
    if (down != nullptr) {
      if (down == Block.BlockBegin) return 1;
      down = down->Next;
    }
  }
  return 0;
}
