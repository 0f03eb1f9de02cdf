// Paragraph reformat: the line steps and the loop that runs them from the cursor line down to the
// end of the paragraph (a blank line or the end of the text). Words are separated by blanks only.
//
// The reformat works in place. Each pass of the loop normalises and indents L and N, then either
// breaks L after the last word that fits, pulls one word up from N, or moves on; so every line is
// touched a bounded number of times for each word moved.
//
// The SoftBreak flag of a line the reformat leaves behind tells whether the paragraph goes on in
// the next line, so a reformatted paragraph is saved, and read back, as one paragraph.
#include "edit/reformat.h"

#include <cstring>

#include "edit/cursor.h"
#include "keys/keyboard.h"
#include "screen/window_draw.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "undo/undo.h"

namespace {

constexpr uint8_t kBlank = ' ';

// The character at position i; positions beyond the buffer hold blanks.
uint8_t CharAt(const LineRec* line, int32_t i) {
  return i >= 1 && i <= line->Size ? line->Text[i] : kBlank;
}

// The last non-blank position of a line, but not below `floor`.
int32_t LastNonBlankFrom(const LineRec* line, int32_t floor) {
  int32_t i = line->Size;
  while (i > floor && line->Text[i] == kBlank) --i;
  return i;
}

void SetSoftBreak(LineRec* line, bool on) {
  if (on) {
    line->Flags |= kSoftBreak;
  } else {
    line->Flags &= static_cast<uint16_t>(~kSoftBreak);
  }
}

// L is done: the next line becomes L (and N moves on when that was N). L ended by the reformat
// has its paragraph going on when the line it passes to holds text.
void PassLine(ReflowLines& lines) {
  LineRec* next = lines.L->Next;
  SetSoftBreak(lines.L, next != nullptr && !IsBlankLine(next));
  lines.L = next;
  if (lines.L != nullptr && lines.L == lines.N) lines.N = lines.N->Next;
}

// NormaliseLine and IndentToMargin on one line; false when the reformat stops.
bool PrepareLine(LineRec* line) {
  NormaliseLine(line);
  return IndentToMargin(line);
}

// Takes N, emptied, out of the text; L takes over how N ended.
void RemoveEmptiedLine(ReflowLines& lines) {
  LineRec* n = lines.N;
  LineRec* after = n->Next;
  SetSoftBreak(lines.L, (n->Flags & kSoftBreak) != 0 && after != nullptr);
  lines.L->Next = after;
  if (after != nullptr) after->Prev = lines.L;
  UnlinkLineRefs(n);
  FreeLine(n);
  lines.N = after;
}

}  // namespace

void NormaliseLine(LineRec* line) {
  const int32_t last = LastNonBlankFrom(line, 1);
  if (last == 1) return;
  int32_t i = 1;
  while (line->Text[i] == kBlank) ++i;
  // One pass copies the content to column 1, dropping every blank that follows a blank.
  uint8_t* text = line->Text;
  int32_t out = 0;
  for (int32_t from = i; from <= last; ++from) {
    const uint8_t ch = text[from];
    if (ch == kBlank && text[out] == kBlank) continue;
    text[++out] = ch;
  }
  std::memset(text + out + 1, kBlank, static_cast<size_t>(last - out));
}

bool IndentToMargin(LineRec* line) {
  const int32_t left = CurrentWindow->LeftMargin;
  int32_t i = 1;
  while (i < left && CharAt(line, i) == kBlank) ++i;
  if (CharAt(line, i) == kBlank) return true;  // a blank line: nothing to move, nothing to grow
  if (i == left) return true;
  // Room for the content moved: it ends at last + left - i. (Growing by the whole capacity
  // instead would make every pass over a line enlarge it.)
  const int32_t last = LastNonBlank(line);
  if (!GrowLine(line, last + left - i)) {
    ReportError(kMsgNoMemory);
    return false;
  }
  std::memmove(line->Text + left, line->Text + i, static_cast<size_t>(last - i + 1));
  std::memset(line->Text + 1, kBlank, static_cast<size_t>(left - 1));
  return true;
}

bool BreakLongLine(ReflowLines& lines, int32_t e) {
  const WindowRec* w = CurrentWindow;
  LineRec* l = lines.L;
  // k becomes the first character of the first word that does not end by the right margin. A
  // word that ends exactly at the margin stays on L.
  int32_t k = w->RightMargin + 1;
  if (CharAt(l, k) == kBlank) {
    while (CharAt(l, k) == kBlank && k < l->Size) ++k;
  } else {
    while (CharAt(l, k) != kBlank && k > w->LeftMargin) --k;
    if (k == w->LeftMargin && CharAt(l, k) != kBlank) {
      ReportError(kMsgWordTooLong);
      return false;
    }
    ++k;
  }
  LineRec* added = NewLine(w->LeftMargin + e - k + 1);
  if (added == nullptr) {
    ReportError(kMsgNoMemory);
    return false;
  }
  added->Flags = l->Flags & kSoftBreak;
  NoteLineAdded(l, added);
  added->Prev = l;
  added->Next = l->Next;
  if (l->Next != nullptr) l->Next->Prev = added;
  l->Next = added;
  std::memcpy(added->Text + w->LeftMargin, l->Text + k, static_cast<size_t>(e - k + 1));
  std::memset(l->Text + k, kBlank, static_cast<size_t>(e - k + 1));
  SetSoftBreak(l, true);
  lines.L = added;
  return true;
}

bool PullNextWord(ReflowLines& lines, int32_t e) {
  const WindowRec* w = CurrentWindow;
  LineRec* l = lines.L;
  LineRec* n = lines.N;
  if (n == nullptr || IsBlankLine(n)) {
    SetSoftBreak(l, false);  // the paragraph ends with L
    return false;
  }
  // One blank goes between the words; N's first word begins at the left margin.
  const int32_t left = w->LeftMargin;
  const int32_t limit = left + w->RightMargin - e - 1;
  int32_t k = left;
  while (k < limit && CharAt(n, k) != kBlank) ++k;
  if (CharAt(n, k) != kBlank) {
    PassLine(lines);  // N's first word does not fit on L
    return true;
  }
  if (!GrowLine(l, e + k - left + 1)) {
    ReportError(kMsgNoMemory);
    return false;
  }
  std::memcpy(l->Text + e + 2, n->Text + left, static_cast<size_t>(k - left));
  std::memset(n->Text + left, kBlank, static_cast<size_t>(k - left));
  if (!IsBlankLine(n)) return true;  // the next pass brings N's next word to the margin
  const bool last = n->Next == nullptr;
  RemoveEmptiedLine(lines);
  return !last;
}

void ReformatParagraph() {
  RefreshWindows();
  WindowRec* w = CurrentWindow;
  if (IsBlankLine(w->CurLine)) {
    LineDown();
    w->CursorCol = 1;
    CursorDirty = true;
    return;
  }
  TextChanged = true;
  // The lines above the one the reformat starts on stay, and so does that line.
  const LineRec* const start = w->CurLine;
  const int32_t startNo = w->LineNo;
  // The reformat stays within the paragraph: the lines down to the next blank line.
  LineRec* last = w->CurLine;
  while (last->Next != nullptr && !IsBlankLine(last->Next)) last = last->Next;
  UndoScope step;
  UndoNoteLines(w->CurLine, last);
  ReflowLines lines{w->CurLine, w->CurLine->Next};
  // A paragraph of thousands of lines shows how far it has come in the status box: the lines
  // up to its end are counted once it runs long.
  BeginProgress(0, 0, true);
  int64_t done = 0, total = -1;
  const LineRec* counted = nullptr;  // the line last counted as done
  for (;;) {
    if (lines.L != counted) {
      counted = lines.L;
      ++done;
    }
    if (total < 0 && ProgressDue()) {
      total = done;
      for (const LineRec* q = lines.L; q != nullptr && !IsBlankLine(q); q = q->Next) ++total;
    }
    StepProgress(done, total);  // the keyboard looks go on before the count
    w->CurLine = lines.L;
    bool goOn = PrepareLine(lines.L) && (lines.N == nullptr || PrepareLine(lines.N));
    if (goOn) {
      const int32_t e = LastNonBlankFrom(lines.L, w->LeftMargin);
      if (e > w->RightMargin) {
        goOn = BreakLongLine(lines, e);
      } else if (e < w->RightMargin) {
        goOn = PullNextWord(lines, e);
      } else {
        PassLine(lines);
      }
    }
    if (!goOn || lines.L == nullptr || IsBlankLine(lines.L)) break;
    if (Keyboard.AbortFlag) {  // Ctrl-U stops the reformat after this step, with more to do
      ReportAbort();
      break;
    }
  }
  EndProgress();
  // Indented to the margin, a line may pass the limit of what reading it back takes until it is
  // broken. One left unbroken (its word too long, memory short, Ctrl-U) goes back to column 1.
  for (LineRec* line : {lines.L, lines.N}) {
    if (line != nullptr && LastNonBlank(line) > kMaxLineChars) NormaliseLine(line);
  }
  if (w->CurLine->Next != nullptr) {
    w->CurLine = w->CurLine->Next;
    w->CursorCol = 1;
  } else {
    // The cursor goes behind the text's last character, so there must be a position there.
    GrowLine(w->CurLine, LastNonBlank(w->CurLine) + 1);
    LineEnd();
  }
  CountLineNoFrom(w, start, startNo);
  CursorDirty = true;
  RecountCursorRows();
}
