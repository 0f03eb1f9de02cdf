// Pasted text into the current window, line by line.
//
// A paste with line ends first splits the cursor line at the cursor: what stood behind the
// cursor moves to a line of its own, which the last pasted line is put in front of, so that
// nothing of the text is lost whatever becomes of a pasted line. The lines in between are new.
#include "edit/paste.h"

#include <cstring>
#include <vector>

#include "edit/line_edit.h"
#include "files/text_file.h"
#include "screen/status.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace {

constexpr uint8_t kLineEnd = 13;
constexpr uint8_t kTab = 9;
constexpr uint8_t kBlank = ' ';

// One pasted line as it will stand from column `col` on: tabs become blanks to the next stop,
// other control codes are left out.
std::string Expand(const std::string& text, size_t from, size_t to, int32_t col) {
  std::string out;
  out.reserve(to - from);
  for (size_t i = from; i < to; ++i) {
    auto c = static_cast<uint8_t>(text[i]);
    if (c == kTab) {
      int32_t at = col + static_cast<int32_t>(out.size());
      int32_t next = ((at - 1) / TabSize + 1) * TabSize + 1;
      out.append(static_cast<size_t>(next - at), static_cast<char>(kBlank));
    } else if (c >= 32 && c != 127) {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Puts `part` into the line at column col, moving what stands there to the right. False when
// the line would be longer than a file's line may be, or memory is short (nothing changed).
bool InsertAt(LineRec* line, int32_t col, const std::string& part) {
  if (part.empty()) return true;
  const int32_t last = LastNonBlank(line);
  const int64_t length = int64_t{last >= col ? last : col - 1} + static_cast<int64_t>(part.size());
  if (length > kMaxReadLine) return false;
  if (!GrowLine(line, static_cast<int32_t>(length))) return false;
  const auto n = static_cast<int32_t>(part.size());
  if (last >= col) {
    std::memmove(line->Text + col + n, line->Text + col, static_cast<size_t>(last - col + 1));
  }
  std::memcpy(line->Text + col, part.data(), part.size());
  return true;
}

void LinkAfter(LineRec* line, LineRec* added) {
  added->Prev = line;
  added->Next = line->Next;
  if (line->Next != nullptr) line->Next->Prev = added;
  line->Next = added;
}

}  // namespace

void InsertPaste(const std::string& text) {
  WindowRec* w = CurrentWindow;
  if (text.empty()) return;
  UndoScope step;  // one paste, one step
  UndoNoteLines(w->CurLine, w->CurLine);
  std::vector<size_t> ends;  // where each pasted line ends
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<uint8_t>(text[i]) == kLineEnd) ends.push_back(i);
  }
  ends.push_back(text.size());

  bool refused = false;
  bool outOfMemory = false;
  LineRec* line = w->CurLine;
  const int32_t col = w->CursorCol;
  if (ends.size() == 1) {
    std::string part = Expand(text, 0, text.size(), col);
    if (InsertAt(line, col, part)) {
      w->CursorCol = col + static_cast<int32_t>(part.size());
      if (!part.empty()) TextChanged = true;
    } else {
      ShowMessage(kMsgNoMemory);
    }
    CursorDirty = true;
    return;
  }

  // The rest of the cursor line goes to a line of its own, which the last pasted line joins.
  const int32_t last = LastNonBlank(line);
  const int32_t tail = last >= col ? last - col + 1 : 0;
  LineRec* rest = NewLine(tail > 0 ? tail : 1);
  if (rest == nullptr) {
    ShowMessage(kMsgNoMemory);
    return;
  }
  if (tail > 0) {
    std::memcpy(rest->Text + 1, line->Text + col, static_cast<size_t>(tail));
    std::memset(line->Text + col, kBlank, static_cast<size_t>(tail));
  }
  LinkAfter(line, rest);
  TextChanged = true;
  rest->Flags = line->Flags & kSoftBreak;
  line->Flags &= static_cast<uint16_t>(~kSoftBreak);
  int32_t added = 1;

  if (!InsertAt(line, col, Expand(text, 0, ends[0], col))) refused = true;
  LineRec* prev = line;
  for (size_t k = 1; k + 1 < ends.size(); ++k) {
    std::string part = Expand(text, ends[k - 1] + 1, ends[k], 1);
    if (part.size() > static_cast<size_t>(kMaxReadLine)) {
      refused = true;
      part.clear();  // the line stays, empty, where the long one was
    }
    LineRec* made = NewLine(part.empty() ? 1 : static_cast<int32_t>(part.size()));
    if (made == nullptr) {
      refused = outOfMemory = true;
      break;  // memory is short: the rest of the paste cannot go in
    }
    made->Flags = 0;
    std::memcpy(made->Text + 1, part.data(), part.size());
    LinkAfter(prev, made);
    prev = made;
    ++added;
  }
  std::string end = Expand(text, ends[ends.size() - 2] + 1, text.size(), 1);
  int32_t endCol = 1;
  if (outOfMemory) {
    // nothing more goes in
  } else if (InsertAt(rest, 1, end)) {
    endCol = 1 + static_cast<int32_t>(end.size());
  } else {
    refused = true;
  }

  w->CurLine = rest;
  w->CursorCol = endCol;
  if (w->LineNo > 0) w->LineNo += added;
  RecountCursorRows();
  CursorDirty = true;
  ShowStatus(w);
  if (refused) ShowMessage(kMsgNoMemory);
}
