// The one-row view of a 24-row terminal: which rows it shows, and the switch between them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal/screen_view.h"

namespace {

// Frames of 80 x 25 cells, two bytes each with the character before its attribute, are passed to
// ChooseViewTop, ViewOf and RenderFrame. This base frame gives each row its own letter, 'a' on row
// 1 to 'y' on row 25, so a view off by one row cannot pass for the right one. The first test
// alters one frame step by step against one ScreenView, so the order of its steps matters. The
// others check the cut-out rows and the bytes sent when the view switches.
TerminalFrame Screen() {
  TerminalFrame f;
  for (int i = 0; i < kScreenCells; ++i) {
    f.Cells[i * 2] = static_cast<uint8_t>('a' + (i / 80) % 26);
    f.Cells[i * 2 + 1] = 0x07;
  }
  return f;
}

// Only character bytes change, and the rest of the row stays: "text" over "[menu]" reads "textu]".
// The text must fit the row, since a longer one runs on into the next.
void Write(TerminalFrame& f, int row, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) f.Cells[(row * 80 + static_cast<int>(i)) * 2] = static_cast<uint8_t>(text[i]);
}

// One step: what changes on the screen, where the cursor is, and the rows shown after it.
struct Step {
  const char* What;
  // The number only makes the text differ from the last one, so a step that means a change needs a
  // number not just used on that row.
  int Row1Text, Row25Text;  // a new text on row 1 / row 25 (0: unchanged)
  const char* Row11Text;    // a new text on row 11 (nullptr: unchanged)
  int CursorRow;            // 0-based; -1 hidden
  bool CursorStays;         // in the column it was last seen in (else it moves on)
  // 0 shows rows 1-24 and 1 shows rows 2-25.
  int WantTop;
  bool Legend;              // row 25 holds the keyboard chart's legend, not a window's text
};

TEST(TerminalView, FollowsWhatMatters) {
  // Neighbouring steps differ in one deciding point. New text on row 25 under a visible, resting
  // cursor on row 11 leaves the view alone (5), but a switch between text and legend there moves
  // it down (4), as does a box while the cursor is hidden (12). When rows 1 and 25 both change, a
  // cursor at the bottom gives 1 (7) and a hidden one gives 0 (8).
  const std::vector<Step> steps = {
      {"start: everything drawn, cursor on the first text row", 1, 1, nullptr, 4, false, 0, false},
      {"typing on row 5", 0, 0, nullptr, 4, false, 0, false},
      {"cursor down to the bottom text row", 0, 0, nullptr, 24, false, 1, false},
      {"typing there (the row changes, the cursor moves)", 0, 2, nullptr, 24, false, 1, false},
      {"a message on row 1 while the cursor is at the bottom", 2, 0, nullptr, 24, true, 0, false},
      {"the message taken away, the cursor still there", 3, 0, nullptr, 24, true, 0, false},
      {"the cursor moves along the bottom row", 0, 0, nullptr, 24, false, 1, false},
      {"up to row 11", 0, 0, nullptr, 10, false, 0, false},
      {"a menu opens over row 11: cursor hidden, row 25 untouched", 0, 0, "[menu]", -1, true, 0, false},
      {"the chart turned on from the menu: its legend on row 25", 0, 3, nullptr, -1, true, 1, true},
      {"the menu closes, the cursor back where it was", 0, 0, "text", 10, true, 1, true},
      {"the cursor moves in the text", 0, 0, nullptr, 10, false, 0, true},
      {"the chart turned off and on, the cursor standing still", 0, 4, nullptr, 10, true, 1, true},
      {"the cursor moves in the text again", 0, 0, nullptr, 10, false, 0, true},
      {"the text scrolls under a cursor that stays", 0, 5, "scrolled", 10, true, 0, true},
      {"a menu opens over row 11 again", 0, 0, "[menu]", -1, true, 0, true},
      {"it closes with the chart turned on at the same time", 0, 6, "scrolled", 10, true, 1, true},
      {"the whole screen drawn again, the cursor at the bottom", 7, 7, nullptr, 24, false, 1, true},
      {"the whole screen drawn again, the cursor hidden", 8, 8, nullptr, -1, true, 0, true},
      {"the cursor moves in the text", 0, 0, nullptr, 10, false, 0, true},
      {"a menu opens over row 11", 0, 0, "[menu]", -1, true, 0, true},
      {"the chart turned off from the menu: text on row 25", 0, 9, nullptr, -1, true, 1, false},
      {"the menu closes, the cursor back where it was", 0, 0, "text", 10, true, 0, false},
      {"a menu opens, the chart turned on from it", 0, 10, "[menu]", -1, true, 1, true},
      {"it closes with the chart turned off at the same time", 0, 11, "text", 10, true, 0, false},
      {"a box reaching row 25 over the text, the cursor hidden", 0, 12, "[box]", -1, true, 1, false},
      {"the box taken away, the cursor back where it was", 0, 13, "text", 10, true, 0, false},
  };
  ScreenView v;
  TerminalFrame f = Screen();
  f.CursorCol = 0;
  for (const Step& s : steps) {
    if (s.Row1Text != 0) Write(f, 0, "row one " + std::to_string(s.Row1Text));
    if (s.Row25Text != 0) Write(f, 24, "row twenty-five " + std::to_string(s.Row25Text));
    if (s.Row11Text != nullptr) Write(f, 10, s.Row11Text);
    // Legend and text are written with the same wording here, so this flag alone tells them apart.
    f.BottomRowText = !s.Legend;
    f.CursorVisible = s.CursorRow >= 0;
    // A hidden cursor keeps its old row and column in the frame, which lets a later step bring it
    // back exactly where it was.
    if (f.CursorVisible) {
      f.CursorRow = s.CursorRow;
      if (!s.CursorStays) f.CursorCol = (f.CursorCol + 1) % 80;
    }
    // Called once per step, since v holds what the earlier frames left behind. A failed step does
    // not stop the later ones.
    EXPECT_EQ(ChooseViewTop(v, f), s.WantTop) << s.What;
  }
}

TEST(TerminalView, TheViewMovesRowsAndCursor) {
  TerminalFrame f = Screen();
  f.CursorVisible = true;
  f.CursorRow = 24;
  f.CursorCol = 7;
  TerminalFrame low = ViewOf(f, 1);
  // Byte 160 is 80 cells of two bytes, the start of row 2. The comparison covers attributes as
  // well as characters.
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
  // The first frame is drawn in full and its bytes are dropped. It gives the writer a known screen
  // to compare the next view with.
  RenderFrame(w, ViewOf(f, 0));
  std::string down = RenderFrame(w, ViewOf(f, 1));
  EXPECT_EQ(down.find("\x1b[2J"), std::string::npos);
  // Sets the scrolling region to all 24 rows. A full redraw would take at least 24 x 80 = 1920
  // characters, far above the limit of 200.
  EXPECT_NE(down.find("\x1b[1;24r"), std::string::npos) << down;
  EXPECT_LT(down.size(), 200u) << "one row written, not the screen";
  std::string up = RenderFrame(w, ViewOf(f, 0));
  // ESC M at the top of the region scrolls it down, which frees the top line for row 1.
  EXPECT_NE(up.find("\x1bM"), std::string::npos);
  EXPECT_LT(up.size(), 200u);
}

}  // namespace
