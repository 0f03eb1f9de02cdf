// The one-row view of a 24-row terminal: which rows it shows, and the switch between them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal/screen_view.h"

namespace {

TerminalFrame Screen() {
  TerminalFrame f;
  for (int i = 0; i < kScreenCells; ++i) {
    f.Cells[i * 2] = static_cast<uint8_t>('a' + (i / 80) % 26);
    f.Cells[i * 2 + 1] = 0x07;
  }
  return f;
}

void Write(TerminalFrame& f, int row, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) f.Cells[(row * 80 + static_cast<int>(i)) * 2] = static_cast<uint8_t>(text[i]);
}

// One step: what changes on the screen, where the cursor is (-1: hidden), the rows shown after.
struct Step {
  const char* What;
  int Row1Text, Row25Text;  // a new text on row 1 / row 25 (0: unchanged)
  int CursorRow;            // 0-based; -1 hidden
  int WantTop;
};

TEST(TerminalView, FollowsWhatMatters) {
  const std::vector<Step> steps = {
      {"start: everything drawn, cursor on the first text row", 1, 1, 4, 0},
      {"typing on row 5", 0, 0, 4, 0},
      {"cursor down to the bottom text row", 0, 0, 24, 1},
      {"typing there (the row changes, the cursor moves)", 0, 2, 24, 1},
      {"a message on row 1 while the cursor is at the bottom", 2, 0, 24, 0},
      {"the message taken away, the cursor still there", 3, 0, 24, 0},
      {"the cursor moves along the bottom row", 0, 0, 24, 1},
      {"up to row 10", 0, 0, 9, 0},
      {"a menu opens: cursor hidden, row 25 untouched", 0, 0, -1, 0},
      {"the chart turned on from the menu: its legend on row 25", 0, 3, -1, 1},
      {"the menu closes, the cursor back where it was", 0, 0, 9, 1},
      {"the cursor moves in the text", 0, 0, 10, 0},
      {"the chart turned off and on again, the cursor still there", 0, 6, 10, 1},
      {"the cursor moves in the text again", 0, 0, 10, 0},
      {"the text scrolls under the cursor, still there", 0, 7, 10, 0},
      {"the whole screen drawn again, the cursor at the bottom", 4, 4, 24, 1},
      {"the whole screen drawn again, the cursor hidden", 5, 5, -1, 0},
  };
  ScreenView v;
  TerminalFrame f = Screen();
  int col = 0;
  for (const Step& s : steps) {
    if (s.Row1Text != 0) Write(f, 0, "row one " + std::to_string(s.Row1Text));
    if (s.Row25Text != 0) Write(f, 24, "row twenty-five " + std::to_string(s.Row25Text));
    if (std::string(s.What).find("scrolls") != std::string::npos) {
      for (int r = 4; r < 24; ++r) Write(f, r, "scrolled " + std::to_string(r));
    }
    f.CursorVisible = s.CursorRow >= 0;
    if (f.CursorVisible) {
      f.CursorRow = s.CursorRow;
      f.CursorCol = ++col % 80;
      if (std::string(s.What).find("still there") != std::string::npos ||
          std::string(s.What).find("back where") != std::string::npos) {
        f.CursorCol = --col % 80;
      }
    }
    EXPECT_EQ(ChooseViewTop(v, f), s.WantTop) << s.What;
  }
}

TEST(TerminalView, TheViewMovesRowsAndCursor) {
  TerminalFrame f = Screen();
  f.CursorVisible = true;
  f.CursorRow = 24;
  f.CursorCol = 7;
  TerminalFrame low = ViewOf(f, 1);
  EXPECT_EQ(std::memcmp(low.Cells, &f.Cells[160], kViewRows * 160), 0);
  EXPECT_TRUE(low.CursorVisible);
  EXPECT_EQ(low.CursorRow, 23);
  EXPECT_EQ(low.CursorCol, 7);
  TerminalFrame high = ViewOf(f, 0);
  EXPECT_EQ(std::memcmp(high.Cells, f.Cells, kViewRows * 160), 0);
  EXPECT_FALSE(high.CursorVisible);  // row 25 is not shown
}

// Switching the view moves the terminal's rows by one line (no clear, no redraw of every row).
TEST(TerminalView, SwitchingScrollsInsteadOfRedrawing) {
  ScreenWriter w;
  w.TerminalCols = 80;
  w.Rows = kViewRows;
  TerminalFrame f = Screen();
  f.CursorVisible = true;
  f.CursorRow = 10;
  RenderFrame(w, ViewOf(f, 0));
  std::string down = RenderFrame(w, ViewOf(f, 1));
  EXPECT_EQ(down.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(down.find("\x1b[1;24r"), std::string::npos) << down;
  EXPECT_LT(down.size(), 200u) << "one row written, not the screen";
  std::string up = RenderFrame(w, ViewOf(f, 0));
  EXPECT_NE(up.find("\x1bM"), std::string::npos);
  EXPECT_LT(up.size(), 200u);
}

}  // namespace
