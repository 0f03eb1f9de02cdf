// The status box at columns 51-80, rows 1-4: language, insert, word wrap and the position of
// the current window.
#include "screen/status.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "keys/keyboard.h"
#include "screen/adapter.h"
#include "screen/cells.h"
#include "screen/output.h"

namespace {

constexpr int32_t kBoxCol = 51, kBoxRow = 1, kBoxWidth = 30, kBoxHeight = 4;
constexpr int32_t kDividerCol = 56;
constexpr uint8_t kDividerTop = 203, kDividerSide = 186, kDividerBottom = 202;
constexpr int32_t kPositionCol = 58, kPositionRow = 2;
constexpr int32_t kLanguageCol = 65, kLanguageRow = 1;
constexpr int32_t kSwitchCol = 53, kInsertRow = 2, kWordWrapRow = 3;
constexpr size_t kColumnWidth = 5;     // "Line:    1 Col:    1 "
constexpr size_t kPositionRoom = 22;   // columns 58-79, inside the frame
constexpr uint8_t kGraphicsMode = 1;

// "Line:" and "Col:" with their numbers right-aligned in five characters each, filling the
// room inside the frame (so a shorter text leaves nothing of a longer one). A longer line
// number takes the column number's leading blanks first, so the fields stay apart up to
// eight digits; only beyond that goes the blank between them.
std::string PositionText(int32_t lineNo, int32_t col) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Line:%5d Col:", static_cast<int>(lineNo));
  std::string s = buf;
  const std::string column = std::to_string(col);
  if (s.size() + column.size() > kPositionRoom) s.erase(s.find(" Col:"), 1);
  const size_t room = s.size() < kPositionRoom ? kPositionRoom - s.size() : 0;
  const size_t width = std::max(column.size(), std::min(kColumnWidth, room));
  s += std::string(width - column.size(), ' ') + column;
  s.resize(kPositionRoom, ' ');
  return s;
}

// Writes a field unless the screen already shows it, so that a status update that changes
// nothing writes nothing.
void WriteField(int32_t col, int32_t row, uint8_t attr, const std::string& text) {
  uint8_t cells[ScreenCols * 2];
  int32_t n = static_cast<int32_t>(text.size());
  GetCells(cells, ((row - 1) * ScreenCols + (col - 1)) * 2, n * 2);
  bool same = true;
  for (int32_t i = 0; i < n && same; ++i) {
    same = cells[i * 2] == static_cast<uint8_t>(text[i]) &&
           (Display.DisplayMode == kGraphicsMode || cells[i * 2 + 1] == attr);
  }
  if (same) return;
  SetWritePos(col, row);
  CellWriter.WriteAttr = attr;
  PutString(text);
}

}  // namespace

void DrawStatusBox() {
  DrawBox(kBoxCol, kBoxRow, kBoxWidth, kBoxHeight);
  CellWriter.WriteAttr = CellWriter.BoxFrameAttr;
  for (int32_t row = kBoxRow; row < kBoxRow + kBoxHeight; ++row) {
    SetWritePos(kDividerCol, row);
    if (row == kBoxRow) {
      PutChar(kDividerTop);
    } else if (row == kBoxRow + kBoxHeight - 1) {
      PutChar(kDividerBottom);
    } else {
      PutChar(kDividerSide);
    }
  }
}

void ShowStatus(WindowRec* w) {
  // The box follows the current window; the first window (hidden) shows nothing.
  if (w != CurrentWindow || WindowPosition(w) <= 1) return;
  WriteField(kPositionCol, kPositionRow, CellWriter.PromptAttr,
             PositionText(w->LineNo, w->CursorCol));
  WriteField(kSwitchCol, kInsertRow, CellWriter.PromptAttr, w->Overwrite ? "  " : "IN");
  WriteField(kSwitchCol, kWordWrapRow, CellWriter.PromptAttr, w->WordWrap ? "WW" : "  ");
  WriteField(kLanguageCol, kLanguageRow, CellWriter.BoxFrameAttr,
             RussianMode() ? "Russian" : "English");
}
