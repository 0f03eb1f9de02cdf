// What a person sees of the editing window and the status box, the whole program running.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/scan_codes.h"
#include "support/start_settings.h"
#include "support/temp_dir.h"

namespace {

struct Editing : ::testing::Test {
  StartSettings settings{WithoutKeyboardChart()};  // the full window of 21 text rows
  TempDir dir;
  Headless pc{{.Args = {"new.txt"}, .StartDir = dir.Path()}};
  void SetUp() override {
    pc.Start();
    pc.Enter();  // the title box
    pc.Settle();
    pc.Type("y");  // "File is new. Continue"
    pc.Settle();
  }
  void TearDown() override { pc.Finish(); }
  // `col` counts from 1: Cols(2, 58, 21) is columns 58 to 78 of the status box.
  std::string Cols(int row, int col, int n) const { return pc.RowText(row).substr(col - 1, n); }
};

TEST_F(Editing, TypedLinesShowOnTheWindowRows) {
  pc.Type("Hello\rWorld");
  pc.Settle();
  EXPECT_EQ(pc.RowText(5), "Hello" + std::string(75, ' '));
  EXPECT_EQ(pc.RowText(6), "World" + std::string(75, ' '));
  for (int row = 7; row <= 25; ++row) EXPECT_EQ(pc.RowText(row), std::string(80, ' ')) << row;
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(pc.Attr(col, 5), 0x07);
    EXPECT_EQ(pc.Attr(col, 25), 0x07);
  }
  EXPECT_EQ(Cols(2, 58, 21), "Line:    2 Col:    6 ");
  // The machine's cursor counts from 0, so 5, 5 is screen column 6, row 6, just after "World".
  EXPECT_EQ(pc.CursorCol(), 5);
  EXPECT_EQ(pc.CursorRow(), 5);
}

TEST_F(Editing, ALongLineScrollsSidewaysWithTheCursor) {
  std::string line;
  for (int i = 0; i < 100; ++i) line += static_cast<char>('a' + i % 26);
  pc.Ctrl('O');
  pc.Type("w");  // word wrap off
  pc.Type(line);
  pc.Extended(kScanHome);
  pc.Settle();
  EXPECT_EQ(pc.RowText(5), line.substr(0, 80));
  // From column 1, 80 steps lead to column 81, one past the screen's width, so the text shifts by
  // one and shows characters 2 to 81.
  for (int i = 0; i < 80; ++i) pc.Extended(kScanRight);
  pc.Settle();
  EXPECT_EQ(pc.RowText(5), line.substr(1, 80));
  EXPECT_EQ(pc.CursorCol(), 79);  // screen column 80
  EXPECT_EQ(Cols(2, 58, 21), "Line:    1 Col:   81 ");
}

TEST_F(Editing, TheStatusBoxFollowsTheCursor) {
  EXPECT_EQ(Cols(2, 58, 21), "Line:    1 Col:    1 ");
  EXPECT_EQ(Cols(2, 53, 2), "IN");
  EXPECT_EQ(Cols(1, 65, 7), "English");
  pc.Type(std::string(122, '\r') + std::string(44, 'x'));
  pc.Settle();
  EXPECT_EQ(Cols(2, 58, 21), "Line:  123 Col:   45 ");
  pc.Ctrl('V');  // overwrite mode
  pc.SetFlags(kFlagScrollLock);
  pc.Settle();
  EXPECT_EQ(Cols(2, 53, 2), "  ");
  EXPECT_EQ(Cols(1, 65, 7), "Russian");
}

}  // namespace
