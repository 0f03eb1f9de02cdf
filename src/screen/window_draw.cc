// Window drawing against ScreenShadow, and the idle-time work that keeps the view current.
// Everything here that walks far polls the keyboard and gives up as soon as a code is queued.
#include "screen/window_draw.h"

#include <cstring>

#include "block/block.h"
#include "keys/keyboard.h"
#include "screen/bands.h"
#include "screen/edit_area.h"
#include "screen/output.h"
#include "screen/spell_marks.h"
#include "screen/status.h"
#include "text/line_numbers.h"

namespace {

constexpr int32_t kRowBytes = ScreenCols * 2;
constexpr uint8_t kBlank = ' ';

// True when a code is queued after one more poll: the caller gives up at once.
bool KeyArrived() { return PollKeyboard(); }

// Composes and puts one text row of w, with the spelling marks outside the block; flushes it
// when it changed (or always, when told).
void DrawRow(const WindowRec* w, const LineRec* line, int32_t row, bool always) {
  uint8_t text[TextWidth + 1];
  uint8_t attribute = ScreenOutput.NormalAttr;
  ComposeRow(w, line, text, attribute);
  uint8_t attrs[TextWidth + 1];
  std::memset(attrs + 1, attribute, TextWidth);
  if (attribute == ScreenOutput.NormalAttr) MarkSpellCells(w, line, attrs);
  if (PutRowCells(text, attrs, row) || always) FlushRow(row);
}

// Draws the text rows of w; with `poll`, gives up as soon as a code is queued.
// True when every row was drawn.
bool DrawRows(WindowRec* w, bool poll, bool always) {
  if (!w->Shown) return true;  // a text waiting in the ring has no rows on the screen
  const LineRec* p = w->TopLine;
  for (int32_t r = w->TopRow + 1; r <= w->BottomRow; ++r) {
    if (poll && KeyArrived()) return false;
    DrawRow(w, p, r, always);
    if (p != nullptr) p = p->Next;
  }
  return true;
}

}  // namespace

bool PutRow(const uint8_t* text, int32_t row, uint8_t attribute) {
  uint8_t attrs[ScreenCols + 1];
  std::memset(attrs + 1, attribute, ScreenCols);
  return PutRowCells(text, attrs, row);
}

bool PutRowCells(const uint8_t* text, const uint8_t* attrs, int32_t row) {
  if (row < 1 || row > EditArea.ScreenRows) return false;
  bool changed = false;
  uint8_t(*cells)[2] = ScreenOutput.ScreenShadow[row - 1];
  for (int32_t i = 1; i <= ScreenCols; ++i) {
    uint8_t* cell = cells[i - 1];
    if (cell[0] != text[i] || cell[1] != attrs[i]) {
      cell[0] = text[i];
      cell[1] = attrs[i];
      changed = true;
    }
  }
  return changed;
}

void FlushRow(int32_t row) {
  if (row < 1 || row > EditArea.ScreenRows) return;
  PutCells(&ScreenOutput.ScreenShadow[row - 1][0][0], (row - 1) * kRowBytes, kRowBytes);
}

void ComposeRow(const WindowRec* w, const LineRec* line, uint8_t* text, uint8_t& attribute) {
  std::memset(text + 1, kBlank, TextWidth);
  attribute = ScreenOutput.NormalAttr;
  if (line == nullptr) return;
  int32_t k = line->Size - w->FirstCol + 1;
  if (k > TextWidth) k = TextWidth;
  if ((line->Flags & kInBlock) != 0) attribute = ScreenOutput.BlockAttr;
  if (k > 0) std::memcpy(text + 1, line->Text + w->FirstCol, static_cast<size_t>(k));
  // The other band of two shows its characters through the current text's codes.
  if (w != CurrentWindow && k > 0 && BandCodeMap != nullptr) {
    if (const uint8_t* map = BandCodeMap(w)) {
      for (int32_t i = 1; i <= k; ++i) text[i] = map[text[i]];
    }
  }
}

void DrawWindow(WindowRec* w) {
  if (DrawRows(w, true, false)) ShowStatus(w);
}

void DrawWindowFull(WindowRec* w) {
  DrawRows(w, false, true);
  ShowStatus(w);
}

void RefreshWindows() {
  WindowRec* w = CurrentWindow;
  if (w->Shown) DrawRow(w, w->CurLine, w->TopRow + w->CursorRow, false);
  if (KeyArrived()) return;
  WindowRec* v = CurrentWindow;
  do {
    DrawWindow(v);
    if (KeyArrived()) return;
    v = v->Next;
  } while (v != CurrentWindow);
  DrawBandHeaders();
}

void KeepCursorVisible() {
  WindowRec* w = CurrentWindow;
  do {
    if (w->CursorCol > TextWidth && w->FirstCol + TextWidth - 2 < w->CursorCol) {
      w->FirstCol = w->CursorCol - TextWidth + 1;
    }
    if (w->CursorCol < w->FirstCol) w->FirstCol = w->CursorCol;
    if (KeyArrived()) return;
    w = w->Next;
  } while (w != CurrentWindow);
}

void CountLineNumbers() {
  if (KeyArrived()) return;
  WindowRec* w = CurrentWindow;
  do {
    // Only a window whose number or text ends a command left unknown is walked.
    if ((!w->LineNoKept || !w->EndsKept) && !CountWindowLines(w, true)) return;
    if (KeyArrived()) return;
    w = w->Next;
  } while (w != CurrentWindow);
}

void MarkBlockLines() {
  if (Block.BlockBegin == nullptr || Block.BlockEnd == nullptr) return;
  if (KeyArrived() || Block.BlockHidden) return;
  for (LineRec* p = Block.BlockBegin; p != nullptr; p = p->Next) {
    if (KeyArrived()) return;
    p->Flags |= kInBlock;
    if (p == Block.BlockEnd) break;
  }
}
