// The status box: its frame and fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc.h"
#include "screen_fixture.h"

namespace {

using StatusBox = EditScreen;

// Checks the status box in columns 51 to 80 of rows 1 to 4 by reading characters and attributes
// back from the screen. The frame test relies on what the fixture has already drawn. The tests of
// the fields mostly change the window or the Scroll Lock flag and then call Idle to bring the box
// up to date, while the table of large numbers calls ShowStatus directly.
TEST_F(StatusBox, FrameAndDivider) {
  EXPECT_EQ(pc.Char(51, 1), 201);
  EXPECT_EQ(pc.Char(80, 1), 187);
  EXPECT_EQ(pc.Char(51, 4), 200);
  EXPECT_EQ(pc.Char(80, 4), 188);
  // One code for each row, indexed by row - 1.
  const uint8_t divider[] = {203, 186, 186, 202};
  for (int row = 1; row <= 4; ++row) {
    EXPECT_EQ(pc.Char(56, row), divider[row - 1]) << row;
    EXPECT_EQ(pc.Attr(56, row), 0x04) << row;
  }
}

TEST_F(StatusBox, ANewText) {
  Idle();
  EXPECT_EQ(Cols(2, 58, 21), "Line:    1 Col:    1 ");
  EXPECT_EQ(pc.Attr(58, 2), 0x07);
  EXPECT_EQ(Cols(2, 53, 2), "IN");
  EXPECT_EQ(Cols(3, 53, 2), "WW");
  EXPECT_EQ(Cols(1, 65, 7), "English");
  EXPECT_EQ(pc.Attr(65, 1), 0x04);
}

TEST_F(StatusBox, Line123Column45) {
  std::vector<std::string> lines(130, "text");
  SetText(lines, 123, 10);
  w->CursorCol = 45;
  Idle();
  EXPECT_EQ(Cols(2, 58, 21), "Line:  123 Col:   45 ");
}

TEST_F(StatusBox, SwitchesAndLanguage) {
  w->Overwrite = true;
  w->WordWrap = false;
  pc.SetFlags(kFlagScrollLock);
  Idle();
  EXPECT_EQ(Cols(2, 53, 2), "  ");
  EXPECT_EQ(Cols(3, 53, 2), "  ");
  EXPECT_EQ(Cols(1, 65, 7), "Russian");
}

TEST_F(StatusBox, LargeLineNumbersStayInsideTheBoxAndApart) {
  const struct {
    int32_t Line, Col;
    const char* Field;
  } cases[] = {
      {99999, 32767, "Line:99999 Col:32767  "},
      {123456, 32767, "Line:123456 Col:32767 "},
      {1234567, 32767, "Line:1234567 Col:32767"},
      {12345678, 59, "Line:12345678 Col:  59"},
      {12345678, 32767, "Line:12345678Col:32767"},  // no room left for the blank
      {1, 1, "Line:    1 Col:    1  "},              // nothing left of the longer ones
  };
  for (const auto& c : cases) {
    w->LineNo = c.Line;
    w->CursorCol = c.Col;
    ShowStatus(w);
    EXPECT_EQ(Cols(2, 58, 22), c.Field);
    EXPECT_EQ(pc.Char(80, 2), 186);
  }
}

}  // namespace
