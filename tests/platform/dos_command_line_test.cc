// The platform's own options come off the command line; the rest reaches the program in order.
#include <gtest/gtest.h>

#include "platform/command_line.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsPlatformOptionsFromParameters) {
  struct Case {
    Args In;
    bool Help, Version;
    std::string Printer;
    Args Params;
    bool Error;
  } cases[] = {
      {{}, false, false, "", {}, false},
      {{"letter.txt", "/C"}, false, false, "", {"letter.txt", "/C"}, false},
      {{"--printer=/dev/usb/lp0", "a.txt"}, false, false, "/dev/usb/lp0", {"a.txt"}, false},
      {{"a.txt", "--version"}, false, true, "", {"a.txt"}, false},
      {{"--help", "--printer=out.prn"}, true, false, "out.prn", {}, false},
      {{"--", "--help", "-x"}, false, false, "", {"--help", "-x"}, false},
      {{"-", "-x"}, false, false, "", {"-", "-x"}, false},
      {{"--printer="}, false, false, "", {}, true},
      {{"--colour", "a.txt"}, false, false, "", {"a.txt"}, true},
  };
  for (const Case& c : cases) {
    CommandLine cl = SplitCommandLine(c.In);
    std::string where = c.In.empty() ? "(none)" : c.In[0];
    EXPECT_EQ(cl.Help, c.Help) << where;
    EXPECT_EQ(cl.Version, c.Version) << where;
    EXPECT_EQ(cl.PrinterPath, c.Printer) << where;
    EXPECT_EQ(cl.Params, c.Params) << where;
    EXPECT_EQ(!cl.Error.empty(), c.Error) << where;
  }
  const char* argv[] = {"yorla", "--version", "x.txt"};
  CommandLine cl = SplitCommandLine(3, argv);
  EXPECT_TRUE(cl.Version);
  EXPECT_EQ(cl.Params, Args{"x.txt"});
  EXPECT_EQ(std::string(kVersionText), "Yorla 1.05");
}

}  // namespace
