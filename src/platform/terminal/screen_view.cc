// The one-row view of a 24-row terminal.
#include "platform/terminal/screen_view.h"

#include <cstring>

namespace {

// Picks which 24 of the 25 rows to show by comparing a frame's edge rows and cursor with those of
// the frame before. ChooseViewTop keeps that history in ScreenView, so frames must reach it in
// order; ViewOf keeps no state and cuts the frame at the row chosen.
constexpr int kRowBytes = kScreenCols * 2;
constexpr int kLastRow = kScreenRows - 1;

bool RowDiffers(const ScreenView& v, const TerminalFrame& f, int row) {
  return std::memcmp(&v.Last[row * kRowBytes], &f.Cells[row * kRowBytes], kRowBytes) != 0;
}

}  // namespace

int ChooseViewTop(ScreenView& v, const TerminalFrame& f) {
  bool firstChanged = !v.Seen || RowDiffers(v, f, 0);
  bool lastChanged = !v.Seen || RowDiffers(v, f, kLastRow);
  bool cursor = f.CursorVisible && f.CursorRow >= 0 && f.CursorRow <= kLastRow &&
                f.CursorCol >= 0 && f.CursorCol < kScreenCols;
  bool cursorMoved = cursor && (f.CursorRow != v.CursorRow || f.CursorCol != v.CursorCol);
  // Back from a menu or box over a window's text on row 25: nothing of its own wants row 25.
  bool backToText = cursor && !v.CursorShown && f.BottomRowText;
  int byCursor = cursor && f.CursorRow == kLastRow ? 1 : 0;
  if (firstChanged) {
    v.Top = lastChanged && cursor ? byCursor : 0;
  } else if (cursorMoved || backToText) {
    v.Top = byCursor;
  } else if (lastChanged && (!cursor || !v.CursorShown || !RowDiffers(v, f, f.CursorRow))) {
    // The cursor's row is compared last: it is a valid index only once `cursor` holds.
    v.Top = 1;
  }
  std::memcpy(v.Last, f.Cells, sizeof v.Last);
  v.Seen = true;
  v.CursorShown = cursor;
  // A hidden cursor leaves the old place stored, so reappearing there does not count as a move.
  if (cursor) {
    v.CursorRow = f.CursorRow;
    v.CursorCol = f.CursorCol;
  }
  return v.Top;
}

TerminalFrame ViewOf(const TerminalFrame& f, int top) {
  TerminalFrame view = f;
  std::memmove(view.Cells, &f.Cells[top * kRowBytes], static_cast<size_t>(kViewRows * kRowBytes));
  // With top 1, row 24 becomes 23 and row 0 becomes -1, which hides the cursor.
  view.CursorRow = f.CursorRow - top;
  if (view.CursorRow < 0 || view.CursorRow >= kViewRows) view.CursorVisible = false;
  return view;
}
