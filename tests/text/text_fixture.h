// A machine with the program's globals at their start values, and texts made of given lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "support/text_lines.h"
#include "text/line.h"
#include "text/window.h"

// Takes line l out of its text the way the editing commands do.
inline void RemoveLine(LineRec* l) {
  if (l->Prev != nullptr) l->Prev->Next = l->Next;
  if (l->Next != nullptr) l->Next->Prev = l->Prev;
  UnlinkLineRefs(l);
  FreeLine(l);
}

struct ProgramState : ::testing::Test {
  Headless pc;
  void SetUp() override {
    pc.Install();
    InitGlobals();
  }
};
