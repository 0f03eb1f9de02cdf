// The keyboard chart. It is drawn once when turned on (and again at the new bottom when the
// screen's height changes) and stays as drawn: the window above it ends six rows higher
// meanwhile, and boxes drawn over it restore it when they are removed.
#include "screen/keyboard_chart.h"

#include <cstring>

#include "keys/key_places.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "screen/bands.h"
#include "screen/cells.h"
#include "screen/edit_area.h"
#include "screen/window_draw.h"
#include "text/line.h"
#include "ui/messages.h"

KeyboardChartRec KeyboardChart;

namespace {

constexpr int32_t kShiftStates = 4;
constexpr int32_t kKeyWidth = 6;
constexpr uint8_t kKeyCapAttr = 0x47;
constexpr int32_t kEditWindowNumber = 2;

// The indent of keyboard rows 1-4 (entry 0 unused).
constexpr int32_t kRowIndent[5] = {0, 1, 2, 3, 4};

// One shift column of the chart: its legend and its colour.
struct ShiftColumnRec {
  const char* Label;  // 13 characters, blank-padded
  uint8_t Attr;
};
constexpr ShiftColumnRec kShiftColumns[kShiftStates] = {
    {"No Shift     ", 0x12},
    {"Shift        ", 0x1A},
    {"Ctrl         ", 0x34},
    {"Shift & Ctrl ", 0x3C},
};

// The chart's rows count from the screen's bottom: the frame line first, the legend last.
int32_t FrameRow() { return EditArea.ScreenRows - kKeyboardChartRows + 1; }
int32_t LegendRow() { return EditArea.ScreenRows; }

void WriteAt(int32_t col, int32_t row, uint8_t attr, const std::string& s) {
  SetWritePos(col, row);
  CellWriter.WriteAttr = attr;
  PutString(s);
}

void BlankChartRows() {
  for (int32_t row = FrameRow(); row <= LegendRow(); ++row) {
    WriteAt(1, row, CellWriter.DialogAttr, std::string(80, ' '));
  }
}

void DrawFrameAndKeys() {
  std::string frame(80, static_cast<char>(205));
  frame.front() = static_cast<char>(201);
  frame.back() = static_cast<char>(187);
  WriteAt(1, FrameRow(), CellWriter.MenuFrameAttr, frame);
  DrawKeyboard();
}

void ShowChart() {
  KeyboardChart.KeyboardDisplayOn = true;
  VideoSetBottomRowText(false);  // the legend
  BlankChartRows();
  // The band at the bottom gives up its rows (the only band, or the lower of two).
  KeyboardChart.KeyboardWindow = Bands.Two ? Bands.Lower : Bands.Upper;
  if (KeyboardChart.KeyboardWindow == nullptr) {
    ShrinkWindowForKeyboard(kKeyboardChartRows, kEditWindowNumber);
    EditArea.BottomTaken = kKeyboardChartRows;
  } else {
    KeyboardChart.KeyboardRows = kKeyboardChartRows;
    EditArea.BottomTaken = kKeyboardChartRows;
    LayOutBands();
    DrawWindow(KeyboardChart.KeyboardWindow);
  }
  DrawFrameAndKeys();
}

void HideChart() {
  KeyboardChart.KeyboardDisplayOn = false;
  EditArea.BottomTaken = 0;
  VideoSetBottomRowText(true);
  if (KeyboardChart.KeyboardWindow == nullptr) return;
  if (Bands.Upper == nullptr) {
    KeyboardChart.KeyboardWindow->BottomRow += KeyboardChart.KeyboardRows;
  } else {
    LayOutBands();
    KeyboardChart.KeyboardWindow = Bands.Two ? Bands.Lower : Bands.Upper;
  }
  RecountCursorRows();
  ClearBlockFlags();
  DrawWindowFull(KeyboardChart.KeyboardWindow);
  KeyboardChart.KeyboardWindow = nullptr;
  KeyboardChart.KeyboardRows = 0;
}

}  // namespace

void InitKeyboardChart() { KeyboardChart = KeyboardChartRec{}; }

void DrawKeyboardChart() {
  BlankChartRows();
  DrawFrameAndKeys();
}

void ToggleKeyboardDisplay() {
  if (KeyboardChart.KeyboardDisplayOn) {
    HideChart();
  } else {
    ShowChart();
  }
}

void ShrinkWindowForKeyboard(int32_t rows, int32_t n) {
  if (rows < 3 || n < 1) return;
  WindowRec* w = WindowNumber(n);
  if (w->BottomRow - w->TopRow - rows < 1) {
    ReportError(kMsgNoRoomOnScreen);
    return;
  }
  w->BottomRow -= rows;
  while (w->BottomRow - w->TopRow < w->CursorRow) {
    --w->CursorRow;
    w->CurLine = w->CurLine->Prev;
  }
  KeyboardChart.KeyboardWindow = w;
  KeyboardChart.KeyboardRows = rows;
  DrawWindow(w);
}


void DrawKey(int32_t scan) {
  KeyPlace place = KeyPosition(scan);
  if (place.Row == 0) return;
  int32_t x = kRowIndent[place.Row] + place.Position * kKeyWidth + 2;
  int32_t y = place.Row + FrameRow();
  WriteAt(x, y, kKeyCapAttr, std::string(1, place.Cap));
  for (int32_t k = 0; k < kShiftStates; ++k) {
    uint8_t ch = Keyboard.LayoutTable[scan * kShiftStates + k];
    if (ch == ' ') continue;
    KeyboardChart.ShiftColumnUsed[k] = true;
    WriteAt(x + k + 1, y, kShiftColumns[k].Attr, std::string(1, static_cast<char>(ch)));
  }
}

void DrawKeyboard() {
  for (int32_t scan = 0; scan < kKeyPlaceScans; ++scan) DrawKey(scan);
  DrawShiftLabels();
}

void DrawShiftLabels() {
  int32_t x = 2;
  for (int32_t k = 0; k < kShiftStates; ++k) {
    if (!KeyboardChart.ShiftColumnUsed[k]) continue;
    std::string label = kShiftColumns[k].Label;
    label.erase(label.find_last_not_of(' ') + 1);
    WriteAt(x, LegendRow(), kShiftColumns[k].Attr, label);
    x += static_cast<int32_t>(label.size()) + 4;
  }
}
