// Deleting the block, with "Deleting block..." on row 1 while it runs.
#include <string>
#include <string_view>

#include "block/block.h"
#include "block/block_lines.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "undo/undo.h"

namespace {

constexpr int32_t kBusyRow = 1;
// A literal, not a std::string: nothing is allocated before the program runs.
constexpr std::string_view kBusyText = "Deleting block...";

void ShowBusyMessage() {
  SetWritePos(1, kBusyRow);
  CellWriter.WriteAttr = CellWriter.HighlightAttr;
  SaveCells(&Block.BusyMessageArea[0][0], kBusyMessageCells);
  PutString(std::string(kBusyText) + std::string(kBusyMessageCells - kBusyText.size(), ' '));
}

bool IsBlockLine(const LineRec* line) {
  for (const LineRec* p = Block.BlockBegin; p != nullptr; p = p->Next) {
    if (p == line) return true;
    if (p == Block.BlockEnd) break;
  }
  return false;
}

void RemoveBusyMessage() {
  SetWritePos(1, kBusyRow);
  RestoreCells(&Block.BusyMessageArea[0][0], kBusyMessageCells);
}

}  // namespace

void DeleteBlock() {
  if (Block.BlockBegin == nullptr || Block.BlockEnd == nullptr) {
    ReportError(kMsgNoBlock);
    return;
  }
  ForgetLineNumbers();  // the block may lie in another text
  ShowBusyMessage();
  UndoScope step;
  NoteTakenOut(Block.BlockBegin, Block.BlockEnd);
  if (MarkTextOfLineChanged != nullptr) {
    MarkTextOfLineChanged(Block.BlockBegin);  // the block's text, which may be another one
  } else {
    TextChanged = true;
  }
  WindowRec* w = CurrentWindow;
  LineRec* cur = w->CurLine;
  LineRec* before = Block.BlockBegin->Prev;
  LineRec* after = Block.BlockEnd->Next;
  // Told before the first line goes: lines leaving the view above the cursor move it on, and it
  // may run ahead of the deletion without ever standing on the line being taken out.
  const bool cursorGone = IsBlockLine(cur);
  // With the cursor in the block, the cursor's number tells the block's first line's.
  int32_t beginNo = 0;
  if (cursorGone && w->LineNoKept) {
    beginNo = w->LineNo;
    for (const LineRec* p = cur; p != Block.BlockBegin; p = p->Prev) --beginNo;
  }
  // Else a block of the cursor's own text above it takes that many numbers along.
  const int side = cursorGone ? 0 : BlockSide(cur);
  int32_t taken = 0;
  int64_t lines = 0;
  for (const LineRec* p = Block.BlockBegin; p != nullptr;
       p = p == Block.BlockEnd ? nullptr : p->Next)
    ++lines;
  BeginProgress(static_cast<int32_t>(kBusyText.size()) + 1, kBusyRow, false);
  int64_t done = 0;
  for (LineRec* p = Block.BlockBegin; p != nullptr && Block.BlockBegin != nullptr;) {
    StepProgress(done++, lines);
    LineRec* next = p->Next;
    if (!TakeLineOut(p)) {
      // The block was the whole text: its last line stays, blank.
      Block.BlockBegin = nullptr;
      Block.BlockEnd = nullptr;
      Block.BlockHidden = true;
      break;
    }
    ++taken;
    p = next;
  }
  if (cursorGone) {
    // On the line that followed the block, or the one above it when the block ended the text.
    if (after != nullptr) {
      w->CurLine = after;
    } else if (before != nullptr) {
      w->CurLine = before;
    }
    w->CursorCol = 1;
    if (beginNo > 0) {
      w->LineNo = after != nullptr ? beginNo : before != nullptr ? beginNo - 1 : 1;
      NoteCommandKeptLineNumbers();
    }
  } else {
    w->CurLine = cur;  // lines gone above the cursor do not move it off its own line
    if (side != 0) {
      if (side < 0) w->LineNo -= taken;
      NoteCommandKeptLineNumbers();
    }
  }
  EndProgress();
  RecountCursorRows();
  RemoveBusyMessage();
}
