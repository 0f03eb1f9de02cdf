// The menu hints, the cursor shape and the graphics-mode cursor.
#include <string>

#include "platform/pc.h"
#include "screen/adapter.h"
#include "screen/output.h"
#include "text/window.h"
#include "ui/dialogs.h"

namespace {

// Writes the menu hints at one fixed place, passes the cursor shape to and from the BIOS calls,
// and draws the graphics-mode cursor.
constexpr int32_t kHintCol = 58, kHintRow = 3;

void WriteHint(const std::string& hint) {
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  SetWritePos(kHintCol, kHintRow);
  PutString(hint);
}

}  // namespace

void ShowMenuHint() { WriteHint("ESC for pulldown menu"); }

// Padded to the 21 characters of the other hint, so that either fully covers the other.
void ShowMenuExitHint() { WriteHint("  ESC to exit menu   "); }

uint16_t GetCursorShape() {
  int col = 0, row = 0;
  uint16_t shape = 0;
  BiosGetCursor(col, row, shape);
  return shape;
}

void SetCursorShape(uint16_t shape) { BiosSetCursorShape(shape); }

void PlaceGraphicsCursor() {
  if (Display.DisplayMode != 1 || WindowRing == nullptr) return;
  const WindowRec* w = WindowRing->Next;
  // Both values count from 0: column 5 with FirstCol 1 gives 4.
  ShowBlockCursor(w->CursorCol - w->FirstCol, w->TopRow + w->CursorRow - 1);
}
