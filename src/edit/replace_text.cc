// One editing step that replaces part of a line.
#include "edit/replace_text.h"

#include <cstring>

#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

bool ReplaceLineText(LineRec* line, int32_t col, int32_t count, const std::string& text) {
  UndoScope step;
  UndoNoteLines(line, line);
  const int32_t last = LastNonBlank(line);
  const int32_t tailFrom = col + count;  // first column that moves
  const int32_t tail = last >= tailFrom ? last - tailFrom + 1 : 0;
  const int64_t need = int64_t{col} - 1 + static_cast<int64_t>(text.size()) + tail;
  // The line may not grow beyond what reading it back takes.
  if (need > kMaxLineChars || (need > line->Size && !GrowLine(line, static_cast<int32_t>(need)))) {
    ReportError(kMsgNoMemory);
    return false;
  }
  const auto n = static_cast<int32_t>(text.size());
  if (tail > 0) {
    std::memmove(line->Text + col + n, line->Text + tailFrom, static_cast<size_t>(tail));
  }
  std::memcpy(line->Text + col, text.data(), text.size());
  const int32_t end = static_cast<int32_t>(need);
  if (end < last) std::memset(line->Text + end + 1, ' ', static_cast<size_t>(last - end));
  TextChanged = true;
  return true;
}
