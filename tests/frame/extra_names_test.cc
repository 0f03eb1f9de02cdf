// File names on the command line beyond the nine texts that can be open: the editor says on the
// screen, before editing begins, which it did not open; the first file is there to edit once ESC
// is pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support/temp_dir.h"
#include "ui/messages.h"

namespace {

TEST(ExtraNames, AreSaidOnTheScreenAtStart) {
  const std::vector<std::string> nine = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt",
                                          "f.txt", "g.txt", "h.txt", "i.txt"};
  auto with = [&nine](std::vector<std::string> more) {
    std::vector<std::string> args = nine;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    std::string Shown;  // the names' line of the box (row 12 from column 3); "" for no box
  } cases[] = {
      {"one more", with({"j.txt"}), "j.txt - Press ESC"},
      {"a display switch is taken", with({"/V", "j.txt", "k.txt"}), "j.txt k.txt - Press ESC"},
      {"a second switch is not", {"a.txt", "/V", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt",
                                  "g.txt", "h.txt", "i.txt", "/E"}, "/E - Press ESC"},
      {"a Russian name in the editor's codes", with({"Счёт.txt"}), "\x92\xe9\xa7\xe4.txt - Press ESC"},
      {"too many for the line",
       with({"chapter-one.txt", "chapter-two.txt", "chapter-three.txt", "chapter-four.txt",
             "chapter-five.txt"}),
       "chapter-one.txt chapter-two.txt chapter-three.txt chapter-fo... - Press ESC  \xba"},
      {"nine", nine, ""},
      {"one", {"a.txt"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    dir.Write("a.txt", "first\r\n\x1a\x1a");
    for (const std::string& name : nine) {
      if (name != "a.txt") dir.Write(name, name + "\r\n\x1a\x1a");
    }
    Headless pc({.Args = c.Args, .StartDir = dir.Path()});
    pc.Start();
    pc.Type(" ");  // the title box
    pc.Settle();
    if (c.Shown.empty()) {
      EXPECT_EQ(pc.RowText(11).find("not opened"), std::string::npos) << pc.RowText(11);
    } else {
      EXPECT_EQ(pc.RowText(11).substr(2, 31), "Nine texts at most; not opened:");
      EXPECT_EQ(pc.RowText(12).substr(2, c.Shown.size()), c.Shown);
      EXPECT_EQ(Messages.LastMessage, kMsgExtraNames);
      pc.Type("x");  // only ESC takes the box away
      pc.Settle();
      EXPECT_NE(pc.RowText(11).find("not opened"), std::string::npos);
      pc.Esc();
      pc.Settle();
      EXPECT_EQ(pc.RowText(11).find("not opened"), std::string::npos) << pc.RowText(11);
    }
    // The first file is open to edit.
    pc.Type("y");
    pc.Settle();
    EXPECT_EQ(pc.RowText(5).substr(0, 6), "yfirst");
    EXPECT_EQ(pc.Finish(), kStillRunning);
  }
}

}  // namespace
