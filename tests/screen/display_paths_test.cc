// The whole program on the text and graphics display paths: the title box at start, Russian
// typed through the built-in layout, and the bytes it puts in the text.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "screen/adapter.h"
#include "support/temp_dir.h"

namespace {

const std::string kPrivet = "\xE1\xE2\xAA\xA3\xA6\xE4";  // привет in the editor's codes

// A row as a person reads it: in graphics mode a blank cell reads back as code 0.
std::string Row(Headless& pc, int row, bool graphics) {
  if (!graphics) return pc.RowText(row);
  std::string s = pc.GraphicsRowText(row);
  for (char& c : s) {
    if (c == '\0') c = ' ';
  }
  return s;
}

bool ScreenHas(Headless& pc, int firstRow, int lastRow, const std::string& text, bool graphics) {
  for (int row = firstRow; row <= lastRow; ++row) {
    if (Row(pc, row, graphics).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(DisplayPaths, RussianLayoutOnTextAndGraphicsScreens) {
  for (bool graphics : {false, true}) {
    SCOPED_TRACE(graphics ? "/C" : "VGA");
    TempDir dir;
    HeadlessConfig config{.Args = {"letter.txt"}, .StartDir = dir.Path()};
    if (graphics) config.Args.push_back("/C");
    Headless pc(config);
    pc.Start();
    ASSERT_FALSE(pc.Ended());
    EXPECT_EQ(pc.VideoMode(), graphics ? 6 : 3);
    EXPECT_EQ(Display.DisplayMode, graphics ? 1 : 3);
    EXPECT_TRUE(ScreenHas(pc, 2, 2, "Yorla  1.05", graphics)) << Row(pc, 2, graphics);
    pc.Type(" ");  // dismisses the title box
    pc.Settle();
    EXPECT_FALSE(ScreenHas(pc, 2, 2, "Yorla  1.05", graphics));
    pc.Type("y");  // LETTER.TXT is a new file
    pc.Settle();

    pc.SetFlags(kFlagScrollLock);  // F12 on the terminal
    pc.Type("ghbdtn");
    pc.Settle();
    EXPECT_EQ(Row(pc, 5, graphics).substr(0, 6), kPrivet);
    EXPECT_TRUE(ScreenHas(pc, 1, 4, "Russian", graphics));
    pc.SetFlags(0);
    pc.Type(" ok");
    pc.Settle();
    EXPECT_EQ(Row(pc, 5, graphics).substr(0, 9), kPrivet + " ok");
    pc.Finish();
  }
}

}  // namespace
