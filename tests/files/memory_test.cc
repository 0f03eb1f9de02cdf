// Running out of memory never ends the program nor loses the text.
//
// The built editor runs under address-space limits swept 64 KiB apart around the point where
// loading a file stops fitting, in a directory crowded with long names (so that the listing
// the aliases need takes megabytes): each run opens what fits, saves under a new name, takes
// one more change and is hung up, and leaves the text in the new file and the emergency file,
// never an abort. Under small limits the editor says that memory is short and ends with exit
// code 1. And the emergency writer keeps the text when no allocation at all can be had.
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "../platform/pty_session.h"
#include "files/file_commands.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "platform/pc.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kMiB = 1024 * 1024;
constexpr int64_t kStep = 64 * 1024;
constexpr int kCrowd = 10000;  // other files beside the text
constexpr int kSignalled = 128;
constexpr char kStartRefused[] = "Yorla: not enough memory to start.";
constexpr char kMenuHint[] = "ESC for pulldown menu";  // drawn once the start-up is done
constexpr char kMessageEnd[] = "Press ESC";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

// A terminal session's wait status as an exit code, or 128 + the signal that ended it.
int ExitCode(int status) {
  if (status < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : kSignalled + WTERMSIG(status);
}

class MemoryLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kUnderAsan) {
      GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow: no address-space limit holds it";
    }
    if (access(PtySession::Binary().c_str(), X_OK) != 0) GTEST_SKIP() << "no editor binary";
    Dir = fs::canonical(MakeTempDir()).string();
    for (int i = 0; i < kCrowd; ++i) {
      std::ofstream(Dir + "/a rather long file name, number " + std::to_string(i) + ".txt");
    }
  }
  void TearDown() override {
    std::error_code ec;
    if (!Dir.empty()) fs::remove_all(Dir, ec);
  }

  // The editor on `name` under the limit, past its title box; false when it ended before.
  bool Start(PtySession& s, int64_t limit, const std::string& name, const std::string& sub = "") {
    s.AddressSpaceLimit = limit;
    if (!s.Start(Dir + sub, {name}, {"HOME=" + Dir, "TMPDIR=" + Dir})) return false;
    if (!WaitOrEnd(s, "Press any key", 0)) return false;
    s.Send("\r");
    return true;
  }

  // Reads until text shows after `from`; false when the program ended (or ms passed) first.
  static bool WaitOrEnd(PtySession& s, const std::string& text, size_t from, int ms = 20000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (s.Output.find(text, from) == std::string::npos) {
      if (s.Reaped()) {
        while (s.ReadSome(0)) {
        }
        return s.Output.find(text, from) != std::string::npos;
      }
      if (std::chrono::steady_clock::now() > until) return false;
      s.ReadSome(20);
    }
    return true;
  }

  // After the title box: the end of the start-up, each message of the open dismissed on the
  // way. Yields whether the file was read whole (no message); `started` is false when the
  // program ended (or hung) instead.
  static bool Opened(PtySession& s, bool& started) {
    started = false;
    size_t from = 0;
    bool whole = true;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      size_t hint = s.Output.find(kMenuHint, from);
      size_t message = s.Output.find(kMessageEnd, from);
      if (message != std::string::npos && (hint == std::string::npos || message < hint)) {
        whole = false;
        from = message + 1;
        s.Send("\x1b");
        continue;
      }
      if (hint != std::string::npos) {
        started = true;
        return whole;
      }
      if (s.Reaped() || std::chrono::steady_clock::now() > until) return whole;
      s.ReadSome(20);
    }
  }

  // Bytes of a saved text: `typed` in front of the first line, then a prefix of the file's
  // bytes, then the end marks.
  bool HoldsTheText(const std::string& name, const std::string& typed) const {
    Bytes saved = ReadHostFile(Dir + "/" + name);
    if (saved.size() < typed.size() + 2 || saved.compare(0, typed.size(), typed) != 0) return false;
    if (saved.substr(saved.size() - 2) != "\x1a\x1a") return false;
    Bytes rest = saved.substr(typed.size(), saved.size() - typed.size() - 2);
    return Big.compare(0, rest.size(), rest) == 0;
  }

  std::string Dir;
  Bytes Big;
};

// The sweep's size and the file's, wider in bench/memory_limits.sh.
int FromEnv(const char* name, int otherwise) {
  const char* v = std::getenv(name);
  return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : otherwise;
}

TEST_F(MemoryLimits, ASaveAsAndAHangUpKeepTheTextAtEveryLimit) {
  const int below = FromEnv("YORLA_MEMORY_STEPS", 12), above = FromEnv("YORLA_MEMORY_STEPS", 3);
  const int64_t bytes = int64_t{FromEnv("YORLA_MEMORY_FILE_MB", 4)} * 1'000'000;
  for (int i = 0; static_cast<int64_t>(Big.size()) < bytes; ++i) {
    Big += "line " + std::to_string(i) + " of a long file\r\n";
  }
  Big += "\x1a\x1a";  // the own form, which a save keeps
  WriteHostFile(Dir + "/big.txt", Big);
  // Where the file begins to fit whole.
  auto wholeAt = [&](int64_t limit) {
    PtySession s;
    bool started = false;
    return Start(s, limit, "big.txt") && Opened(s, started) && started;
  };
  int64_t low = 8 * kMiB, high = std::max<int64_t>(256 * kMiB, 4 * bytes + 64 * kMiB);
  ASSERT_TRUE(wholeAt(high));
  ASSERT_FALSE(wholeAt(low));
  while (high - low > kStep) {
    int64_t mid = (low + high) / 2 / kStep * kStep;
    (wholeAt(mid) ? high : low) = mid;
  }
  int whole = 0, partial = 0;
  for (int64_t limit = high - below * kStep; limit <= high + above * kStep; limit += kStep) {
    SCOPED_TRACE("limit " + std::to_string(limit - high) + " bytes from the point");
    for (const char* name : {"out.txt", "out.sav", "big.sav", "yorla.sav"}) {
      fs::remove(Dir + "/" + name);
    }
    PtySession s;
    bool started = false;
    ASSERT_TRUE(Start(s, limit, "big.txt")) << "exit " << ExitCode(s.WaitExit());
    (Opened(s, started) ? whole : partial)++;
    ASSERT_TRUE(started) << "exit " << ExitCode(s.Status);
    // x typed, the text saved under a new name, y typed after it, the terminal hung up.
    s.Send("x");
    size_t from = s.Output.size();
    s.Send("\x1b");
    ASSERT_TRUE(WaitOrEnd(s, "ESC to exit menu", from));
    s.Send("f");
    ASSERT_TRUE(WaitOrEnd(s, "ogged dir", from));  // the drop-down (its letters stand out)
    s.Send("a");
    ASSERT_TRUE(WaitOrEnd(s, "Filename:", from));
    from = s.Output.size();
    s.Send("out.txt\r");
    // The save ends with the new file in place, or with a message that it failed.
    for (int waits = 0; !fs::exists(Dir + "/out.txt"); ++waits) {
      ASSERT_FALSE(s.Reaped()) << "exit " << ExitCode(s.Status);
      ASSERT_LT(waits, 400) << "the save never ended";
      if (s.Output.find(kMessageEnd, from) != std::string::npos) {
        s.Send("\x1b");
        break;
      }
      s.ReadSome(50);
    }
    s.Quiet(100);
    // y typed, and the menu opened and closed after it: once the menu shows, y is in.
    from = s.Output.size();
    s.Send("y");
    s.Send("\x1b");
    ASSERT_TRUE(WaitOrEnd(s, "ESC to exit menu", from));
    from = s.Output.size();
    s.Send("\x1b");
    ASSERT_TRUE(WaitOrEnd(s, kMenuHint, from));
    kill(s.Pid, SIGHUP);
    int code = ExitCode(s.WaitExit(20000));
    EXPECT_EQ(code, kSignalled + SIGHUP) << "the hang-up did not end the program as it should";
    if (fs::exists(Dir + "/out.txt")) { EXPECT_TRUE(HoldsTheText("out.txt", "x")); }
    int kept = 0;
    for (const char* name : {"out.sav", "big.sav", "yorla.sav"}) {
      if (!fs::exists(Dir + "/" + name)) continue;
      ++kept;
      EXPECT_TRUE(HoldsTheText(name, "xy")) << name;
    }
    EXPECT_EQ(kept, 1) << "the last change is in no emergency file";
  }
  // The sweep reached from limits where the file could not be read whole to where it could.
  EXPECT_GT(whole, 0);
  EXPECT_GT(partial, 0);
}

TEST_F(MemoryLimits, TooLittleToStartSaysSoAndEndsWithExitCode1) {
  // In the crowded directory, whose listing takes megabytes, and in one of its own, where the
  // point lies just above what the program and its libraries take.
  fs::create_directory(Dir + "/plain");
  for (const std::string sub : {"", "/plain"}) {
    SCOPED_TRACE("in " + (sub.empty() ? std::string("the crowded directory") : sub));
    WriteHostFile(Dir + sub + "/letter.txt", "Hello\r\n");
    // 1: said and ended; 0: started; 2: the system could not even load the program.
    auto runAt = [&](int64_t limit) {
      PtySession s;
      if (Start(s, limit, "letter.txt", sub)) {
        bool started = false;
        Opened(s, started);
        if (started) return 0;
      }
      int code = ExitCode(s.WaitExit(20000));
      // Below some megabytes the system cannot even load the program and its libraries: the
      // loader's line, or a library failing in its own start before the program's (GnuTLS
      // and pixman under cairo and CUPS), with nothing of the editor's written - no terminal
      // taken over, no line of its own. An exception that escaped is never of that kind.
      auto shows = [&s](const char* text) { return s.Output.find(text) != std::string::npos; };
      if (!shows("\x1b") && !shows("Yorla") && !shows("terminate called") && code != 1) {
        return 2;
      }
      EXPECT_EQ(code, 1) << "limit " << limit << ": "
                         << ::testing::PrintToString(s.Output.substr(0, 300));
      EXPECT_NE(s.Output.find(kStartRefused), std::string::npos) << "limit " << limit;
      return 1;
    };
    // Two points: where the program can be loaded at all, and where it starts.
    auto point = [&](int64_t low, int64_t high, int below) {
      while (high - low > kStep) {
        int64_t mid = (low + high) / 2 / kStep * kStep;
        (runAt(mid) < below ? high : low) = mid;
      }
      return high;
    };
    ASSERT_EQ(runAt(512 * kMiB), 0);
    const int64_t starts = point(kMiB, 512 * kMiB, 1);
    const int64_t loads = point(kMiB, starts, 2);
    int refused = 0, started = 0;
    for (int64_t at : {loads, starts}) {
      for (int64_t limit = at - 8 * kStep; limit <= at + 8 * kStep; limit += kStep) {
        int r = runAt(limit);
        refused += r == 1;
        started += r == 0;
      }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(started, 0);
  }
}

// The emergency writer when no allocation at all can be had: a process of its own (this test
// program, started afresh) whose every allocation fails once the text is in it.
int64_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmSize:") {
      int64_t kb = 0;
      status >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

// Takes every byte the system would still give (kept, never released).
void UseUpMemory() {
  for (size_t n = size_t{1} << 30; n >= 16; n /= 2) {
    while (void* p = std::malloc(n)) std::memset(p, 1, n < 4096 ? n : 4096);
  }
}

int InChild(const std::string& dir) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::string self = fs::read_symlink("/proc/self/exe");
    setenv("YORLA_MEMORY_CHILD", dir.c_str(), 1);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1);
    execl(self.c_str(), self.c_str(), "--gtest_filter=MemoryChild.Run",
          static_cast<char*>(nullptr));
    _exit(9);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return ExitCode(status);
}

TEST(MemoryChild, Run) {
  const char* dir = std::getenv("YORLA_MEMORY_CHILD");
  if (dir == nullptr) GTEST_SKIP() << "runs inside EmergencyWriter.KeepsTheTextWithNoMemoryAtAll";
  HeadlessConfig config;
  config.StartDir = dir;
  Headless pc(config);
  mallopt(M_ARENA_MAX, 1);
  pc.Start([&] {
    DosGetCurDir(0, LoggedDir);
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    HeapKeepReserve();
    CurrentFileName = DosPathOf(dir) + "\\LETTER.TXT";
    NoFile = false;
    ReadTextFile(CurrentFileName);
    CurrentWindow->CurLine->Text[1] = 'J';
    TextChanged = true;
    KeepCrashPlaces();  // as the idle pass does
    HeapReleaseEndingReserve();  // the reserve is gone too
    const auto now = static_cast<rlim_t>(AddressSpaceInUse());
    struct rlimit r{now, now};
    setrlimit(RLIMIT_AS, &r);
    UseUpMemory();
    SaveOnEnding();  // the terminal is closed
    // Nothing more can be had here: the process ends at once.
    std::fflush(nullptr);
    _exit(0);
  });
  pc.Settle();
  _exit(9);
}

TEST(EmergencyWriter, KeepsTheTextWithNoMemoryAtAll) {
  if (kUnderAsan) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
  std::string dir = MakeTempDir();
  WriteHostFile(dir + "/letter.txt", "Hello\r\nworld\r\n");
  EXPECT_EQ(InChild(dir), 0);
  EXPECT_EQ(ReadHostFile(dir + "/letter.sav"), "Jello\r\nworld\x1a\x1a");
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
