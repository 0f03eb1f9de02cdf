// +N on the command line starts the text on line N, as the go-to-line command puts it.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "support/temp_dir.h"
#include "text/window.h"

namespace {

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text + "\x1a\x1a";
}

TEST(StartLine, PlusNOpensTheFileOnThatLine) {
  const struct {
    std::string Arg;
    int32_t Line;
  } cases[] = {{"+500", 500}, {"+1", 1}, {"+5000", 1001}};  // beyond the end: the last line
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("big.txt", Lines(1000));
    Headless pc({.Args = {c.Arg, "big.txt"}, .StartDir = dir.Path()});
    pc.Start();
    pc.Type(" ");  // the title box
    pc.Settle();
    EXPECT_EQ(CurrentWindow->LineNo, c.Line) << c.Arg;
    EXPECT_EQ(CurrentWindow->CursorRow, 1) << c.Arg;
    std::string expected = c.Line <= 1000 ? "line " + std::to_string(c.Line) : "";
    EXPECT_EQ(pc.RowText(5).substr(0, expected.size() + 1), expected + " ") << c.Arg;
    EXPECT_EQ(pc.Finish(), kStillRunning);
  }
}

}  // namespace
