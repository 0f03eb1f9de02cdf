// The keyboard display: a chart of the Russian layout in the bottom six rows of the screen,
// each main key's Latin cap with the characters the layout gives in each shift state.
#pragma once

#include <cstdint>
#include <string>

#include "text/window.h"

constexpr int32_t kKeyboardChartRows = 6;  // the screen's bottom six rows while shown

extern bool KeyboardDisplayOn;       // the chart is shown
extern WindowRec* KeyboardWindow;    // the window that gave up its rows for the chart
extern int32_t KeyboardRows;         // how many rows it gave up
extern bool ShiftColumnUsed[4];      // a key drawn has a character in that shift column

void InitKeyboardChart();  // start values: hidden, no shift column used
void ToggleKeyboardDisplay();
// The chart drawn again over the screen's bottom rows (the screen's height changed), its
// window already above it.
void DrawKeyboardChart();
void ShrinkWindowForKeyboard(int32_t rows, int32_t n);
void DrawKeyboard();
void DrawKey(int32_t scan);
void DrawShiftLabels();
