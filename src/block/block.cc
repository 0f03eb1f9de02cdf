// The block's marks, showing and hiding it, and going to its ends.
#include "block/block.h"

#include "edit/cursor.h"
#include "text/window.h"
#include "ui/messages.h"

BlockRec Block;

namespace {

bool BothMarksSet() { return Block.BlockBegin != nullptr && Block.BlockEnd != nullptr; }

}  // namespace

void InitBlock() { Block = BlockRec{}; }

bool BlockEndReachable() {
  if (!BothMarksSet()) return false;
  for (const LineRec* p = Block.BlockBegin; p != nullptr; p = p->Next) {
    if (p == Block.BlockEnd) return true;
  }
  return false;
}

WindowRec* FindLineWindow(const LineRec* line, int32_t* number) {
  if (CurrentWindow == nullptr || line == nullptr) return nullptr;
  WindowRec* w = CurrentWindow;
  do {
    // The view may start anywhere in the text, so the walk goes back to the first line, which
    // makes n a line number counted from 1.
    const LineRec* p = w->TopLine;
    while (p->Prev != nullptr) p = p->Prev;
    for (int32_t n = 1; p != nullptr; p = p->Next, ++n) {
      if (p == line) {
        if (number != nullptr) *number = n;
        return w;
      }
    }
    w = w->Next;
  } while (w != CurrentWindow);
  return nullptr;
}

void MarkBlockBegin() {
  ClearBlockFlags();
  Block.BlockBegin = CurrentWindow->CurLine;
  if (Block.BlockEnd == nullptr) {
    Block.BlockHidden = true;
  } else if (BlockEndReachable()) {
    Block.BlockHidden = false;
  } else {
    Block.BlockEnd = nullptr;  // an end above the new begin, or in another text
    Block.BlockHidden = true;
  }
}

void MarkBlockEnd() {
  ClearBlockFlags();
  Block.BlockEnd = CurrentWindow->CurLine;
  if (Block.BlockBegin == nullptr) {
    Block.BlockHidden = true;
  } else if (BlockEndReachable()) {
    Block.BlockHidden = false;
  } else {
    Block.BlockBegin = nullptr;  // a begin below the new end, or in another text
    Block.BlockHidden = true;
  }
}

void ToggleBlockHidden() {
  if (!Block.BlockHidden) {
    Block.BlockHidden = true;
    ClearBlockFlags();
  } else if (BlockEndReachable()) {
    Block.BlockHidden = false;
  }
}

namespace {

// Makes the window that shows the block's line `line` current, with the cursor on that line and
// its number kept; nullptr (the message shown) when no block is marked or no window's text holds
// the line.
WindowRec* GoToBlockLine(LineRec* line) {
  if (!BothMarksSet()) {
    ReportError(kMsgNoBlock);
    return nullptr;
  }
  int32_t number = 0;
  WindowRec* w = FindLineWindow(line, &number);
  if (w == nullptr) {
    ReportError(kMsgBlockNotInText);
    return nullptr;
  }
  MakeCurrent(w);
  w->LineNo = number;
  w->LineNoKept = true;
  w->CurLine = line;
  return w;
}

}  // namespace

void GotoBlockBegin() {
  WindowRec* w = GoToBlockLine(Block.BlockBegin);
  if (w == nullptr) return;
  w->TopLine = Block.BlockBegin;
  w->CursorRow = 1;
  w->CursorCol = 1;
  CursorDirty = true;
}

void GotoBlockEnd() {
  if (GoToBlockLine(Block.BlockEnd) == nullptr) return;
  CursorLineToBottom();
  LineEnd();
  CursorDirty = true;
}
