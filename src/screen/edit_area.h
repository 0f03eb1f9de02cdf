// The screen's rows as the editor lays them out.
//
// The screen is 80 columns wide and as many rows tall as the display's text mode (25, or more on
// a taller terminal, as VGA's 43- and 50-row modes gave). The top boxes (the header and message
// line, the menu bar, the status box) and the dialogs stand where they always stand, counted
// from row 1. Below the top boxes lies the edit area: the band of rows the edit windows share,
// from row kEditAreaTop + 1 down to the last row, less the rows a display of the program's own
// holds at the bottom (the keyboard chart's six while it is shown). Only the edit area and what
// is drawn from the bottom follow the screen's height; everything that needs the height asks
// here.
#pragma once

#include <cstdint>

// The rows of the screen and how the bottom of them is used.
struct EditAreaRec {
  int32_t ScreenRows = 25;  // rows of the screen: the text mode's (25 in the graphics mode)
  int32_t BottomTaken = 0;  // rows at the bottom a display of the program's own holds
};
extern EditAreaRec EditArea;

constexpr int32_t kEditAreaTop = 4;  // the row above the edit area: its top window's TopRow

void InitEditArea();        // 25 rows, nothing taken at the bottom
int32_t EditAreaBottom();   // the last row of the edit area
int32_t EditAreaHeight();   // its rows, kEditAreaTop included: what a window over it spans
int32_t ScreenCells();      // cells of the screen, 80 a row

// The screen as tall as the display offers now, when that has changed (a terminal resized):
// the text mode of that many rows (in the text modes; the graphics mode stays at 25), every
// window that reached the edit area's bottom reaching the new bottom (its cursor stays on its
// line: when the window gets too short for the cursor's row, the text moves up under it), the
// rows below the top boxes drawn afresh and the keyboard chart at the new bottom. True when the
// screen changed.
bool FitScreenToDisplay();
