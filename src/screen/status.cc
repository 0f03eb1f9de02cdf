// The status box at columns 51-80, rows 1-4: language, insert, word wrap and the position of
// each window but the first.
#include "screen/status.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/keyboard.h"
#include "screen/adapter.h"
#include "screen/output.h"
#include "ui/dialogs.h"

namespace {

constexpr int32_t kBoxCol = 51, kBoxRow = 1, kBoxWidth = 30, kBoxHeight = 4;
constexpr int32_t kDividerCol = 56;
constexpr uint8_t kDividerTop = 203, kDividerSide = 186, kDividerBottom = 202;
constexpr int32_t kPositionCol = 58;
constexpr int32_t kLanguageCol = 65, kLanguageRow = 1;
constexpr int32_t kSwitchCol = 53, kInsertRow = 2, kWordWrapRow = 3;
constexpr size_t kPositionWidth = 21;  // "Line:    1 Col:    1 "
constexpr size_t kPositionRoom = 22;   // columns 58-79, inside the frame
constexpr uint8_t kGraphicsMode = 1;

// "Line:" and "Col:" with their numbers right-aligned in five characters each. A number of
// more digits takes the blanks that separate the fields rather than the frame.
std::string PositionText(int32_t lineNo, int32_t col) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Line:%5d Col:%5d ", static_cast<int>(lineNo),
                static_cast<int>(col));
  std::string s = buf;
  if (s.size() > kPositionWidth) s.pop_back();  // the closing blank
  if (s.size() > kPositionWidth) s.erase(s.find(" Col:"), 1);
  if (s.size() > kPositionRoom) s.resize(kPositionRoom);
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
           (DisplayMode == kGraphicsMode || cells[i * 2 + 1] == attr);
  }
  if (same) return;
  SetWritePos(col, row);
  WriteAttr = attr;
  PutString(text);
}

}  // namespace

void DrawStatusBox() {
  DrawBox(kBoxCol, kBoxRow, kBoxWidth, kBoxHeight);
  WriteAttr = BoxFrameAttr;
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
  int32_t k = WindowPosition(w);
  if (k <= 1) return;
  WriteField(kPositionCol, k, PromptAttr, PositionText(w->LineNo, w->CursorCol));
  WriteField(kSwitchCol, kInsertRow, PromptAttr, w->Overwrite ? "  " : "IN");
  WriteField(kSwitchCol, kWordWrapRow, PromptAttr, w->WordWrap ? "WW" : "  ");
  WriteField(kLanguageCol, kLanguageRow, BoxFrameAttr, RussianMode() ? "Russian" : "English");
}
