// Deleting characters and words, and joining the next line onto the cursor line.
#include <cstring>

#include "edit/cursor.h"
#include "edit/line_edit.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace {

int32_t LastNonBlankAtLeast1(const LineRec* line) {
  const int32_t last = LastNonBlank(line);
  return last < 1 ? 1 : last;
}

// Shifts positions from..Size of the line left so that `from` lands at `to`, blanking the
// positions freed at the end.
void ShiftLeft(LineRec* line, int32_t from, int32_t to) {
  const int32_t count = line->Size - from + 1;
  std::memmove(line->Text + to, line->Text + from, static_cast<size_t>(count));
  std::memset(line->Text + to + count, ' ', static_cast<size_t>(from - to));
}

}  // namespace

bool JoinNextLine() {
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  LineRec* next = line->Next;
  if (next == nullptr) return true;
  // An empty line adds nothing to the cursor line (which therefore need not grow): it only goes.
  if (!IsBlankLine(next)) {
    const int32_t n = LastNonBlank(next);
    if (static_cast<int64_t>(w->CursorCol) + n > MaxJoinedLength) {
      ReportError(kMsgJoinTooLong);
      return false;
    }
    if (!GrowLine(line, w->CursorCol + n)) {
      ReportError(kMsgNoMemory);
      return false;
    }
    std::memcpy(line->Text + w->CursorCol, next->Text + 1, static_cast<size_t>(n));
  }
  line->Next = next->Next;
  if (next->Next != nullptr) next->Next->Prev = line;
  UnlinkLineRefs(next);
  FreeLine(next);
  RecountCursorRows();
  return true;
}

void DeleteChar() {
  WindowRec* w = CurrentWindow;
  UndoScope step;
  UndoNoteLines(w->CurLine, w->CurLine->Next != nullptr ? w->CurLine->Next : w->CurLine);
  TextChanged = true;
  LineRec* line = w->CurLine;
  const int32_t last = LastNonBlank(line);
  // Behind the line's last character there is nothing to close up: only the next line joins.
  if (w->CursorCol > last) {
    JoinNextLine();
    return;
  }
  ShiftLeft(line, w->CursorCol + 1, w->CursorCol);
}

void Backspace() {
  WindowRec* w = CurrentWindow;
  UndoScope step;
  UndoNoteLines(w->CurLine->Prev != nullptr ? w->CurLine->Prev : w->CurLine, w->CurLine);
  TextChanged = true;
  LineRec* line = w->CurLine;
  if (w->CursorCol == 1) {
    if (line->Prev == nullptr) return;
    w->CurLine = line->Prev;
    --w->LineNo;
    if (w->CursorRow == 1) {
      w->TopLine = w->TopLine->Prev;
    } else {
      --w->CursorRow;
    }
    const LineRec* prev = w->CurLine;
    int32_t p = prev->Size;
    while (p > 0 && prev->Text[p] == ' ') --p;
    w->CursorCol = p + 1;
    JoinNextLine();
  } else if (w->CursorCol > line->Size) {
    --w->CursorCol;
  } else {
    ShiftLeft(line, w->CursorCol, w->CursorCol - 1);
    --w->CursorCol;
  }
}

void DeleteWord() {
  WindowRec* w = CurrentWindow;
  UndoScope step;
  UndoNoteLines(w->CurLine, w->CurLine->Next != nullptr ? w->CurLine->Next : w->CurLine);
  TextChanged = true;
  if (w->CursorCol >= w->CurLine->Size) {
    if (w->CursorCol > LastNonBlankAtLeast1(w->CurLine) && !JoinNextLine()) return;
  } else if (w->CurLine->Text[w->CursorCol] != ' ') {
    LineRec* line = w->CurLine;
    const int32_t start = w->CursorCol;
    const int cls = CharClass(line->Text[start]);
    int32_t end = start;
    while (CharClass(line->Text[end]) == cls && end < line->Size) ++end;
    if (end > start) ShiftLeft(line, end, start);
  } else {
    const int32_t last = LastNonBlankAtLeast1(w->CurLine);
    if ((w->CursorCol > last || last == 1) && !JoinNextLine()) return;
  }
  // Close the gap of blanks at the cursor up to the next character of the line.
  LineRec* line = w->CurLine;
  const int32_t col = w->CursorCol;
  if (col > line->Size || line->Text[col] != ' ') return;
  int32_t i = col + 1;
  while (i < line->Size && line->Text[i] == ' ') ++i;
  if (i >= line->Size) return;
  ShiftLeft(line, i, col);
}
