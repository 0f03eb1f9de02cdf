// The keyboard display: a chart of the Russian layout in the bottom six rows of the screen,
// each main key's Latin cap with the characters the layout gives in each shift state.
#pragma once

#include <cstdint>
#include <string>

#include "text/window.h"

constexpr int32_t kKeyboardChartRows = 6;  // the screen's bottom six rows while shown

// The chart: whether it shows, whose rows it took, and the shift columns its keys use.
struct KeyboardChartRec {
  bool KeyboardDisplayOn = false;       // the chart is shown
  WindowRec* KeyboardWindow = nullptr;  // the window that gave up its rows for the chart
  int32_t KeyboardRows = 0;             // how many rows it gave up
  bool ShiftColumnUsed[4] = {};         // a key drawn has a character in that shift column
};

extern KeyboardChartRec KeyboardChart;

void InitKeyboardChart();  // start values, hidden: KeyboardChart = KeyboardChartRec{}
void ToggleKeyboardDisplay();
// The chart drawn again over the screen's bottom rows (the screen's height changed), its
// window already above it.
void DrawKeyboardChart();
void ShrinkWindowForKeyboard(int32_t rows, int32_t n);
void DrawKeyboard();
void DrawKey(int32_t scan);
void DrawShiftLabels();
