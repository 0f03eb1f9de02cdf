// The console lines of a fatal error or an ending go through the screen's character table.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/terminal_host.h"

namespace {

TEST(ConsoleText, EveryByteIsShownAsTheScreenShowsItNoneAsAControl) {
  const struct {
    std::string Line;
    std::string Shown;
  } cases[] = {
      {"Could not find the file :Yorla.msg", "Could not find the file :Yorla.msg"},
      {"C:\\\x1b]0;pwned\x07X.SAV", "C:\\\u2190]0;pwned\u2022X.SAV"},  // ESC and BEL as their glyphs
      {"\x1b[2J\r\n\x7f", "\u2190[2J\u266a\u25d9\u2302"},
      {std::string("a\0b", 3), "a b"},  // code 0 is a blank, as on the screen
      {"\x80\xa1\xff", "\u0410\u0430\u00a0"},  // the editor's own letters, the no-break space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    std::string shown = ConsoleText(c.Line);
    EXPECT_EQ(shown, c.Shown);
    for (unsigned char b : shown) EXPECT_TRUE(b >= 32 && b != 127) << int(b);
  }
}

}  // namespace
