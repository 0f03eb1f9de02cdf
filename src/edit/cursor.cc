// Cursor movement and scrolling on CurrentWindow: character, line, page and the ends of line
// and text. None of these commands changes the text or reports an error.
#include "edit/cursor.h"

#include "screen/status.h"
#include "text/line_numbers.h"
#include "text/window.h"

namespace {

// Vertical movement keeps CurLine, its number LineNo and CursorRow in step, where CursorRow counts
// from 1 at TopLine up to TextRows. When the cursor stands on the edge row, a step moves TopLine
// instead of CursorRow, so the text scrolls under it. StepUp and StepDown follow the links
// unchecked, so their callers here first make sure that the neighbouring line exists.
int32_t TextRows(const WindowRec* w) { return w->BottomRow - w->TopRow; }

// The column just after the last non-blank: 1 for a blank line, Size for a full one (the
// cursor then stands on the last character).
int32_t AfterContent(const LineRec* line) {
  int32_t p = line->Size;
  while (p > 0 && line->Text[p] == ' ') --p;
  if (p < line->Size) ++p;
  return p;
}

}  // namespace

void LineNoUp() {
  --CurrentWindow->LineNo;
  ShowStatus(CurrentWindow);
}

void LineNoDown() {
  ++CurrentWindow->LineNo;
  ShowStatus(CurrentWindow);
}

void StepUp() {
  WindowRec* w = CurrentWindow;
  LineNoUp();
  w->CurLine = w->CurLine->Prev;
  if (w->CursorRow == 1) {
    // On row 1 TopLine is the cursor line itself, so it has a line above whenever the cursor line
    // has one.
    w->TopLine = w->TopLine->Prev;
  } else {
    --w->CursorRow;
  }
}

void StepDown() {
  WindowRec* w = CurrentWindow;
  LineNoDown();
  w->CurLine = w->CurLine->Next;
  if (w->CursorRow == TextRows(w)) {
    w->TopLine = w->TopLine->Next;
  } else {
    ++w->CursorRow;
  }
}

void StepForward() {
  WindowRec* w = CurrentWindow;
  // On the last line there is nowhere to step down to, so the column runs on past Size; AtTextEnd
  // is true there.
  if (w->CursorCol >= w->CurLine->Size && w->CurLine->Next != nullptr) {
    StepDown();
    w->CursorCol = 1;
  } else {
    ++w->CursorCol;
  }
}

bool AtTextEnd() {
  const WindowRec* w = CurrentWindow;
  return w->CursorCol >= w->CurLine->Size && w->CurLine->Next == nullptr;
}

void CursorLineToBottom() {
  WindowRec* w = CurrentWindow;
  w->CursorRow = 1;
  w->TopLine = w->CurLine;
  while (w->CursorRow < TextRows(w) && w->TopLine->Prev != nullptr) {
    w->TopLine = w->TopLine->Prev;
    ++w->CursorRow;
  }
}

void CharLeft() {
  WindowRec* w = CurrentWindow;
  if (w->CursorCol > 1) {
    --w->CursorCol;
    if (w->CursorCol < w->FirstCol) w->FirstCol = w->CursorCol;
  } else if (w->CurLine->Prev != nullptr) {
    StepUp();
    w->CursorCol = AfterContent(w->CurLine);
  }
}

void CharRight() {
  if (CurrentWindow->CursorCol < MaxCursorCol) ++CurrentWindow->CursorCol;
}

void LineUp() {
  if (CurrentWindow->CurLine->Prev != nullptr) StepUp();
}

void LineDown() {
  if (CurrentWindow->CurLine->Next != nullptr) StepDown();
}

void ScrollUp() {
  WindowRec* w = CurrentWindow;
  if (w->TopLine->Prev == nullptr) return;
  w->TopLine = w->TopLine->Prev;
  // On the bottom row the cursor line would scroll out of the window, so the cursor takes the line
  // above and keeps its row. Elsewhere it keeps its line and goes down a row with it.
  if (w->CursorRow == TextRows(w)) {
    LineNoUp();
    w->CurLine = w->CurLine->Prev;
  } else {
    ++w->CursorRow;
  }
}

void ScrollDown() {
  WindowRec* w = CurrentWindow;
  if (w->TopLine->Next == nullptr) return;
  w->TopLine = w->TopLine->Next;
  if (w->CursorRow == 1) {
    LineNoDown();
    w->CurLine = w->CurLine->Next;
  } else {
    --w->CursorRow;
  }
}

void PageUp() {
  WindowRec* w = CurrentWindow;
  if (w->TopLine->Prev == nullptr) {
    w->CursorRow = 1;
    w->LineNo = 1;
    w->CurLine = w->TopLine;
    return;
  }
  // Counting from 1 leaves one line of overlap: 20 rows move 19 lines, and the old top line ends
  // on the bottom row. CurLine moves along with TopLine, so CursorRow stays valid.
  for (int32_t i = 1; i < TextRows(w) && w->TopLine->Prev != nullptr; ++i) {
    w->TopLine = w->TopLine->Prev;
    w->CurLine = w->CurLine->Prev;
    --w->LineNo;
  }
}

void PageDown() {
  WindowRec* w = CurrentWindow;
  for (int32_t i = 1; i < TextRows(w) && w->TopLine->Next != nullptr; ++i) {
    w->TopLine = w->TopLine->Next;
    if (w->CurLine->Next != nullptr) {
      w->CurLine = w->CurLine->Next;
      ++w->LineNo;
    } else {
      // The row cannot drop below 1 here: TopLine still had a next line, so it stood above the
      // last line, where the cursor is.
      --w->CursorRow;  // the last line moves up in the window
    }
  }
}

void LineStart() { CurrentWindow->CursorCol = 1; }

void LineEnd() {
  WindowRec* w = CurrentWindow;
  const LineRec* line = w->CurLine;
  int32_t p = line->Size;
  while (line->Text[p] == ' ' && p > 1) --p;
  // The second test tells a blank line from one with text in column 1 only: p is 1 for both, but
  // the cursor stays in column 1 for the first and goes to 2 for the second.
  if (p < line->Size && line->Text[p] != ' ') ++p;
  w->CursorCol = p;
}

void LineStartOrEnd() {
  if (CurrentWindow->CursorCol == 1) {
    LineEnd();
  } else {
    LineStart();
  }
}

void TextTop() {
  WindowRec* w = CurrentWindow;
  LineRec* first = FirstLineOf(w);
  w->TopLine = first;
  w->CurLine = first;
  w->LineNo = 1;
  w->LineNoKept = true;
  w->CursorRow = 1;
  w->CursorCol = 1;
  w->FirstCol = 1;
}

void TextBottom() {
  WindowRec* w = CurrentWindow;
  LineRec* last = LastLineOf(w);
  w->CurLine = last;
  // Without the kept count the number is left to the idle recount.
  if (w->EndsKept) {
    w->LineNo = w->LineCount;
  } else {
    w->LineNoKept = false;
  }
  w->CursorCol = 1;
  w->FirstCol = 1;
  // This and LineEnd both work from CurLine, so the last line must already be set.
  CursorLineToBottom();
  LineEnd();
}
