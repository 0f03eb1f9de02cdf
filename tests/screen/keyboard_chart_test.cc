// The keyboard chart in the bottom six rows: where each key stands, its colours, the legend, and
// the editing window that gives up its lower rows while the chart is shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit/cursor.h"
#include "keys/key_places.h"
#include "keys/keyboard.h"
#include "screen/keyboard_chart.h"
#include "screen_fixture.h"
#include "settings/settings_block.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

constexpr uint8_t kKeyCapAttr = 0x47;
const uint8_t kColumnAttr[4] = {0x12, 0x1A, 0x34, 0x3C};

// The whole program as delivered: the saved settings show the chart.
struct ChartProgram : ::testing::Test {
  Headless pc;
  void SetUp() override {
    pc.Start();
    pc.Type(" ");  // the title box
    pc.Settle();
    pc.Esc();  // no file: an empty text
    pc.Settle();
  }
  void TearDown() override { pc.Finish(); }
  void TypeLines(int n) {
    for (int i = 1; i <= n; ++i) {
      if (i > 1) pc.Enter();
      pc.Type("line " + std::to_string(i));
    }
    pc.Settle();
  }
  std::string Cols(int row, int col, int n) const { return pc.RowText(row).substr(col - 1, n); }
};

TEST_F(ChartProgram, KeysStandWhereAKeyboardHasThem) {
  ASSERT_TRUE(KeyboardChart.KeyboardDisplayOn);
  const struct {
    char Cap;
    int Col, Row;
  } keys[] = {{'1', 9, 21}, {'`', 3, 21}, {'Q', 10, 22}, {'A', 11, 23},
              {'#', 77, 23}, {'Z', 12, 24}, {'/', 66, 24}, {'=', 75, 21}};
  for (const auto& k : keys) {
    EXPECT_EQ(pc.Char(k.Col, k.Row), k.Cap) << k.Cap;
    EXPECT_EQ(pc.Attr(k.Col, k.Row), kKeyCapAttr) << k.Cap;
  }
  // Q gives й, and Й with Shift, in the colours of their shift columns.
  const uint8_t q = 16;
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(pc.Char(10 + k + 1, 22), Keyboard.LayoutTable[q * 4 + k]) << k;
    EXPECT_EQ(pc.Attr(10 + k + 1, 22), kColumnAttr[k]) << k;
  }
  // The delivered layout's Ctrl columns are blank: those cells stay as blanked.
  EXPECT_EQ(pc.Char(13, 22), ' ');
  EXPECT_EQ(pc.Attr(13, 22), CellWriter.DialogAttr);
}

TEST_F(ChartProgram, FrameAndLegendOfTheUsedColumns) {
  std::string frame = pc.RowText(20);
  EXPECT_EQ(static_cast<uint8_t>(frame[0]), 201);
  EXPECT_EQ(frame.substr(1, 78), std::string(78, static_cast<char>(205)));
  EXPECT_EQ(static_cast<uint8_t>(frame[79]), 187);
  EXPECT_EQ(pc.Attr(40, 20), CellWriter.MenuFrameAttr);
  EXPECT_EQ(Cols(25, 2, 8), "No Shift");
  EXPECT_EQ(pc.Attr(2, 25), 0x12);
  EXPECT_EQ(Cols(25, 14, 5), "Shift");
  EXPECT_EQ(pc.Attr(14, 25), 0x1A);
  EXPECT_EQ(Cols(25, 19, 62), std::string(62, ' '));
}

TEST_F(ChartProgram, TheWindowKeepsToRowsFiveToNineteen) {
  TypeLines(40);
  EXPECT_EQ(CurrentWindow->BottomRow, 19);
  EXPECT_EQ(CurrentWindow->CursorRow, 15);
  EXPECT_EQ(Cols(19, 1, 8), "line 40 ");
  EXPECT_EQ(Cols(25, 2, 8), "No Shift");  // typing past the window scrolled only the window
  pc.Ctrl('Q');
  pc.Type("r");
  pc.Ctrl('C');  // a page is the window's 15 rows less one
  pc.Settle();
  EXPECT_EQ(Cols(5, 1, 8), "line 15 ");
  EXPECT_EQ(Cols(19, 1, 8), "line 29 ");
  pc.Ctrl('Z');
  pc.Settle();
  EXPECT_EQ(Cols(5, 1, 8), "line 16 ");
  EXPECT_EQ(Cols(19, 1, 8), "line 30 ");
  EXPECT_EQ(pc.Char(10, 22), 'Q');
}

TEST_F(ChartProgram, ABoxOverTheChartGivesItBack) {
  std::vector<std::string> before;
  for (int row = 18; row <= 25; ++row) before.push_back(pc.RowText(row));
  pc.Ctrl('K');
  pc.Type("r");  // the read dialog's box stands over the chart
  pc.Settle();
  pc.Esc();
  pc.Settle();
  for (int row = 18; row <= 25; ++row) EXPECT_EQ(pc.RowText(row), before[row - 18]) << row;
}

// Direct calls on the editing window as start-up leaves it without the chart.
struct ChartDirect : EditScreen {
  void SetUp() override {
    EditScreen::SetUp();
    std::memset(Keyboard.LayoutTable, ' ', sizeof Keyboard.LayoutTable);
  }
};

// Turning on moves the cursor up with the rows and the text stays.
TEST_F(ChartDirect, TurningOnMovesTheCursorUpWithTheRows) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("line " + std::to_string(i));
  auto v = SetText(lines, 21, 21);  // cursor on line 21, on row 25
  ToggleKeyboardDisplay();
  EXPECT_TRUE(KeyboardChart.KeyboardDisplayOn);
  EXPECT_EQ(w->BottomRow, 19);
  EXPECT_EQ(w->CursorRow, 15);
  EXPECT_EQ(w->CurLine, v[14]);
  EXPECT_EQ(w->TopLine, v[0]);
  EXPECT_EQ(Cols(19, 1, 8), "line 15 ");
  // off: the rows come back with the text; on again: the same rows as the first time
  ToggleKeyboardDisplay();
  EXPECT_EQ(w->BottomRow, 25);
  EXPECT_EQ(w->CursorRow, 15);
  EXPECT_EQ(Cols(25, 1, 8), "line 21 ");
  ToggleKeyboardDisplay();
  EXPECT_EQ(w->BottomRow, 19);
  EXPECT_EQ(Cols(19, 1, 8), "line 15 ");
  EXPECT_EQ(Cols(25, 1, 12), std::string(12, ' '));
}

TEST_F(ChartDirect, AllFourColumnsUsedGiveTheWholeLegend) {
  for (int scan : {16, 30}) {
    for (int k = 0; k < 4; ++k) Keyboard.LayoutTable[scan * 4 + k] = static_cast<uint8_t>('a' + k);
  }
  ToggleKeyboardDisplay();
  const struct {
    int Col;
    std::string Label;
  } legend[] = {{2, "No Shift"}, {14, "Shift"}, {23, "Ctrl"}, {31, "Shift & Ctrl"}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Cols(25, legend[k].Col, static_cast<int>(legend[k].Label.size())), legend[k].Label);
    EXPECT_EQ(pc.Attr(legend[k].Col, 25), kColumnAttr[k]);
    EXPECT_EQ(pc.Char(11 + k + 1, 23), 'a' + k);  // A's four characters
    EXPECT_EQ(pc.Attr(11 + k + 1, 23), kColumnAttr[k]);
  }
  EXPECT_EQ(pc.Char(11 + 5, 23), ' ');  // the sixth column of a key stays blank
}

TEST_F(ChartDirect, KeyPositions) {
  const struct {
    int Scan, Row, Position;
    char Cap;
  } cases[] = {{0, 0, 0, ' '},  {1, 0, 0, ' '},  {2, 1, 1, '1'},  {13, 1, 12, '='}, {14, 0, 0, ' '},
               {16, 2, 1, 'Q'}, {27, 2, 12, ']'}, {28, 0, 0, ' '}, {30, 3, 1, 'A'},  {40, 3, 11, '\''},
               {41, 1, 0, '`'}, {42, 0, 0, ' '},  {43, 3, 12, '#'}, {44, 4, 1, 'Z'},  {53, 4, 10, '/'}};
  for (const auto& c : cases) {
    KeyPlace p = KeyPosition(c.Scan);
    EXPECT_EQ(p.Row, c.Row) << c.Scan;
    if (c.Row != 0) {
      EXPECT_EQ(p.Position, c.Position) << c.Scan;
    }
    EXPECT_EQ(p.Cap, c.Cap) << c.Scan;
  }
}

TEST_F(ChartDirect, AWindowTooSmallKeepsItsSize) {
  w->TopRow = 20;  // four text rows
  pc.Esc();
  ShrinkWindowForKeyboard(6, 2);
  EXPECT_EQ(Messages.LastMessage, kMsgNoRoomOnScreen);
  EXPECT_EQ(w->BottomRow, 25);
}

}  // namespace
