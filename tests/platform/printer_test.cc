// Printer port 0: bytes reach the capture and the target file (appended), the status byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/platform_options.h"
#include "support/temp_dir.h"

namespace {

constexpr uint8_t kReady = 0x90;

TEST(Printer, BytesAreCapturedAndAppendedToTheTarget) {
  TempDir dir;
  dir.Write("lpt1.prn", "old\n");
  Headless pc({.PrinterPath = dir / "lpt1.prn"});
  EXPECT_EQ(BiosPrinterStatus(), kReady);
  for (char c : std::string("\x1b@Hi\r\n")) EXPECT_EQ(BiosPrinterSend(static_cast<uint8_t>(c)), kReady);
  EXPECT_EQ(pc.PrinterBytes(), (std::vector<uint8_t>{0x1B, '@', 'H', 'i', '\r', '\n'}));
  EXPECT_EQ(dir.Read("lpt1.prn"), "old\n\x1b@Hi\r\n");
}

TEST(Printer, TargetIsCreatedOnTheFirstByteOnly) {
  TempDir dir;
  Headless pc({.PrinterPath = dir / "out.prn"});
  EXPECT_EQ(BiosPrinterStatus(), kReady);
  EXPECT_FALSE(dir.Exists("out.prn"));
  BiosPrinterSend('x');
  EXPECT_EQ(dir.Read("out.prn"), "x");
}

TEST(Printer, UnusableTargetShowsAnIoError) {
  TempDir dir;
  Headless pc({.PrinterPath = dir.Path()});  // a directory cannot be written, not even by root
  uint8_t status = BiosPrinterSend('x');
  EXPECT_NE(status & 0x08, 0);  // I/O error
  EXPECT_NE(status & 0x80, 0);  // and not busy, so nobody waits for it
  EXPECT_EQ(BiosPrinterStatus(), status);
  EXPECT_EQ(pc.PrinterBytes().size(), 1u);
}

TEST(Printer, DeviceWithoutPrinterStatusCountsAsReady) {
  Headless pc({.PrinterPath = "/dev/null"});
  EXPECT_EQ(BiosPrinterSend('x'), kReady);
}

// A device whose writes fail (/dev/full) shows the I/O error from the byte that met it, and
// asking its status does not open it again and call it ready.
TEST(Printer, DeviceWhoseWritesFailShowsAnIoError) {
  Headless pc({.PrinterPath = "/dev/full"});
  EXPECT_EQ(BiosPrinterStatus(), kReady) << "nothing was written yet";
  uint8_t status = BiosPrinterSend('x');
  EXPECT_NE(status & 0x08, 0) << "I/O error";
  EXPECT_NE(status & 0x80, 0) << "and not busy";
  EXPECT_EQ(BiosPrinterStatus(), status) << "the failure stays until the next byte";
  EXPECT_EQ(BiosPrinterStatus(), status);
  EXPECT_NE(BiosPrinterSend('y') & 0x08, 0) << "the next byte fails as well";
}

TEST(Printer, DefaultTargetIsLpt1InTheStartDirectory) {
  TempDir dir;
  Headless pc({.StartDir = dir.Path()});
  BiosPrinterSend('p');
  EXPECT_EQ(dir.Read("lpt1.prn"), "p");
}

TEST(Printer, TestsSetTheStatus) {
  TempDir dir;
  Headless pc({.StartDir = dir.Path()});
  for (int status : {0x00, 0x10, 0x30, 0x98, 0x90}) {
    pc.SetPrinterStatus(status);
    EXPECT_EQ(BiosPrinterStatus(), status);
    EXPECT_EQ(BiosPrinterSend('a'), status);
  }
  pc.SetPrinterStatus(-1);
  EXPECT_EQ(BiosPrinterStatus(), kReady);
  EXPECT_EQ(pc.PrinterBytes().size(), 5u);
  EXPECT_EQ(dir.Read("lpt1.prn"), "aaaaa");
}

// A pipe (or device) that takes bytes slower than they come never stops the program: what it
// cannot take waits, the printer shows busy meanwhile, and everything arrives in order.
TEST(Printer, SlowPipeMakesThePrinterBusyInsteadOfBlocking) {
  TempDir dir;
  const std::string fifo = dir / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Headless pc({.PrinterPath = fifo});
  std::string sent;
  bool busy = false;
  for (int i = 0; i < 300000 && !busy; ++i) {  // far more than a pipe holds
    sent += static_cast<char>('a' + i % 26);
    busy = (BiosPrinterSend(static_cast<uint8_t>(sent.back())) & 0x80) == 0;
  }
  ASSERT_TRUE(busy) << "the pipe took " << sent.size() << " bytes";
  EXPECT_EQ(BiosPrinterStatus() & 0x80, 0);
  for (char c : std::string("tail")) BiosPrinterSend(static_cast<uint8_t>(c));
  sent += "tail";

  std::string got;
  char buf[65536];
  for (int rounds = 0; got.size() < sent.size() && rounds < 100000; ++rounds) {
    ssize_t n = read(reader, buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<size_t>(n));
    BiosPrinterStatus();  // the printer takes the rest as the pipe empties
  }
  EXPECT_EQ(got, sent);
  EXPECT_EQ(BiosPrinterStatus(), kReady);
  close(reader);
}

TEST(Printer, TargetOfTheOptionLiesInTheStartDirectory) {
  EXPECT_EQ(PrinterTarget("", "/home/ann/docs"), "/home/ann/docs/lpt1.prn");
  EXPECT_EQ(PrinterTarget("out.prn", "/home/ann/"), "/home/ann/out.prn");
  EXPECT_EQ(PrinterTarget("/dev/lp0", "/home/ann"), "/dev/lp0");
}

}  // namespace
