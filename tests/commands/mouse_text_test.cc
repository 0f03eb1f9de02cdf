// The mouse in the whole program on the headless machine: clicks put the cursor on the cell,
// the wheel scrolls, a drag marks whole lines, and clicks nobody asked for do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block/block.h"
#include "commands/mouse_text.h"
#include "edit/fixture.h"
#include "files/open_texts.h"
#include "screen/bands.h"

namespace edit_test {
namespace {

constexpr int kTextTop = 5;  // screen row of the first text row

class MouseText : public EditorTest {
 protected:
  // Lines "line 1" ... "line n".
  void NumberedLines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
    TypeText(lines);
  }
  void Click(int col, int row) {
    pc.Click(col, row);
    pc.Settle();
  }
  std::string TopText() const { return pc.RowText(kTextTop).substr(0, 10); }
  std::string Screen() const {
    std::string s;
    for (int row = 1; row <= 25; ++row) s += pc.RowText(row) + "\n";
    return s;
  }
};

TEST_F(MouseText, AClickPutsTheCursorOnTheCell) {
  NumberedLines(10);
  const struct {
    int Col, Row;
    int WantLine, WantCol;
  } cases[] = {
      {5, 5, 1, 5},
      {3, 7, 3, 3},
      {40, 8, 4, 40},   // past the line's end, as the cursor keys allow
      {80, 14, 10, 80},  // the last column of the last line
      {3, 25, 10, 3},   // below the text's last line: the last line
      {1, 5, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Col) + "," + std::to_string(c.Row));
    Click(c.Col, c.Row);
    EXPECT_EQ(LineNo(), c.WantLine);
    EXPECT_EQ(Col(), c.WantCol);
    EXPECT_EQ(Content(CurrentWindow->CurLine), "line " + std::to_string(c.WantLine));
    EXPECT_EQ(pc.CursorCol(), c.WantCol - 1);
    EXPECT_EQ(pc.CursorRow(), kTextTop + c.WantLine - 2);
  }
  EXPECT_EQ(TopText(), "line 1    ");  // nothing scrolled
}

TEST_F(MouseText, AClickOutsideTheTextDoesNothing) {
  NumberedLines(3);
  MoveTo(2, 4);
  const int cells[][2] = {{10, 1}, {60, 2}, {70, 4}, {52, 3}, {1, 4}, {1, 2}};
  for (const auto& c : cells) {
    Click(c[0], c[1]);
    EXPECT_EQ(LineNo(), 2) << c[0] << "," << c[1];
    EXPECT_EQ(Col(), 4) << c[0] << "," << c[1];
  }
  EXPECT_EQ(pc.RowText(3).find("ESC to exit menu"), std::string::npos);
}

TEST_F(MouseText, AClickOnAHorizontallyScrolledLine) {
  if (CurrentWindow->WordWrap) Keys("^Ow");
  TypeText({std::string(150, 'a') + "END", "short"});
  Keys("^Qd");  // the end of the long line: the window scrolls right
  const int firstCol = CurrentWindow->FirstCol;
  ASSERT_GT(firstCol, 1);
  Click(10, 5);
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(Col(), firstCol + 9);
  Click(20, 6);  // the short line, shown from the same column: past its end
  EXPECT_EQ(LineNo(), 2);
  EXPECT_EQ(Col(), firstCol + 19);
  EXPECT_EQ(CurrentWindow->FirstCol, firstCol);
  EXPECT_EQ(pc.CursorCol(), 19);
}

TEST_F(MouseText, TheWheelScrollsThreeLinesANotchAsCtrlZAndCtrlW) {
  NumberedLines(100);
  pc.Wheel(1, 10, 10);
  pc.Settle();
  EXPECT_EQ(TopText(), "line 4    ");
  EXPECT_EQ(LineNo(), 4);  // the cursor on the top row goes with the text, as ^Z keeps it
  pc.Wheel(2, 10, 10);
  pc.Settle();
  EXPECT_EQ(TopText(), "line 10   ");
  EXPECT_EQ(LineNo(), 10);
  Click(1, 15);  // line 20 on row 15
  EXPECT_EQ(LineNo(), 20);
  pc.Wheel(-1, 10, 10);
  pc.Settle();
  EXPECT_EQ(TopText(), "line 7    ");
  EXPECT_EQ(LineNo(), 20);  // still in the window: it stays on its line
  // The same as three ^W.
  Keys("^W^W^W");
  EXPECT_EQ(TopText(), "line 4    ");
  pc.Wheel(-5, 10, 10);  // at the top of the text the wheel stops there
  pc.Settle();
  EXPECT_EQ(TopText(), "line 1    ");
}

TEST_F(MouseText, ADragMarksTheWholeLinesAsTheBlock) {
  NumberedLines(10);
  pc.Drag(4, 7, 11);  // pressed on line 3, released on line 7
  pc.Settle();
  ASSERT_NE(Block.BlockBegin, nullptr);
  ASSERT_NE(Block.BlockEnd, nullptr);
  EXPECT_EQ(Content(Block.BlockBegin), "line 3");
  EXPECT_EQ(Content(Block.BlockEnd), "line 7");
  EXPECT_FALSE(Block.BlockHidden);
  EXPECT_EQ(LineNo(), 7);
  for (int row = 5; row <= 14; ++row) {
    const bool in = row >= 7 && row <= 11;
    EXPECT_EQ(pc.Attr(1, row), in ? 0x70 : 0x07) << "row " << row;
  }
  // Upwards: the block is the same lines, from the upper one.
  pc.Drag(2, 12, 6);
  pc.Settle();
  EXPECT_EQ(Content(Block.BlockBegin), "line 2");
  EXPECT_EQ(Content(Block.BlockEnd), "line 8");
  EXPECT_EQ(LineNo(), 2);
  // The block is the block: ^K C copies it below the cursor line.
  Click(1, 14);
  Keys("^Kc");
  EXPECT_EQ(TextLines().size(), 17u);
}

// The wheel turned with the button held scrolls on, and the block grows past the window.
TEST_F(MouseText, TheWheelDuringADragMarksBeyondTheWindow) {
  NumberedLines(60);
  pc.Mouse({MouseKind::Press, kMouseLeft, kMouseLeft, 0, 5, 0});  // row 6: line 2
  pc.Mouse({MouseKind::Drag, 0, kMouseLeft, 0, 20, 0});          // row 21: line 17
  pc.Mouse({MouseKind::WheelDown, 0, kMouseLeft, 0, 20, 0});     // three lines more
  pc.Mouse({MouseKind::WheelDown, 0, kMouseLeft, 0, 20, 0});
  pc.Mouse({MouseKind::Drag, 0, kMouseLeft, 0, 21, 0});
  pc.Mouse({MouseKind::Release, kMouseLeft, 0, 0, 21, 0});
  pc.Settle();
  ASSERT_NE(Block.BlockBegin, nullptr);
  EXPECT_EQ(Content(Block.BlockBegin), "line 2");
  EXPECT_EQ(Content(Block.BlockEnd), "line 24");
  EXPECT_EQ(TopText(), "line 7    ");
  // Upwards past the top, the other way round.
  Click(1, 20);  // line 22
  pc.Mouse({MouseKind::Press, kMouseLeft, kMouseLeft, 0, 8, 0});  // row 9: line 11
  pc.Mouse({MouseKind::WheelUp, 0, kMouseLeft, 0, 8, 0});
  pc.Mouse({MouseKind::Drag, 0, kMouseLeft, 0, 4, 0});  // the top row: line 4
  pc.Mouse({MouseKind::Release, kMouseLeft, 0, 0, 4, 0});
  pc.Settle();
  EXPECT_EQ(Content(Block.BlockBegin), "line 4");
  EXPECT_EQ(Content(Block.BlockEnd), "line 11");
}

TEST_F(MouseText, AClickWithoutADragKeepsTheBlock) {
  NumberedLines(10);
  MoveTo(2, 1);
  Keys("^Kb^X^X^Kk");
  Click(3, 12);
  EXPECT_EQ(Content(Block.BlockBegin), "line 2");
  EXPECT_EQ(Content(Block.BlockEnd), "line 4");
  EXPECT_EQ(LineNo(), 8);
}

TEST_F(MouseText, AKeyBetweenPressAndReleaseEndsTheDrag) {
  NumberedLines(10);
  pc.Mouse({MouseKind::Press, kMouseLeft, kMouseLeft, 0, 5, 0});  // line 2
  pc.Type("x");
  pc.Mouse({MouseKind::Drag, 0, kMouseLeft, 0, 9, 0});
  pc.Mouse({MouseKind::Release, kMouseLeft, 0, 0, 9, 0});
  pc.Settle();
  EXPECT_EQ(Block.BlockBegin, nullptr);
  EXPECT_EQ(Content(CurrentWindow->CurLine), "xline 2");
}

TEST_F(MouseText, OtherButtonsDoNothing) {
  NumberedLines(5);
  pc.Mouse({MouseKind::Press, kMouseRight, kMouseRight, 4, 6, 0});
  pc.Mouse({MouseKind::Release, kMouseRight, 0, 4, 6, 0});
  pc.Mouse({MouseKind::Press, kMouseMiddle, kMouseMiddle, 4, 6, 0});
  pc.Mouse({MouseKind::Release, kMouseMiddle, 0, 4, 6, 0});
  pc.Settle();
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(Col(), 1);
}

// Clicks typed ahead among keys act in their place among them.
TEST_F(MouseText, ClicksAmongKeysActInTheirOrder) {
  NumberedLines(5);
  pc.Type("A");
  pc.Click(3, 8);  // line 4, column 3
  pc.Type("B");
  pc.Click(1, 6);  // line 2, column 1
  pc.Type("C");
  pc.Settle();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"Aline 1", "Cline 2", "line 3", "liBne 4",
                                                   "line 5"}));
}

TEST_F(MouseText, AClickInAYesNoQuestionIsNoAnswer) {
  NumberedLines(3);
  Keys("^Kx");  // quit with a changed text: the question whether to save
  const std::string screen = Screen();
  ASSERT_NE(screen.find("(Y/N)"), std::string::npos) << screen;
  Click(10, 6);
  pc.Wheel(3, 10, 6);
  pc.Settle();
  EXPECT_FALSE(pc.Ended());
  EXPECT_EQ(Screen(), screen);
  pc.Esc();  // no quit
  pc.Settle();
  ASSERT_FALSE(pc.Ended());
  EXPECT_EQ(LineNo(), 1);  // the click was dropped, not kept for later
  EXPECT_EQ(TopText(), "line 1    ");
}

TEST_F(MouseText, AClickInAnEscBoxIsNoAnswer) {
  NumberedLines(3);
  Keys("^Qb");  // no block: a message that waits for ESC
  const std::string message = pc.RowText(1);
  ASSERT_NE(message.find("Press ESC"), std::string::npos) << message;
  Click(10, 6);
  EXPECT_EQ(pc.RowText(1), message);
  Keys("\x1b");
  EXPECT_EQ(pc.RowText(1).find("Press ESC"), std::string::npos);
  EXPECT_EQ(LineNo(), 1);
}

TEST_F(MouseText, AClickWhileAPrefixWaitsIsDropped) {
  NumberedLines(3);
  pc.Ctrl('K');
  pc.Click(4, 7);
  pc.Click(5, 8);
  pc.Type("b");  // ^K B: the block's begin on the cursor line, where it was
  pc.Settle();
  ASSERT_NE(Block.BlockBegin, nullptr);
  EXPECT_EQ(Content(Block.BlockBegin), "line 1");
  EXPECT_EQ(LineNo(), 1);
}

// Only the band of rows of a text window takes clicks (the first window lies under the bar).
TEST_F(MouseText, TheWindowOfARow) {
  EXPECT_EQ(WindowAtRow(1), nullptr);
  EXPECT_EQ(WindowAtRow(3), nullptr);
  EXPECT_EQ(WindowAtRow(4), nullptr);
  EXPECT_EQ(WindowAtRow(5), CurrentWindow);
  EXPECT_EQ(WindowAtRow(25), CurrentWindow);
  EXPECT_EQ(WindowAtRow(26), nullptr);
}

// With two bands on the screen, a click in a window's band of rows makes it current and puts
// its cursor there; the rows of the band each window has are its own.
class MouseWindows : public DirectEditTest {};

TEST_F(MouseWindows, AClickInAnotherBandMakesThatWindowCurrent) {
  SetText({"upper 1", "upper 2", "upper 3"});
  WindowRec* upper = CurrentWindow;
  WindowRec* lower = NewTextWindow("");  // a second text, made current
  ASSERT_NE(lower, nullptr);
  MakeCurrent(upper);
  ShowTwoBands(upper, lower);  // the upper band's text on rows 6-14, the lower's on 16-25
  ASSERT_EQ(lower->TopRow, 15);
  EXPECT_EQ(WindowAtRow(5), nullptr);  // the upper band's header line
  EXPECT_EQ(WindowAtRow(14), upper);
  EXPECT_EQ(WindowAtRow(15), nullptr);  // the lower band's header line shows no text
  EXPECT_EQ(WindowAtRow(16), lower);

  RunMouseEvent({MouseKind::Press, kMouseLeft, kMouseLeft, 6, 18, 0});  // column 7, row 19
  RunMouseEvent({MouseKind::Release, kMouseLeft, 0, 6, 18, 0});
  EXPECT_EQ(CurrentWindow, lower);
  EXPECT_EQ(CurrentWindow->CursorCol, 7);
  EXPECT_EQ(CurrentWindow->CursorRow, 1);  // its text has one line

  RunMouseEvent({MouseKind::Press, kMouseLeft, kMouseLeft, 2, 6, 0});  // column 3, row 7
  EXPECT_EQ(CurrentWindow, upper);
  EXPECT_EQ(Content(CurrentWindow->CurLine), "upper 2");
  // A drag into the other window's band stays in the window pressed in: down to its last line.
  RunMouseEvent({MouseKind::Drag, 0, kMouseLeft, 2, 19, 0});
  RunMouseEvent({MouseKind::Release, kMouseLeft, 0, 2, 19, 0});
  EXPECT_EQ(CurrentWindow, upper);
  EXPECT_EQ(Content(CurrentWindow->CurLine), "upper 3");
  EXPECT_EQ(CurrentWindow->CursorCol, 3);
  ASSERT_NE(Block.BlockBegin, nullptr);
  EXPECT_EQ(Content(Block.BlockBegin), "upper 2");
  EXPECT_EQ(Content(Block.BlockEnd), "upper 3");
}

}  // namespace
}  // namespace edit_test
