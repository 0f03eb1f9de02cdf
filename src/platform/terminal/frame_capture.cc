// The virtual PC's screen as a terminal frame.
#include "platform/terminal/frame_capture.h"

#include <cstring>

#include "platform/pc_state.h"

namespace {
constexpr uint8_t kGraphicsAttr = 0x07;
constexpr uint8_t kGraphicsInvertedAttr = 0x70;
}  // namespace

void CaptureFrame(TerminalFrame& f) {
  if (PcGraphicsMode()) {
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        uint8_t ch = 0;
        bool inverted = false;
        if (!PcReadGraphicsCell(col, row, ch, inverted)) ch = ' ';
        // Each cell is a character byte, then an attribute byte, so row 1, column 0 starts at
        // kScreenCols * 2.
        int i = (row * kScreenCols + col) * 2;
        f.Cells[i] = ch;
        f.Cells[i + 1] = inverted ? kGraphicsInvertedAttr : kGraphicsAttr;
      }
    }
    f.Rows = kScreenRows;
    // CursorCol and CursorRow keep their earlier values on this path.
    f.CursorVisible = false;
    f.BottomRowText = Pc.BottomRowText;
    return;
  }
  f.BottomRowText = Pc.BottomRowText;
  // Sizes the copy and bounds the cursor below; cells past these rows keep their old contents.
  f.Rows = Pc.TextRows;
  std::memcpy(f.Cells, Pc.Screen, static_cast<size_t>(f.Rows * kScreenCols * 2));
  f.CursorCol = Pc.CursorCol;
  f.CursorRow = Pc.CursorRow;
  // With 25 rows, a cursor at row 25 is off the screen and hidden.
  f.CursorVisible = (Pc.CursorShape & kCursorHidden) == 0 && Pc.CursorCol >= 0 &&
                    Pc.CursorCol < kScreenCols && Pc.CursorRow >= 0 && Pc.CursorRow < f.Rows;
}
