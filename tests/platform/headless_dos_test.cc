// The headless host hands its configuration to the DOS layer: start directory, parameters with
// the platform's options taken off, and the file faults.
#include <gtest/gtest.h>

#include "platform/dos_errors.h"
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

// Restart makes the machine fresh for another run on the same directories: the start directory
// current again, the files the run left open closed, its faults, keys and printer bytes gone, a
// program that still runs stopped; the parameters stay.
TEST(HeadlessDos, RestartIsAFreshRunOnTheSameDirectories) {
  TempDir dir;
  dir.Write("sub/keep.txt", "k");
  HeadlessConfig config{.Args = {"letter.txt"}, .StartDir = dir.Path()};
  Headless pc(config);
  pc.Install();
  std::string start;
  ASSERT_EQ(DosGetCurDir(0, start), 0);
  ASSERT_EQ(DosChDir("SUB"), 0);
  DosHandle h = 0;
  ASSERT_EQ(DosCreate("OPEN.TXT", h), 0);
  pc.Faults().DiskFullAfter = 10;
  pc.Type("abc");
  BiosPrinterSend('x');
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    pc.Restart(config);
    std::string cur;
    EXPECT_EQ(DosGetCurDir(0, cur), 0);
    EXPECT_EQ(cur, start);
    EXPECT_EQ(DosClose(h), kDosInvalidHandle) << "the file left open was closed";
    EXPECT_EQ(pc.Faults().DiskFullAfter, -1);
    EXPECT_TRUE(pc.PrinterBytes().empty());
    ASSERT_EQ(DosParamCount(), 1);
    EXPECT_EQ(DosParam(1), "letter.txt");
    pc.Start([] { BiosReadKey(); });  // waits: the keys typed before are gone
    EXPECT_FALSE(pc.Ended());
  }
  pc.Restart(config);  // stops the waiting program
  pc.Install();
  EXPECT_EQ(DosChDir("SUB"), 0);
}

}  // namespace
