// Centring the cursor line between the margins, and toggling the case of a Latin letter.
#include "edit/centre_case.h"

#include <cstring>

#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace {

constexpr uint8_t kBlank = ' ';
constexpr int32_t kCaseDistance = 'a' - 'A';

}  // namespace

void CentreLine() {
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  UndoScope step;
  UndoNoteLines(line, line);
  TextChanged = true;
  const int32_t last = LastNonBlank(line);
  if (last == 0) return;
  int32_t first = 1;
  while (first < line->Size && line->Text[first] == kBlank) ++first;
  const int32_t len = last - first + 1;
  // With word wrap on the line is centred between the margins, else in columns 1..RightMargin.
  const int32_t width = w->WordWrap ? w->RightMargin - w->LeftMargin + 1 : w->RightMargin;
  const int32_t off = (width - len) / 2 + 1;
  int32_t start = w->WordWrap ? w->LeftMargin + off : off;
  // Content wider than the width by two or more starts in the first column of the range.
  if (off < 1) start = w->WordWrap ? w->LeftMargin : 1;
  int32_t need = off + width + 1;
  if (need < start + len - 1) need = start + len - 1;
  // The line may not grow beyond what reading it back takes.
  if (start + len - 1 > kMaxLineChars || !GrowLine(line, need)) {
    ReportError(kMsgNoMemory);
    return;
  }
  std::memmove(line->Text + start, line->Text + first, static_cast<size_t>(len));
  std::memset(line->Text + 1, kBlank, static_cast<size_t>(start - 1));
  const int32_t after = start + len;
  if (after <= line->Size) {
    std::memset(line->Text + after, kBlank, static_cast<size_t>(line->Size - after + 1));
  }
}

void ToggleCase() {
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  UndoScope step;
  UndoNoteLines(line, line);
  TextChanged = true;
  if (w->CursorCol > line->Size) return;
  uint8_t& ch = line->Text[w->CursorCol];
  if (ch >= 'A' && ch <= 'Z') {
    ch = static_cast<uint8_t>(ch + kCaseDistance);
  } else if (ch >= 'a' && ch <= 'z') {
    ch = static_cast<uint8_t>(ch - kCaseDistance);
  }
}
