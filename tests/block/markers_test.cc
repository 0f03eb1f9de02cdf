// Markers and the go-to commands from the keyboard: setting and going to markers, the line and
// column dialogs, and markers whose line went away.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "block/markers.h"
#include "block_fixture.h"
#include "ui/messages.h"

namespace block_test {
namespace {

// Each line's text carries its own number, so the start of a screen row tells which line is shown
// there.
Lines Numbered(int n) {
  Lines lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// The top line's number and the cursor's line, row and column.
struct View {
  // Lines and rows count from 1, and in the expected values Line equals Top + Row - 1. The
  // defaulted comparison lets one check cover all four numbers, so a jump that finds the right
  // line but leaves it on the wrong row still fails.
  int Top, Line, Row, Col;
  bool operator==(const View&) const = default;
};

// GoogleTest finds this by argument-dependent lookup; without it a failed comparison would print
// the raw bytes of the struct.
void PrintTo(const View& v, std::ostream* os) {
  *os << "top " << v.Top << " line " << v.Line << " row " << v.Row << " col " << v.Col;
}

// The dialogs drop keys typed ahead of them, as every dialog does: the tests let each dialog
// open before they type into it.
class Markers : public BlockKeysTest {
 protected:
  View Now() const {
    const WindowRec* w = CurrentWindow;
    return {NumberOf(w->TopLine), NumberOf(w->CurLine), w->CursorRow, w->CursorCol};
  }
  // Answers a message with ESC; the number it showed.
  int Answered() {
    const int n = MessageShown() ? Messages.LastMessage : 0;
    if (n != 0) Keys("\x1b");
    return n;
  }
};

TEST_F(Markers, AMarkerBringsItsLineToTheTopWithTheCursorInItsColumn) {
  TypeText(Numbered(60));
  MoveTo(10, 3);
  Keys("^K3");
  // The marker was set in column 3, but the jump must keep the column the cursor has when ^Q3 is
  // typed, so that column is read here.
  Keys("^Qc^C^X^S^S");  // elsewhere, in another column
  const int col = Col();
  Keys("^Q3");
  EXPECT_EQ(Now(), (View{10, 10, 1, col}));
  EXPECT_EQ(Row(1).substr(0, 7), "line 10");
  EXPECT_EQ(LineNo(), 10);
}

TEST_F(Markers, EachDigitKeySetsAndFindsItsOwnMarker) {
  TypeText(Numbered(30));
  for (int n = 1; n <= 9; ++n) {
    MoveTo(2 * n, 1);
    Keys("^K" + std::to_string(n));
  }
  for (int n = 9; n >= 1; --n) {
    Keys("^Q" + std::to_string(n));
    EXPECT_EQ(LineNo(), 2 * n) << "marker " << n;
    EXPECT_EQ(CurrentWindow->TopLine, CurrentWindow->CurLine);
  }
}

TEST_F(Markers, AMarkerNotSetOrWhoseLineWentGivesMessage29) {
  TypeText(Numbered(5));
  Keys("^X^K5");
  Keys("^Q4");
  EXPECT_EQ(Answered(), 29);
  Keys("^Q5");
  EXPECT_EQ(Now(), (View{2, 2, 1, 1}));
  Keys("^Qr^X^Y^Q5");  // the marked line deleted
  EXPECT_EQ(Answered(), 29);
  EXPECT_EQ(Now(), (View{1, 2, 2, 1}));
}

TEST_F(Markers, AMarkerIntoAClearedTextGivesMessage30AndLandsNowhere) {
  TypeText(Numbered(5));
  Keys("^X^X^K7");
  Keys("^Kq");  // abandon the text: its lines go without passing their references on
  Keys("y");
  // The keys that follow make sense only with this dialog open, so the test stops here if it is
  // not.
  ASSERT_NE(pc.RowText(10).find("Open File:"), std::string::npos) << pc.RowText(10);
  Keys("\x1b");
  TypeText(Numbered(5));  // new lines, perhaps at the old addresses
  MoveTo(4, 2);
  // Message 30 rather than 29: the marker was set and never emptied, but its line belongs to no
  // text now. Even a new line at the old address must not be taken for it.
  Keys("^Q7");
  EXPECT_EQ(Answered(), 30);
  EXPECT_EQ(Now(), (View{1, 4, 4, 2}));
}

TEST_F(Markers, TheLineDialogPutsTheLineOnTop) {
  TypeText(Numbered(50));
  struct {
    const char* Typed;
    int Top;
  } const cases[] = {{"1", 1}, {"20", 20}, {"999", 50}, {"30000", 50}};
  for (auto [typed, top] : cases) {
    MoveTo(3, 4);
    Keys("^On");
    Keys(std::string(typed) + "\r");
    EXPECT_EQ(Now(), (View{top, top, 1, 4})) << typed;
    EXPECT_EQ(LineNo(), top);
    EXPECT_EQ(Row(1).substr(0, 8), ("line " + std::to_string(top) + "   ").substr(0, 8));
  }
}

// A line beyond 30000 is refused with a beep and Esc changes nothing.
TEST_F(Markers, LineBeyond30000IsRefusedWithABeep) {
  TypeText(Numbered(30));
  MoveTo(5, 2);
  const std::string row9 = pc.RowText(9);
  const int beeps = pc.Beeps();
  Keys("^On");
  Keys("30001\r");
  EXPECT_EQ(pc.Beeps(), beeps + 1);
  EXPECT_NE(pc.RowText(9).find("Which line: 30001"), std::string::npos) << pc.RowText(9);
  Keys("\x1b");
  EXPECT_EQ(pc.RowText(9), row9);
  EXPECT_EQ(Now(), (View{1, 5, 5, 2}));
  Keys("^On");  // the last accepted number (1, the start value) is offered
  EXPECT_NE(pc.RowText(9).find("Which line:     1"), std::string::npos) << pc.RowText(9);
  Keys("\x1b");
}

TEST_F(Markers, TheColumnDialogScrollsTheWindowSideways) {
  // ^Ow is a toggle, so it is typed only if wrap is on. The line of 250 characters has to stay in
  // one piece.
  if (CurrentWindow->WordWrap) Keys("^Ow");
  TypeText({std::string(199, '-') + "X" + std::string(50, '+'), "b"});
  Keys("^Oi");
  Keys("200\r");
  EXPECT_EQ(Col(), 200);
  EXPECT_EQ(LineNo(), 1);
  // Column 200 comes to the right edge of the 80 columns: 200 - 121 = 79, counted from 0. The row
  // then shows columns 121 to 200, which are 79 dashes and the X.
  EXPECT_EQ(CurrentWindow->FirstCol, 121);
  EXPECT_EQ(Row(1), std::string(79, '-') + "X");
  EXPECT_EQ(pc.CursorCol(), 79);
  Keys("^Oi");
  Keys("256\r");  // beyond 255: refused
  EXPECT_EQ(pc.RowText(10).find("Which column: "), 28u) << pc.RowText(10);
  Keys("\x1b");
  EXPECT_EQ(Col(), 200);
}

TEST_F(Markers, TheMarkerDialogsShareTheirLastNumber) {
  TypeText(Numbered(40));
  MoveTo(12, 1);
  Keys("^Km");
  Keys("4\r");  // marker 4 on line 12
  MoveTo(30, 1);
  Keys("^Qj");
  EXPECT_NE(pc.RowText(11).find("Which marker:     4"), std::string::npos) << pc.RowText(11);
  Keys("\r");
  EXPECT_EQ(Now(), (View{12, 12, 1, 1}));
  Keys("^Qj");
  Keys("6\r");
  EXPECT_EQ(Answered(), 29);
  Keys("^Km");
  EXPECT_NE(pc.RowText(12).find("Select marker:     6"), std::string::npos) << pc.RowText(12);
  Keys("0\r");  // 0 is refused; the field keeps it
  EXPECT_NE(pc.RowText(12).find("Select marker:     0"), std::string::npos);
  Keys("\x1b");
  EXPECT_EQ(::Markers.MarkerTable[6].Line, nullptr);
}

TEST_F(Markers, TheDialogBoxesStandWhereTheyShouldAndGoAgain) {
  TypeText(Numbered(3));
  // Row and Col give the top left corner, counted from 1. Width includes both borders and a blank
  // inside each: for "Which line: " it is 12 for the prompt, 5 for the number field and 4,
  // together 21.
  struct {
    const char* Keys;
    int Row, Col, Width;
    const char* Prompt;
  } const cases[] = {{"^On", 8, 27, 21, "Which line: "},
                     {"^Oi", 9, 27, 23, "Which column: "},
                     {"^Qj", 10, 27, 23, "Which marker: "},
                     {"^Km", 11, 27, 24, "Select marker: "}};
  for (const auto& c : cases) {
    std::vector<std::string> before;
    for (int r = 1; r <= 25; ++r) before.push_back(pc.RowText(r));
    Keys(c.Keys);
    const std::string top = pc.RowText(c.Row);
    // The cast matters where char is signed: a byte above 127 would be negative there and never
    // equal the expected code.
    EXPECT_EQ(static_cast<uint8_t>(top[c.Col - 1]), 201) << c.Prompt;
    // The string index counts from 0, so the right border is at Col + Width - 2: 27 + 21 - 2 = 46,
    // which is column 47.
    EXPECT_EQ(static_cast<uint8_t>(top[c.Col + c.Width - 2]), 187) << c.Prompt;
    EXPECT_EQ(pc.RowText(c.Row + 1).substr(28, std::string(c.Prompt).size()), c.Prompt);
    EXPECT_EQ(static_cast<uint8_t>(pc.RowText(c.Row + 2)[c.Col - 1]), 200) << c.Prompt;
    Keys("\x1b");
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(pc.RowText(r), before[r - 1]) << c.Prompt << r;
  }
}

TEST_F(BlockTest, MarkerNumbersOutsideOneToNineGiveMessage28) {
  SetText({"a"});
  for (void (*command)(int32_t) : {SetMarker, GotoMarker}) {
    for (int32_t n : {0, 10}) {
      Messages.LastMessage = 0;
      pc.Esc();
      command(n);
      EXPECT_EQ(Messages.LastMessage, kMsgBadMarkerNumber);
    }
  }
  for (const MarkerRec& m : ::Markers.MarkerTable) EXPECT_EQ(m.Line, nullptr);
}

TEST_F(BlockTest, AMarkerFindsItsLineInAnotherWindow) {
  SetText({"a", "b"});
  WindowRec* here = CurrentWindow;
  WindowRec* other = OtherWindow({"x", "y", "z"});
  CurrentWindow = other;
  // The line, row and column are set by hand and must agree: the third line stands on row 3 while
  // the first is on top. The jump then changes the row to 1 and keeps column 5.
  other->CurLine = other->TopLine->Next->Next;
  other->CursorRow = 3;
  other->CursorCol = 5;
  SetMarker(9);
  CurrentWindow = here;
  GotoMarker(9);
  EXPECT_EQ(CurrentWindow, other);
  EXPECT_EQ(Content(other->TopLine), "z");
  EXPECT_EQ(other->CurLine, other->TopLine);
  EXPECT_EQ(other->CursorRow, 1);
  EXPECT_EQ(other->CursorCol, 5);
}

}  // namespace
}  // namespace block_test
