// Fixtures for the block and marker tests: the editing fixtures of tests/edit, and the block's
// marks read back as line numbers of the current text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block/block.h"
#include "block/markers.h"
#include "edit/fixture.h"
#include "screen/output.h"
#include "text/line.h"
#include "text/window.h"

namespace block_test {

using edit_test::Content;
using edit_test::FirstLine;
using edit_test::ReadRow1;
using edit_test::Row1;
using edit_test::TextLines;
using Lines = std::vector<std::string>;

// The number of line in the current window's text; 0 for nullptr or a line of another text.
inline int NumberOf(const LineRec* line) {
  int n = 1;
  for (const LineRec* p = FirstLine(); p != nullptr; p = p->Next, ++n) {
    if (p == line) return n;
  }
  return 0;
}

// Every line of the text holding line, by content.
inline Lines TextOf(const LineRec* line) {
  while (line->Prev != nullptr) line = line->Prev;
  Lines lines;
  for (; line != nullptr; line = line->Next) lines.push_back(Content(line));
  return lines;
}

class BlockTest : public edit_test::DirectEditTest {
 protected:
  // The block from line b through line e of the current text, shown.
  void Mark(int b, int e) {
    Block.BlockBegin = Line(b);
    Block.BlockEnd = Line(e);
    Block.BlockHidden = false;
  }
  // A third window (rows 15-25) with a text of its own, made on the first call; the current
  // window keeps rows 4-14.
  WindowRec* OtherWindow(const Lines& lines) {
    if (CurrentWindow->Next == WindowRing) SplitWindow(11, 2);
    WindowRec* current = CurrentWindow;
    CurrentWindow = current->Next;
    SetText(lines);
    WindowRec* other = CurrentWindow;
    CurrentWindow = current;
    return other;
  }
};

// Whole-program tests: keys typed, the screen read back.
class BlockKeysTest : public edit_test::EditorTest {
 protected:
  // The attribute a text row (1-based in the window) is drawn with.
  uint8_t RowAttr(int r) const { return pc.Attr(1, CurrentWindow->TopRow + r); }
  // Text rows 1..n drawn in BlockAttr.
  std::vector<int> InverseRows(int n) const {
    std::vector<int> rows;
    for (int r = 1; r <= n; ++r) {
      if (RowAttr(r) == ScreenOutput.BlockAttr) rows.push_back(r);
    }
    return rows;
  }
  bool MessageShown() const { return pc.RowText(1).find(" - Press ESC") != std::string::npos; }
};

}  // namespace block_test
