// Clicks, drags and the wheel over the text.
#include "commands/mouse_text.h"

#include "block/block.h"
#include "commands/dispatch.h"
#include "commands/menus.h"
#include "edit/cursor.h"
#include "text/line.h"
#include "text/line_numbers.h"
#include "text/window.h"

namespace {

constexpr uint8_t kScrollUpCode = 23;    // ^W
constexpr uint8_t kScrollDownCode = 26;  // ^Z
constexpr int32_t kFirstTextRow = 5;     // the rows above are the header and the menu bar

// A drag with the left button: where it began. The lines between its press and the pointer are
// the block; it ends with the release, or with any key or other command (the wheel scrolls on
// under it).
struct MouseDragRec {
  bool Active = false;
  WindowRec* Window = nullptr;  // the window pressed in
  int32_t PressRow = 0;         // the window row of the line pressed on (below 1 or past the
                                // window once the wheel has scrolled it out)
  LineRec* PressLine = nullptr;  // the line pressed on
};
MouseDragRec drag;

int32_t TextRowsOf(const WindowRec* w) { return w->BottomRow - w->TopRow; }

// Puts w's cursor (w is current) on screen cell (col, row), 1-based, the row kept inside the
// window's text rows and the text's lines: a click below the last line reaches the last line.
// The column may be past the line's end, as the cursor keys allow. The window does not scroll.
void PlaceCursor(WindowRec* w, int32_t col, int32_t row) {
  int32_t want = row - w->TopRow;
  if (want < 1) want = 1;
  if (want > TextRowsOf(w)) want = TextRowsOf(w);
  while (w->CursorRow < want && w->CurLine->Next != nullptr) LineDown();
  while (w->CursorRow > want) LineUp();
  int32_t c = w->FirstCol + (col < 1 ? 0 : col - 1);
  if (c > MaxCursorCol) c = MaxCursorCol;
  w->CursorCol = c;
  CursorDirty = true;
}

// The lines from the press to the cursor line, whichever comes first, as the block.
void MarkDraggedLines() {
  WindowRec* w = CurrentWindow;
  if (w->CurLine == drag.PressLine) return;
  bool down = w->CursorRow > drag.PressRow;
  ClearBlockFlags();
  Block.BlockBegin = down ? drag.PressLine : w->CurLine;
  Block.BlockEnd = down ? w->CurLine : drag.PressLine;
  Block.BlockHidden = false;
}

// False when the press opened the menu (whose commands say themselves what they kept).
bool Press(const MouseEvent& e, int32_t col, int32_t row) {
  EndMouseDrag();
  if (e.Button != kMouseLeft) return true;
  int32_t title = MenuTitleAt(col, row);
  if (title != 0) {
    RunMenu(title);
    return false;
  }
  WindowRec* w = WindowAtRow(row);
  if (w == nullptr) return true;
  if (w != CurrentWindow) MakeCurrent(w);
  PlaceCursor(CurrentWindow, col, row);
  drag.Active = true;
  drag.Window = CurrentWindow;
  drag.PressRow = CurrentWindow->CursorRow;
  drag.PressLine = CurrentWindow->CurLine;
  return true;
}

// The pointer moved with the button held, or the button came up: the cursor follows it inside
// the window pressed in, and the lines between are marked.
void Follow(int32_t col, int32_t row) {
  if (!drag.Active || drag.Window != CurrentWindow) return;
  PlaceCursor(CurrentWindow, col, row);
  MarkDraggedLines();
}

// A notch of the wheel. During a drag the text scrolls under the held button and the block
// follows the cursor, so a drag can mark more lines than the window shows.
void Wheel(bool up) {
  WindowRec* w = CurrentWindow;
  for (int32_t i = 0; i < kWheelLines; ++i) {
    const LineRec* top = w->TopLine;
    RunControlCommand(up ? kScrollUpCode : kScrollDownCode);
    if (w->TopLine != top) drag.PressRow += up ? 1 : -1;  // the pressed line moved with the text
  }
  if (drag.Active && drag.Window == w) MarkDraggedLines();
}

}  // namespace

WindowRec* WindowAtRow(int32_t row) {
  if (row < kFirstTextRow || WindowRing == nullptr) return nullptr;
  // The first window lies under the menu bar; the texts are in the bands below it.
  for (WindowRec* w = WindowRing->Next; w != WindowRing && w != nullptr; w = w->Next) {
    if (w->Shown && row > w->TopRow && row <= w->BottomRow) return w;
  }
  return nullptr;
}

void EndMouseDrag() { drag = MouseDragRec{}; }

void RunMouseEvent(const MouseEvent& e) {
  const int32_t col = e.Col + 1, row = e.Row + 1;
  switch (e.Kind) {
    case MouseKind::Press:
      if (!Press(e, col, row)) return;
      break;
    case MouseKind::Drag:
      if ((e.Buttons & kMouseLeft) != 0) Follow(col, row);
      break;
    case MouseKind::Release:
      if (e.Button == kMouseLeft) {
        Follow(col, row);
        EndMouseDrag();
      }
      break;
    case MouseKind::WheelUp:
    case MouseKind::WheelDown:
      Wheel(e.Kind == MouseKind::WheelUp);
      break;
  }
  NoteCommandKeptLineNumbers();  // the cursor moved by lines, as the cursor keys move it
}
