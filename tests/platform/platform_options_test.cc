// The platform's own options come off the command line; the rest stays in order.
#include <gtest/gtest.h>

#include "platform/platform_options.h"

namespace {

// Options are taken wherever they stand among the parameters. A near match such as --printerx and
// a lone dash are left for the program, in their order.
TEST(PlatformOptions, TakenOffTheCommandLine) {
  PlatformOptions o = TakePlatformOptions(
      {"letter.txt", "--printer=/dev/usb/lp0", "/C", "--version", "--help", "--printerx", "-"});
  EXPECT_TRUE(o.Help);
  EXPECT_TRUE(o.Version);
  EXPECT_EQ(o.PrinterPath, "/dev/usb/lp0");
  EXPECT_EQ(o.Params, (std::vector<std::string>{"letter.txt", "/C", "--printerx", "-"}));
  PlatformOptions none = TakePlatformOptions({"a.txt"});
  EXPECT_FALSE(none.Help || none.Version);
  EXPECT_EQ(none.PrinterPath, "");
}

// An empty name falls back to lpt1.prn, a relative one is joined to the directory without doubling
// a final slash, and an absolute path ignores the directory.
TEST(PlatformOptions, PrinterTargetLiesInTheStartDirectory) {
  EXPECT_EQ(PrinterTarget("", "/home/ann/docs"), "/home/ann/docs/lpt1.prn");
  EXPECT_EQ(PrinterTarget("out.prn", "/home/ann/"), "/home/ann/out.prn");
  EXPECT_EQ(PrinterTarget("/dev/lp0", "/home/ann"), "/dev/lp0");
}

}  // namespace
