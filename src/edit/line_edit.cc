// Deleting, splitting and indenting lines: ^Y, ^Q Y, ^N, Return, Tab and ^P.
#include "edit/line_edit.h"

#include <cstring>

#include "edit/cursor.h"
#include "edit/enter_char.h"
#include "edit/second_key.h"
#include "text/line.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

// The line commands change the text at the cursor of CurrentWindow and then put its cursor fields
// right. A new line is allocated before the text is changed, LinkAfter puts it below the cursor
// line, and ReturnKey then follows it with CursorToNextLine. Commands that add or remove lines
// finish with RecountCursorRows. InitLineEditing must run before TabKey, which divides by TabSize.
int32_t TabSize;

namespace {

constexpr int32_t kReturnLineSize = 16;
constexpr uint8_t kBlank = ' ';

int32_t TextRows(const WindowRec* w) { return w->BottomRow - w->TopRow; }

// Links `added` into the text right after `line`.
void LinkAfter(LineRec* line, LineRec* added) {
  NoteLineAdded(line, added);
  // The old successor is reached through line->Next, so that link is overwritten last.
  added->Prev = line;
  added->Next = line->Next;
  if (line->Next != nullptr) line->Next->Prev = added;
  line->Next = added;
}

// Moves the cursor down onto the line after it (which exists), as Return does.
void CursorToNextLine(WindowRec* w) {
  LineRec* left = w->CurLine;
  LineNoDown();
  w->CurLine = left->Next;
  if (w->CursorRow == TextRows(w)) {
    w->TopLine = w->TopLine->Next;
  } else {
    ++w->CursorRow;
  }
  w->FirstCol = 1;
  // The line left behind now ends in a Return, not a word wrap, so it loses the flag.
  left->Flags &= static_cast<uint16_t>(~kSoftBreak);
}

// First position holding a non-blank character, or 0 when the line is blank.
int32_t FirstNonBlank(const LineRec* line) {
  for (int32_t i = 1; i <= line->Size; ++i) {
    if (line->Text[i] != kBlank) return i;
  }
  return 0;
}

}  // namespace

void AutoIndentLine() {
  WindowRec* w = CurrentWindow;
  LineRec* k = w->CurLine;
  LineRec* p = k->Prev;
  int32_t i = FirstNonBlank(p);
  if (i == 0) i = w->LeftMargin;
  w->CursorCol = i;
  int32_t s = k->Size;
  int32_t j = FirstNonBlank(k);
  // Indented, the content may not end beyond what reading the line back takes.
  const bool tooLong = j != 0 && i > j && LastNonBlank(k) + i - j > kMaxLineChars;
  if (tooLong || !GrowLine(k, i - 1 + s)) {
    ReportError(kMsgNoMemory);
    RecountCursorRows();
    return;
  }
  if (j == 0) j = 1;
  if (i <= 1) return;
  int32_t count = s - j + 1;
  std::memmove(k->Text + i, k->Text + j, static_cast<size_t>(count));
  std::memset(k->Text + 1, kBlank, static_cast<size_t>(i - 1));
  int32_t after = i + count;
  if (after <= k->Size) std::memset(k->Text + after, kBlank, static_cast<size_t>(k->Size - after + 1));
}

void InitLineEditing() { TabSize = kStartTabSize; }

void DeleteLine() {
  WindowRec* w = CurrentWindow;
  UndoScope step;
  UndoNoteLines(w->CurLine, w->CurLine);
  TextChanged = true;
  LineRec* line = w->CurLine;
  if (line->Prev == nullptr && line->Next == nullptr) {
    line->Flags &= kUndoMarkBits;  // the line's flags go, an undo mark stays
    std::memset(line->Text + 1, ' ', static_cast<size_t>(line->Size));
  } else if (line->Prev == nullptr) {
    w->TopLine = line->Next;
    w->CurLine = line->Next;
    line->Next->Prev = nullptr;
    UnlinkLineRefs(line);
    FreeLine(line);
  } else if (line->Next == nullptr) {
    w->CurLine = line->Prev;
    --w->LineNo;
    line->Prev->Next = nullptr;
    UnlinkLineRefs(line);
    FreeLine(line);
  } else {
    LineRec* next = line->Next;
    if (w->TopLine == line) w->TopLine = next;
    line->Prev->Next = next;
    next->Prev = line->Prev;
    // Still the cursor line here: UnlinkLineRefs moves the cursor onto the next line. Moved
    // there beforehand, the line would look to lie just above the cursor and the cursor would
    // be moved on once more.
    UnlinkLineRefs(line);
    w->CurLine = next;
    FreeLine(line);
  }
  w->CursorCol = 1;
  RecountCursorRows();
}

void DeleteToLineEnd() {
  WindowRec* w = CurrentWindow;
  UndoScope step;
  UndoNoteLines(w->CurLine, w->CurLine);
  TextChanged = true;
  LineRec* line = w->CurLine;
  if (w->CursorCol > line->Size) return;
  std::memset(line->Text + w->CursorCol, ' ', static_cast<size_t>(line->Size - w->CursorCol + 1));
}

void OpenLine() {
  WindowRec* w = CurrentWindow;
  UndoScope step;
  UndoNoteLines(w->CurLine, w->CurLine);
  TextChanged = true;
  LineRec* line = w->CurLine;
  const int32_t last = LastNonBlank(line);
  const int32_t n = last - w->CursorCol + 1 > 0 ? last - w->CursorCol + 1 : 0;
  LineRec* added = NewLine(n > 0 ? n : 1);
  if (added == nullptr) {
    ReportError(kMsgNoMemory);
    return;
  }
  LinkAfter(line, added);
  line->Flags &= static_cast<uint16_t>(~kSoftBreak);
  added->Flags = 0;
  if (n > 0) {
    std::memcpy(added->Text + 1, line->Text + w->CursorCol, static_cast<size_t>(n));
    std::memset(line->Text + w->CursorCol, ' ', static_cast<size_t>(n));
  }
  RecountCursorRows();
}

void ReturnKey() {
  WindowRec* w = CurrentWindow;
  UndoScope step;
  UndoNoteLines(w->CurLine, w->CurLine);
  TextChanged = true;
  LineRec* added = NewLine(kReturnLineSize);
  if (added == nullptr) {
    ReportError(kMsgNoMemory);
    return;
  }
  LineRec* split = w->CurLine;
  if (w->Overwrite) {
    if (split->Next == nullptr) {
      LinkAfter(split, added);
    } else {
      FreeLine(added);
    }
    CursorToNextLine(w);
    int32_t c = 1;
    if (w->AutoIndent) {
      while (c < split->Size && split->Text[c] == ' ') ++c;
      if (c >= split->Size) c = 1;
    }
    w->CursorCol = c;
    RecountCursorRows();
    return;
  }
  const int32_t last = LastNonBlank(split) < 1 ? 1 : LastNonBlank(split);
  int32_t j = w->CursorCol;
  while (j < split->Size && split->Text[j] == ' ') ++j;
  const int32_t n = last - j + 1 > 1 ? last - j + 1 : 1;
  // The part carried to the left margin may not make a line longer than is read back.
  if (w->LeftMargin - 1 + n > kMaxLineChars) {
    FreeLine(added);
    ReportError(kMsgNoMemory);
    return;
  }
  LinkAfter(split, added);
  CursorToNextLine(w);
  if (!GrowLine(added, n + w->LeftMargin)) {
    ReportError(kMsgNoMemory);
    RecountCursorRows();
    return;
  }
  if (last >= w->CursorCol && last >= j) {
    std::memcpy(added->Text + w->LeftMargin, split->Text + j, static_cast<size_t>(last - j + 1));
    std::memset(split->Text + j, ' ', static_cast<size_t>(last - j + 1));
  }
  if (w->AutoIndent) {
    AutoIndentLine();
  } else {
    w->CursorCol = w->LeftMargin;
  }
  RecountCursorRows();
}

void TabKey() {
  WindowRec* w = CurrentWindow;
  UndoScope step;
  UndoNoteLines(w->CurLine, w->CurLine);
  TextChanged = true;
  LineRec* line = w->CurLine;
  const int32_t col = w->CursorCol;
  int32_t next = ((col - 1) / TabSize + 1) * TabSize + 1;
  if (next > MaxCursorCol) next = MaxCursorCol;  // the cursor's last column is the last stop
  if (w->Overwrite || col > line->Size) {
    w->CursorCol = next;
    return;
  }
  const int32_t last = LastNonBlank(line) < 1 ? 1 : LastNonBlank(line);
  if (col <= last && next > col) {
    if (last + next - col > kMaxLineChars || !GrowLine(line, last + next - col)) {
      ReportError(kMsgNoMemory);
      return;
    }
    std::memmove(line->Text + next, line->Text + col, static_cast<size_t>(last - col + 1));
    std::memset(line->Text + col, ' ', static_cast<size_t>(next - col));
  }
  w->CursorCol = next;
}

void InsertLiteral() {
  const uint8_t code = ReadSecondKey();
  // EnterChar sets TextChanged itself, so without a second key the text is not marked as changed.
  if (code != kNoSecondKey) EnterChar(code);
}
