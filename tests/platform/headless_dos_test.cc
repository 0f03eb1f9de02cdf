// The headless host hands its configuration to the DOS layer: start directory, parameters with
// the platform's options taken off, and the file faults.
#include <gtest/gtest.h>

#include "platform/dos_setup.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "support/temp_dir.h"

namespace {

TEST(HeadlessDos, ParametersArriveWithoutThePlatformOptions) {
  TempDir dir;
  Headless pc({.Args = {"--printer=out.prn", "letter.txt", "/C"}, .StartDir = dir.Path()});
  ASSERT_EQ(DosParamCount(), 2);
  EXPECT_EQ(DosParam(1), "letter.txt");
  EXPECT_EQ(DosParam(2), "/C");
  BiosPrinterSend('x');  // --printer=out.prn: beside the start directory
  EXPECT_EQ(dir.Read("out.prn"), "x");
}

TEST(HeadlessDos, StartDirectoryIsTheCurrentDirectory) {
  Headless pc({.StartDir = "/"});
  std::string cur;
  EXPECT_EQ(DosGetCurDir(0, cur), 0);
  EXPECT_EQ(cur, "C:\\");
}

TEST(HeadlessDos, FaultsAreTheDosLayersAndStartClear) {
  {
    Headless pc;
    EXPECT_EQ(&pc.Faults(), &DosFaults());
    pc.Faults().DiskFullAfter = 10;
  }
  Headless pc;
  EXPECT_EQ(pc.Faults().DiskFullAfter, -1);
}

}  // namespace
