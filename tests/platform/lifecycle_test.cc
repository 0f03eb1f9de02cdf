// The headless host's program thread: starting, settling, exit codes, stopping, ending from
// outside, and a program that dies.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

// A small program: echoes each typed key into row 1, ends with exit code n on the digit n.
void EchoProgram() {
  for (int col = 0;; ++col) {
    BiosKey k = BiosReadKey();
    if (k.Char >= '0' && k.Char <= '9') DosExit(k.Char - '0');
    TextScreen()[col * 2] = k.Char;
  }
}

TEST(Lifecycle, ExitCodeOfDosExitReachesTheTest) {
  for (int code : {0, 1, 7}) {
    Headless pc;
    pc.Start(EchoProgram);
    EXPECT_FALSE(pc.Ended());
    pc.Type("ab" + std::to_string(code));
    EXPECT_EQ(pc.Finish(), code);
    EXPECT_TRUE(pc.Ended());
    EXPECT_EQ(pc.ExitCode(), code);
    EXPECT_EQ(RowOf(pc, "ab"), 1) << ScreenDump(pc);
  }
}

TEST(Lifecycle, ReturningFromTheProgramIsExitCodeZero) {
  Headless pc;
  pc.Start([] {});
  EXPECT_TRUE(pc.Ended());
  EXPECT_EQ(pc.Finish(), 0);
}

TEST(Lifecycle, SettleWaitsUntilEveryKeyIsUsed) {
  Headless pc;
  pc.Start(EchoProgram);
  for (int i = 0; i < 20; ++i) {
    pc.Type("xyz");
    pc.Settle();
    EXPECT_EQ(pc.Char(3 * i + 3, 1), 'z');
  }
  EXPECT_EQ(pc.Finish(), kStillRunning);  // the program was waiting: stopped, not ended
}

TEST(Lifecycle, SettleWaitsForWorkBetweenKeyPolls) {
  Headless pc;
  std::atomic<int> steps{0};
  pc.Start([&] {
    for (;;) {
      HostWaitEvent();
      BiosReadKey();
      // Long work that only polls the keyboard now and then.
      for (int i = 0; i < 200000; ++i) {
        if (i % 1000 == 0) BiosKeyWaiting();
      }
      ++steps;
    }
  });
  pc.Type("abc");
  pc.Settle();
  EXPECT_EQ(steps.load(), 3);
}

TEST(Lifecycle, DestroyingTheHostStopsARunningProgram) {
  std::atomic<bool> running{false};
  {
    Headless pc;
    pc.Start([&] {
      BiosReadKey();
      running = true;
      for (;;) BiosKeyWaiting();  // from now on never waits: only polls
    });
    pc.Type("x");
    pc.Release();  // the program never rests again, so no settle
    while (!running) std::this_thread::yield();
  }
  EXPECT_TRUE(running.load());
}

TEST(Lifecycle, ConsoleLinesAreKeptInOrder) {
  Headless pc;
  pc.Start([] {
    ConsoleWriteLine("* Yorla * ERROR *");
    ConsoleWriteLine("");
    DosExit(1);
  });
  EXPECT_EQ(pc.Finish(), 1);
  EXPECT_EQ(pc.ConsoleLines(), (std::vector<std::string>{"* Yorla * ERROR *", ""}));
}

int endingRuns = 0;
void CountEnding() {
  ++endingRuns;
  ConsoleWriteLine("saved");
}

TEST(Lifecycle, EndingFromOutsideRunsTheHandlerThenEnds) {
  endingRuns = 0;
  Headless pc;
  pc.Start([] {
    HostSetEndingHandler(CountEnding);
    for (;;) BiosReadKey();
  });
  pc.EndSession(129);
  EXPECT_EQ(pc.Finish(), 129);
  EXPECT_EQ(endingRuns, 1);
  EXPECT_EQ(pc.ConsoleLines(), std::vector<std::string>{"saved"});
}

TEST(Lifecycle, EndingWithoutHandlerJustEnds) {
  Headless pc;
  pc.Start([] {
    for (;;) HostWaitEvent();
  });
  pc.EndSession(143);
  EXPECT_EQ(pc.Finish(), 143);
}

TEST(Lifecycle, AProgramThatDiesFailsTheTestOnItsThread) {
  Headless pc;
  EXPECT_THROW(pc.Start([] { throw std::runtime_error("boom"); }), std::runtime_error);
}

TEST(Lifecycle, InstalledDirectCallsReportTheirExit) {
  Headless pc;
  pc.Install();
  EXPECT_EQ(pc.CallDirect([] { DosExit(1); }), 1);
  EXPECT_TRUE(pc.Ended());
  EXPECT_EQ(pc.CallDirect([] {}), kStillRunning);
}

}  // namespace

namespace {

TEST(Lifecycle, TheWholeProgramStartsAndWaitsOrEndsWithItsCode) {
  TempDir dir;
  {
    Headless pc({.StartDir = dir.Path()});
    pc.Start();
    EXPECT_FALSE(pc.Ended()) << ScreenDump(pc);  // waiting for a key at its title
    EXPECT_EQ(pc.Finish(), kStillRunning);
  }
  Headless mono({.StartDir = dir.Path(), .Display = Adapter::Monochrome});
  mono.Start();
  EXPECT_EQ(mono.Finish(), 1);  // no usable adapter: the error screen on the console
  EXPECT_FALSE(mono.ConsoleLines().empty());
}

}  // namespace
