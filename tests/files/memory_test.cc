// Running out of memory never ends the program nor loses the text: under address-space limits
// swept around the point where loading a file fails, a save under a new name and a hang-up
// after it leave the text whole in the new file or in the emergency file; too little memory to
// start says so and ends with exit code 1. Each limit is tried in a child process of its own.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/file_access.h"
#include "files/file_commands.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "frame/keyboard.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kStep = 64 * 1024;
constexpr int kEnded = 3;     // the hang-up's exit code
constexpr int kStarted = 4;   // the program started and waited for a key
constexpr int kBroken = 9;    // anything else went wrong in the child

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

void LimitAddressSpace(int64_t bytes) {
  if (bytes < (1 << 20)) bytes = 1 << 20;
  struct rlimit r{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  setrlimit(RLIMIT_AS, &r);
}

// A scenario run as the program in a process of its own, started afresh from this test
// program (a fork of a process that has run other tests would bring the free room of its
// allocator along, which no limit sees). Its exit code, or 128 + the signal that ended it.
int InChild(const std::string& scenario, const std::string& dir, int64_t extra) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::string self = fs::read_symlink("/proc/self/exe");
    std::string request = scenario + " " + std::to_string(extra) + " " + dir;
    setenv("YORLA_MEMORY_CHILD", request.c_str(), 1);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1);
    execl(self.c_str(), self.c_str(), "--gtest_filter=MemoryChild.Run", static_cast<char*>(nullptr));
    _exit(kBroken);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A command that meets memory refused outside the heap stops, as the main loop has it.
void AsACommand(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    HeapReleaseReserve();
  }
}

// "read": the file opened under the limit; 0 when it was read whole. "save": then saved under
// a new name, then the terminal closed (the ending handler); kEnded. "start": the whole
// program started; 1 with the message, or kStarted.
int RunScenario(const std::string& scenario, int64_t extra, const std::string& dir) {
  HeadlessConfig config;
  config.StartDir = dir;
  if (scenario == "start") config.Args = {"letter.txt"};
  Headless pc(config);
  const std::string dos = DosPathOf(dir);
  if (scenario == "start") {
    pc.Install();
    pc.Enter();  // the title box
    LimitAddressSpace(AddressSpaceInUse() + extra);
    int ended = kStarted;
    try {
      ended = pc.CallDirect([] { RunEditor(); });
    } catch (const std::bad_alloc&) {
      return kBroken;
    } catch (...) {
      // the program waits for the next key: it started
    }
    if (ended == kStarted) return kStarted;
    std::vector<std::string> lines = pc.ConsoleLines();
    bool said = !lines.empty() && lines.back() == "Yorla: not enough memory to start.";
    return ended == 1 && said ? 1 : kBroken;
  }
  const std::string big = dos + "\\BIG.TXT", out = dos + "\\OUT.TXT";
  const bool saveAndEnd = scenario == "save";
  int result = kBroken;
  // One arena, as the program has on its single thread: a thread's own arena is mapped ahead
  // in one piece and would grow past the limit unchecked.
  mallopt(M_ARENA_MAX, 1);
  pc.Start([&] {
    DosGetCurDir(0, LoggedDir);
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    HeapKeepReserve();  // as start-up sets it aside
    CurrentFileName = big;
    NoFile = false;
    LimitAddressSpace(AddressSpaceInUse() + extra);
    AsACommand([&] { ReadTextFile(big); });
    result = ReadStoppedEarly ? 1 : 0;
    if (!saveAndEnd) return;
    TextChanged = true;
    LastMessage = 0;
    bool written = false;
    AsACommand([&] { written = WriteLines(out, FirstLine(), nullptr); });
    result = kBroken;
    if (!written && LastMessage == 0) return;  // a failure not reported
    TextChanged = true;
    SaveOnEnding();  // the terminal is closed: the ending handler
    result = kEnded;
  });
  // Every message waits for ESC.
  for (int i = 0; i < 50 && !pc.Ended(); ++i) {
    pc.Esc();
    pc.Settle();
  }
  return pc.Ended() ? result : kBroken;
}

TEST(MemoryChild, Run) {
  const char* request = std::getenv("YORLA_MEMORY_CHILD");
  if (request == nullptr) GTEST_SKIP() << "runs inside the OutOfMemory tests";
  std::istringstream in(request);
  std::string scenario, dir;
  int64_t extra = 0;
  in >> scenario >> extra >> dir;
  int code = kBroken;
  try {
    code = RunScenario(scenario, extra, dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "child: %s\n", e.what());
  }
  std::fflush(nullptr);
  _exit(code);
}

class OutOfMemory : public FilesDir {
 protected:
  // Bytes as the text file format writes a prefix of the big file: the prefix, then the end marks.
  bool HoldsAPrefix(const std::string& name) const {
    Bytes saved = ReadHostFile(Host(name));
    if (saved.size() < 2 || saved.substr(saved.size() - 2) != "\x1a\x1a") return false;
    saved.resize(saved.size() - 2);
    return Big.compare(0, saved.size(), saved) == 0;
  }
  Bytes Big;
};

TEST_F(OutOfMemory, ASaveAsAndAHangUpKeepTheTextAtEveryLimit) {
  for (int i = 0; Big.size() < 4'000'000; ++i) Big += "line " + std::to_string(i) + " of a long file\r\n";
  WriteHostFile(Host("big.txt"), Big);
  // Where reading the whole file begins to fit. (The limit counts from what the child has
  // mapped, free room of its allocator included, so the point may lie below it.)
  int64_t low = -64 * 1024 * 1024, high = 256 * 1024 * 1024;
  ASSERT_EQ(InChild("read", Dir, high), 0);
  ASSERT_NE(InChild("read", Dir, low), 0);
  while (high - low > kStep) {
    int64_t mid = (low + high) / 2;
    (InChild("read", Dir, mid) == 0 ? high : low) = mid;
  }
  int whole = 0, partial = 0;
  for (int64_t extra = high - 16 * kStep; extra <= high + 16 * kStep; extra += kStep) {
    SCOPED_TRACE(extra - high);
    for (const char* name : {"out.txt", "big.sav", "yorla.sav"}) fs::remove(Host(name));
    ASSERT_EQ(InChild("save", Dir, extra), kEnded) << "the child did not end as a hang-up does";
    bool saved = fs::exists(Host("out.txt"));
    bool kept = fs::exists(Host("big.sav")) || fs::exists(Host("yorla.sav"));
    EXPECT_TRUE(saved || kept) << "the text is nowhere";
    for (const char* name : {"out.txt", "big.sav", "yorla.sav"}) {
      if (fs::exists(Host(name))) {
        EXPECT_TRUE(HoldsAPrefix(name)) << name;
        (ReadHostFile(Host(name)).size() == Big.size() + 2 ? whole : partial)++;
      }
    }
  }
  // The sweep reached from limits where the file could not be read whole to where it could.
  EXPECT_GT(whole, 0);
  EXPECT_GT(partial, 0);
}

TEST_F(OutOfMemory, TooLittleToStartSaysSoAndEndsWithExitCode1) {
  WriteHostFile(Host("letter.txt"), "Hello\r\n");
  int refused = 0, started = 0;
  for (int64_t extra = -8 * 1024 * 1024; extra <= 24 * 1024 * 1024; extra += 512 * 1024) {
    SCOPED_TRACE(extra);
    int code = InChild("start", Dir, extra);
    ASSERT_TRUE(code == 1 || code == kStarted) << "exit " << code;
    (code == 1 ? refused : started)++;
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(started, 0);
}

}  // namespace
