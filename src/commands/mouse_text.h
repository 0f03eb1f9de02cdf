// The mouse in the text: a click puts the cursor on the cell, a drag from line to line marks
// those whole lines as the block, the wheel scrolls three lines a notch (as ^W and ^Z), a click
// on a title of the menu bar opens its drop-down.
#pragma once

#include <cstdint>

#include "platform/pc.h"  // MouseEvent
#include "text/window.h"

constexpr int32_t kWheelLines = 3;  // lines the text scrolls for one notch of the wheel

// One mouse event the main loop took from the key queue.
void RunMouseEvent(const MouseEvent& e);
// Any other command ends a drag that is under way (its lines stay marked).
void EndMouseDrag();
// The window whose text rows hold screen row `row` (1-based), nullptr where no text is shown
// (the header, the menu bar, the status box). Several windows share the screen in bands of
// rows; the band clicked in decides.
WindowRec* WindowAtRow(int32_t row);
