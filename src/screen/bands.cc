// Laying out the bands of the editing area and drawing their header lines.
#include "screen/bands.h"

#include <cstring>

#include "screen/cells.h"
#include "screen/edit_area.h"
#include "screen/keyboard_chart.h"
#include "screen/output.h"
#include "screen/window_draw.h"

BandsRec Bands;
std::string (*BandTitle)(const WindowRec* w) = nullptr;
const uint8_t* (*BandCodeMap)(const WindowRec* w) = nullptr;

namespace {

constexpr uint8_t kHeaderLine = 205;  // the double line the header text stands on
constexpr int32_t kHeaderIndent = 2;   // columns of the line before the text

// Gives w the rows top..bottom. When its text rows become fewer than the cursor's row, the
// window scrolls (with `scroll`) or the cursor moves up with the rows, as the keyboard chart
// has it.
void FitRows(WindowRec* w, int32_t top, int32_t bottom, bool scroll) {
  w->TopRow = top;
  w->BottomRow = bottom;
  while (w->BottomRow - w->TopRow < w->CursorRow && w->CursorRow > 1) {
    --w->CursorRow;
    if (scroll && w->TopLine->Next != nullptr) {
      w->TopLine = w->TopLine->Next;
    } else if (w->CurLine->Prev != nullptr) {
      w->CurLine = w->CurLine->Prev;
      --w->LineNo;  // still right when it was kept
    }
  }
}

}  // namespace

void InitBands() { Bands = BandsRec{}; }

bool InBand(const WindowRec* w) {
  return w != nullptr && (w == Bands.Upper || (Bands.Two && w == Bands.Lower));
}

void LayOutBands() {
  if (WindowRing == nullptr) return;
  if (!InBand(CurrentWindow) && CurrentWindow != WindowRing) Bands.Upper = CurrentWindow;
  if (Bands.Two && (Bands.Lower == nullptr || Bands.Lower == Bands.Upper)) Bands.Two = false;
  const int32_t bottom = EditAreaBottom();
  // Two bands split the area as if the chart were not there: the chart shrinks the lower one.
  const int32_t middle = kEditAreaTop + (EditArea.ScreenRows - kEditAreaTop) / 2;
  const bool two = Bands.Two && bottom - middle >= 2;
  // The window the chart takes rows from moves its cursor up with them; every other scrolls.
  WindowRec* chartWindow = KeyboardChart.KeyboardDisplayOn ? (two ? Bands.Lower : Bands.Upper) : nullptr;
  for (WindowRec* w = WindowRing->Next; w != WindowRing && w != nullptr; w = w->Next) {
    if (two && w == Bands.Upper) {
      FitRows(w, kEditAreaTop + 1, middle, true);
    } else if (two && w == Bands.Lower) {
      FitRows(w, middle + 1, bottom, w != chartWindow);
    } else {
      FitRows(w, kEditAreaTop, bottom, w != chartWindow);
    }
    w->Shown = w == Bands.Upper || (two && w == Bands.Lower);
  }
  RecountCursorRows();
  CursorDirty = true;
}

void ShowInBand(WindowRec* w) {
  if (w == nullptr || InBand(w)) return;
  if (Bands.Two && CurrentWindow == Bands.Lower) {
    Bands.Lower = w;
  } else {
    Bands.Upper = w;
  }
}

void ShowTwoBands(WindowRec* w, WindowRec* v) {
  Bands.Two = true;
  Bands.Upper = w;
  Bands.Lower = v;
  LayOutBands();
  DrawBandHeaders();
}

void ShowOneBand() {
  Bands.Two = false;
  Bands.Upper = CurrentWindow;
  Bands.Lower = nullptr;
  LayOutBands();
}

void DrawBandHeaders() {
  if (!Bands.Two || BandTitle == nullptr) return;
  for (WindowRec* w : {Bands.Upper, Bands.Lower}) {
    if (w == nullptr || !w->Shown) continue;
    uint8_t text[ScreenCols + 1];
    uint8_t attrs[ScreenCols + 1];
    std::memset(text + 1, kHeaderLine, ScreenCols);
    std::memset(attrs + 1, CellWriter.MenuFrameAttr, ScreenCols);
    std::string title = " " + BandTitle(w) + " ";
    if (title.size() > static_cast<size_t>(ScreenCols - kHeaderIndent * 2)) {
      title.resize(ScreenCols - kHeaderIndent * 2);
    }
    const uint8_t attr = w == CurrentWindow ? CellWriter.HighlightAttr : CellWriter.DialogAttr;
    for (size_t i = 0; i < title.size(); ++i) {
      text[kHeaderIndent + 1 + i] = static_cast<uint8_t>(title[i]);
      attrs[kHeaderIndent + 1 + i] = attr;
    }
    if (PutRowCells(text, attrs, w->TopRow)) FlushRow(w->TopRow);
  }
}
