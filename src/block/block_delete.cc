// Deleting the block, with "Deleting block..." on row 1 while it runs.
#include <string>

#include "block/block.h"
#include "block/block_lines.h"
#include "frame/main_loop.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

constexpr uint8_t kNoBlockMessage = 26;
constexpr int32_t kBusyRow = 1;
const std::string kBusyText = "Deleting block...";

void ShowBusyMessage() {
  SetWritePos(1, kBusyRow);
  WriteAttr = HighlightAttr;
  SaveCells(&BusyMessageArea[0][0], kBusyMessageCells);
  PutString(kBusyText + std::string(kBusyMessageCells - kBusyText.size(), ' '));
}

bool IsBlockLine(const LineRec* line) {
  for (const LineRec* p = BlockBegin; p != nullptr; p = p->Next) {
    if (p == line) return true;
    if (p == BlockEnd) break;
  }
  return false;
}

void RemoveBusyMessage() {
  SetWritePos(1, kBusyRow);
  RestoreCells(&BusyMessageArea[0][0], kBusyMessageCells);
}

}  // namespace

void DeleteBlock() {
  if (BlockBegin == nullptr || BlockEnd == nullptr) {
    ReportError(kNoBlockMessage);
    return;
  }
  ShowBusyMessage();
  TextChanged = true;
  WindowRec* w = CurrentWindow;
  LineRec* cur = w->CurLine;
  LineRec* before = BlockBegin->Prev;
  LineRec* after = BlockEnd->Next;
  // Told before the first line goes: lines leaving the view above the cursor move it on, and it
  // may run ahead of the deletion without ever standing on the line being taken out.
  const bool cursorGone = IsBlockLine(cur);
  for (LineRec* p = BlockBegin; p != nullptr && BlockBegin != nullptr;) {
    LineRec* next = p->Next;
    if (!TakeLineOut(p)) {
      // The block was the whole text: its last line stays, blank.
      BlockBegin = nullptr;
      BlockEnd = nullptr;
      BlockHidden = true;
      break;
    }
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
  } else {
    w->CurLine = cur;  // lines gone above the cursor do not move it off its own line
  }
  RecountCursorRows();
  RemoveBusyMessage();
}
