// The editing window as start-up leaves it (rows 4-25, status box drawn), on the headless
// machine, with texts made of given lines.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/keyboard.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "screen/status.h"
#include "settings/options.h"
#include "text/line.h"
#include "text/window.h"

struct EditScreen : ::testing::Test {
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
    std::vector<LineRec*> v;
    for (const std::string& s : lines) {
      LineRec* l = NewLine(static_cast<int32_t>(s.size()) + 1);
      std::memcpy(l->Text + 1, s.data(), s.size());
      l->Prev = v.empty() ? nullptr : v.back();
      if (!v.empty()) v.back()->Next = l;
      v.push_back(l);
    }
    w->CurLine = v[static_cast<size_t>(cur - 1)];
    w->TopLine = v[static_cast<size_t>(cur - row)];
    w->CursorRow = row;
    return v;
  }
  // Runs idle passes as the main loop does while no key waits, until one runs to its end.
  void Idle() {
    for (int i = 0; i < 10 && !IdlePass(); ++i) {
      while (!KeyQueueEmpty()) TakeCode();
    }
  }
  std::string Cols(int row, int col, int n) const { return pc.RowText(row).substr(col - 1, n); }
};
