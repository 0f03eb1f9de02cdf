// Character entry: one character into the cursor line, in insert or overwrite mode, the cursor
// row redrawn at once, and the last word carried to the next line when it passes the right
// margin.
#include "edit/enter_char.h"

#include <cstring>

#include "screen/output.h"
#include "screen/window_draw.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace {

constexpr int32_t kIgnoredColumn = 32767;  // a character typed here is dropped

// Redraws the cursor line on its screen row straight away, before any idle pass.
void ShowCursorLine(WindowRec* w, int32_t row) {
  uint8_t text[TextWidth + 1];
  uint8_t attribute = ScreenOutput.NormalAttr;
  ComposeRow(w, w->CurLine, text, attribute);
  if (PutRow(text, row, attribute)) FlushRow(row);
}

// Makes room for the character at the cursor; false (message shown) when the line cannot grow.
bool MakeRoom(WindowRec* w, LineRec* line) {
  const int32_t col = w->CursorCol;
  // The line may not grow beyond what reading it back takes.
  const int32_t last = LastNonBlank(line);
  const int32_t after = w->Overwrite || col > last ? col : last + 1;
  if (after > kMaxLineChars) {
    ReportError(kMsgNoMemory);
    return false;
  }
  if (w->Overwrite) {
    if (col + 1 > line->Size && !GrowLine(line, col + 16)) {
      ReportError(kMsgNoMemory);
      return false;
    }
    return true;
  }
  int32_t need = col + 1;
  if (line->Text[line->Size] != ' ' && line->Size + 1 > need) need = line->Size + 1;
  if (line->Size < need && !GrowLine(line, need)) {
    ReportError(kMsgNoMemory);
    return false;
  }
  std::memmove(line->Text + col + 1, line->Text + col, static_cast<size_t>(line->Size - col));
  return true;
}

// Carries the word at the cursor (and, in insert mode, the rest of the line) to the next line,
// which starts at the left margin. Yields false when the entry ends early, without the recount.
bool WrapWord(WindowRec* w, LineRec* line) {
  const int32_t left = w->LeftMargin;
  int32_t e = line->Size;
  while (e > left && line->Text[e] == ' ') --e;
  int32_t b = w->CursorCol - 1;
  while (b > left && line->Text[b] != ' ') --b;
  if (b == left && line->Text[b] != ' ') {
    ReportError(kMsgWordTooLong);
    return false;
  }
  if (e < b) return false;  // a blank typed behind the text: nothing to carry
  line->Flags |= kSoftBreak;
  const int32_t moved = e - b;
  LineRec* target;
  if (!w->Overwrite || line->Next == nullptr) {
    if (!InsertLineAfterCursor(1)) {
      ReportError(kMsgNoMemory);
      return false;
    }
    ++w->LineNo;  // the cursor went down onto the new line
    target = w->CurLine;
    target->Flags |= kSoftBreak;
    if (!GrowLine(target, left + moved)) {
      ReportError(kMsgNoMemory);
      return false;
    }
  } else {
    target = line->Next;
    if (!GrowLine(target, left + moved)) {
      ReportError(kMsgNoMemory);
      return false;
    }
    w->CurLine = target;
    ++w->LineNo;
  }
  std::memcpy(target->Text + left, line->Text + b + 1, static_cast<size_t>(moved));
  std::memset(line->Text + b, ' ', static_cast<size_t>(e - b + 1));
  w->CursorCol = left + w->CursorCol - b - 1;
  return true;
}

void StoreChar(uint8_t ch) {
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  TextChanged = true;
  const int32_t row = w->TopRow + w->CursorRow;
  if (w->CursorCol < w->FirstCol) w->FirstCol = w->CursorCol;
  if (w->FirstCol + TextWidth - 2 < w->CursorCol) KeepCursorVisible();
  if (!MakeRoom(w, line)) return;
  line->Text[w->CursorCol] = ch;
  ShowCursorLine(w, row);
  ++w->CursorCol;
  SetCursorPos(w->CursorCol - w->FirstCol, row - 1);
  CursorDirty = true;
  if (w->WordWrap && w->CursorCol > w->RightMargin + 1) {
    if (!WrapWord(w, line)) return;
  }
  RecountCursorRows();
}

}  // namespace

void EnterChar(uint8_t ch) {
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  if (w->CursorCol >= kIgnoredColumn) return;
  // In overwrite mode word wrap carries the word onto the next line, which the step takes too.
  UndoTypedChar(w->Overwrite && w->WordWrap && line->Next != nullptr ? line->Next : line);
  StoreChar(ch);
  UndoEnd();
}
