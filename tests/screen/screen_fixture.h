// The editing window as start-up leaves it (rows 4-25, status box drawn), on the headless
// machine, with texts made of given lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/main_loop.h"
#include "keys/keyboard.h"
#include "platform/headless/headless.h"
#include "screen/status.h"
#include "settings/options.h"
#include "support/start_settings.h"
#include "support/text_lines.h"
#include "text/line.h"
#include "text/window.h"

struct EditScreen : ::testing::Test {
  StartSettings settings{WithoutKeyboardChart()};  // the full window of 21 text rows
  Headless pc;
  WindowRec* w = nullptr;
  void SetUp() override {
    pc.Install();
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    DrawStatusBox();
    ApplySavedSettings();
    w = CurrentWindow;
  }
  // Replaces the text of the editing window; the cursor on line `cur` on text row `row`.
  std::vector<LineRec*> SetText(const std::vector<std::string>& lines, int cur = 1, int row = 1) {
    return ::SetText(w, lines, cur, row);
  }
  // Runs idle passes as the main loop does while no key waits, until one runs to its end.
  void Idle() {
    for (int i = 0; i < 10 && !IdlePass(); ++i) {
      while (!KeyQueueEmpty()) TakeCode();
    }
  }
  std::string Cols(int row, int col, int n) const { return pc.RowText(row).substr(col - 1, n); }
};
