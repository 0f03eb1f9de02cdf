// The screen as tall as the display: on a display of more than 25 rows the text mode has as many
// rows, the editing window takes every row below the top boxes (less the keyboard chart's six),
// the chart and PgDn's page follow the bottom, and a resize brings the new height. The fixed
// boxes stay where they are on every height.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/scan_codes.h"
#include "support/start_settings.h"
#include "support/temp_dir.h"

namespace {

constexpr uint8_t kFrameLeft = 201;

std::string Numbered(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

std::string Padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// The program on a file of 100 numbered lines, on a display `rows` high.
struct Tall : ::testing::Test {
  TempDir dir;
  std::unique_ptr<Headless> pc;
  void Start(int rows) {
    dir.Write("lines.txt", Numbered(100));
    pc = std::make_unique<Headless>(
        HeadlessConfig{.Args = {"lines.txt"}, .StartDir = dir.Path(), .DisplayRows = rows});
    pc->Start();
    pc->Enter();  // the title box
    pc->Settle();
  }
  void TearDown() override {
    if (pc) pc->Finish();
  }
  std::string Row(int row) const { return pc->RowText(row); }
  // Rows first..last show lines from..: "line N" each.
  void ExpectLines(int first, int last, int from) const {
    for (int row = first; row <= last; ++row) {
      EXPECT_EQ(Row(row), Padded("line " + std::to_string(from + row - first))) << "row " << row;
    }
  }
  void ExpectChartAt(int frameRow) const {
    EXPECT_EQ(static_cast<uint8_t>(Row(frameRow)[0]), kFrameLeft) << "frame row " << frameRow;
    EXPECT_EQ(Row(frameRow + 5).substr(0, 10), " No Shift ") << "legend row " << frameRow + 5;
    EXPECT_EQ(pc->Char(10, frameRow + 2), 'Q');
  }
};

TEST_F(Tall, FortyRowsGiveThirtyTextRowsAndTheChart) {
  Start(40);
  EXPECT_EQ(pc->ScreenRows(), 40);
  ExpectLines(5, 34, 1);
  ExpectChartAt(35);
  // The boxes stand where they stand on 25 rows.
  EXPECT_EQ(pc->RowText(2).substr(57, 21), "Line:    1 Col:    1 ");
  EXPECT_EQ(pc->CursorRow(), 4);  // 0-based: row 5
}

TEST_F(Tall, FortyRowsWithoutTheChartGiveThirtySix) {
  StartSettings settings{WithoutKeyboardChart()};
  Start(40);
  ExpectLines(5, 40, 1);
}

TEST_F(Tall, PgDnMovesByTheTallWindowsPage) {
  Start(40);
  pc->Extended(kScanPgDn);
  pc->Settle();
  ExpectLines(5, 34, 30);  // 29 lines on: the page less one line
  ExpectChartAt(35);
}

TEST_F(Tall, TheChartGoesAndComesBackAtTheBottom) {
  Start(40);
  pc->Esc();
  pc->Type("ok");  // Options: Keyboard display off
  pc->Settle();
  ExpectLines(5, 40, 1);
  pc->Esc();
  pc->Type("ok");
  pc->Settle();
  ExpectLines(5, 34, 1);
  ExpectChartAt(35);
}

TEST_F(Tall, AResizeBringsTheNewHeightAndBack) {
  Start(25);
  EXPECT_EQ(pc->ScreenRows(), 25);
  ExpectLines(5, 19, 1);
  ExpectChartAt(20);
  for (int i = 0; i < 14; ++i) pc->Extended(kScanDown);  // the cursor on line 15, row 19
  pc->Settle();
  pc->Resize(40);
  pc->Settle();
  EXPECT_EQ(pc->ScreenRows(), 40);
  ExpectLines(5, 34, 1);  // the rows the chart held show text again
  ExpectChartAt(35);
  EXPECT_EQ(pc->CursorRow(), 18);
  pc->Type("*");
  pc->Settle();
  EXPECT_EQ(Row(19), Padded("*line 15"));
  EXPECT_EQ(pc->RowText(2).substr(57, 21), "Line:   15 Col:    2 ");
  for (int i = 0; i < 15; ++i) pc->Extended(kScanDown);  // line 30, the window's last row
  pc->Settle();
  EXPECT_EQ(pc->CursorRow(), 33);
  pc->Resize(25);
  pc->Settle();
  EXPECT_EQ(pc->ScreenRows(), 25);
  // The cursor stays on its line, the text moved up under it: line 30 on the last text row.
  ExpectLines(5, 19, 16);
  ExpectChartAt(20);
  EXPECT_EQ(pc->CursorRow(), 18);
  EXPECT_EQ(pc->RowText(2).substr(57, 21), "Line:   30 Col:    2 ");
}

TEST_F(Tall, ADisplayOfTwentyFourRowsKeepsTheScreenOfTwentyFive) {
  Start(24);
  EXPECT_EQ(pc->ScreenRows(), 25);
  ExpectLines(5, 19, 1);
  ExpectChartAt(20);
}

TEST_F(Tall, TheGraphicsModeStaysAtTwentyFiveRows) {
  dir.Write("lines.txt", Numbered(100));
  pc = std::make_unique<Headless>(HeadlessConfig{
      .Args = {"lines.txt"}, .StartDir = dir.Path(), .Display = Adapter::Cga, .DisplayRows = 40});
  pc->Start();
  pc->Enter();
  pc->Settle();
  EXPECT_EQ(pc->ScreenRows(), 25);
  EXPECT_EQ(pc->GraphicsRowText(19).substr(0, 4), "line");
  EXPECT_EQ(pc->GraphicsRowText(19).substr(5, 2), "15");
}

}  // namespace
