// The screen's height and the edit area: the one place the rows below the top boxes are counted.
#include "screen/edit_area.h"

#include "platform/pc.h"
#include "screen/adapter.h"
#include "screen/bands.h"
#include "screen/keyboard_chart.h"
#include "screen/output.h"
#include "text/window.h"

EditAreaRec EditArea;

namespace {

constexpr uint8_t kGraphicsMode = 1;  // DisplayMode of the CGA graphics path: 25 rows only

// w reaches down to `bottom`, keeping at least one text row; a cursor below its new last row
// stays on its line, the text moving up under it.
void SetWindowBottom(WindowRec* w, int32_t bottom) {
  w->BottomRow = bottom > w->TopRow ? bottom : w->TopRow + 1;
  while (w->CursorRow > w->BottomRow - w->TopRow && w->TopLine->Next != nullptr) {
    w->TopLine = w->TopLine->Next;
    --w->CursorRow;
  }
}

}  // namespace

void InitEditArea() { EditArea = EditAreaRec{}; }

int32_t EditAreaBottom() { return EditArea.ScreenRows - EditArea.BottomTaken; }

int32_t EditAreaHeight() { return EditArea.ScreenRows - kEditAreaTop + 1; }

int32_t ScreenCells() { return EditArea.ScreenRows * ScreenCols; }

bool FitScreenToDisplay() {
  if (Display.DisplayMode == kGraphicsMode) return false;
  if (BiosMostTextRows() == EditArea.ScreenRows) return false;
  const int32_t oldBottom = EditAreaBottom();
  BiosSetTextRows(BiosMostTextRows());
  if (BiosTextRows() == EditArea.ScreenRows) return false;
  EditArea.ScreenRows = BiosTextRows();
  const int32_t bottom = EditAreaBottom();
  if (WindowRing != nullptr) {
    WindowRec* w = WindowRing;
    do {
      if (w->BottomRow == oldBottom) SetWindowBottom(w, bottom);
      w = w->Next;
    } while (w != WindowRing);
    LayOutBands();  // two bands divide the new height afresh
  }
  // What the windows drew below the top boxes is drawn again: rows the chart held become text.
  ForgetShadowRows(kEditAreaTop + 1, EditArea.ScreenRows);
  if (KeyboardChart.KeyboardDisplayOn) DrawKeyboardChart();
  return true;
}
