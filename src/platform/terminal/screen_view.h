// The 80 x 25 screen on a terminal of 24 rows: a one-row view that follows what matters.
//
// Rows 1-24 are shown normally, rows 2-25 while the cursor or something drawn needs row 25 (the
// bottom text row, a box reaching down to it, the keyboard chart's legend). Each frame decides:
// - something new on row 1 (a message, a prompt, the header) brings row 1 into view; when row
//   25 changed with it (the whole screen drawn), the cursor's row decides;
// - else a cursor that moved decides by its row: on row 25, rows 2-25, elsewhere rows 1-24; so
//   does a cursor back from a menu or box while row 25 holds a window's text (the keyboard
//   chart turned off, a box that reached down to row 25 taken away);
// - else something new on row 25 while no cursor shows, or while the cursor stays where it was
//   on a row that did not change or comes back there from a menu or box (a menu, a dialog, the
//   keyboard chart turned on; not the text scrolling under the cursor), brings row 25 into view;
// - else the view stays as it is.
// The writer moves the terminal's rows by one line when the view changes, so nothing flickers.
#pragma once

#include <cstdint>

#include "platform/terminal/screen_writer.h"

constexpr int kViewRows = kScreenRows - 1;

struct ScreenView {
  int Top = 0;                            // the first screen row shown, 0-based: 0 or 1
  bool Seen = false;                      // the edge rows below hold the last frame's
  uint8_t Last[kScreenBytes] = {};        // the cells last seen
  int CursorCol = -1, CursorRow = -1;     // where a shown cursor was last seen
  bool CursorShown = false;               // the last frame showed the cursor
};

// Decides the view for frame `f` (see above) and returns its first row.
int ChooseViewTop(ScreenView& v, const TerminalFrame& f);

// The 24 rows of `f` from row `top` on, moved to the top of the frame, with the cursor; a cursor
// outside them is not shown.
TerminalFrame ViewOf(const TerminalFrame& f, int top);
