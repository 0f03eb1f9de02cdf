// The editor in a real terminal, ended from outside: every signal whose default would end it
// keeps the unsaved text in a .sav file and gives the terminal back; a crash signal writes the
// text too; a terminal that reads nothing holds none of that up; the last places of the file;
// the error beep holds nothing up either.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "pty_session.h"
#include "platform/pc.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/tty.h"
#include "ui/dialogs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr char kLeaveAlternateScreen[] = "\x1b[?1049l";
constexpr char kPasteModeOff[] = "\x1b[?2004l";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

std::string MakeDir() {
  std::string pattern = (fs::temp_directory_path() / "ytXXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return fs::canonical(pattern).string();
}

constexpr char kOwnHello[] = "Hello\x1a\x1a";

// The editor on letter.txt ("Hello" in the editor's own form) with "X" typed in front: a changed
// text, all drawn.
bool StartChanged(PtySession& s, const std::string& dir, const std::vector<std::string>& env = {},
                  const std::vector<std::string>& prefix = {}) {
  WriteHostFile(dir + "/letter.txt", kOwnHello);
  if (!s.Start(dir, {"letter.txt"}, env, prefix)) return false;
  if (!s.WaitFor("Press any key")) return false;
  s.Send(" ");
  s.Quiet();
  s.Send("X");
  s.Quiet();
  return true;
}

constexpr char kChangedText[] = "XHello\x1a\x1a";

constexpr uid_t kNobody = 65534;
const std::vector<std::string> kAsNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                            "--clear-groups"};

// Runs the editor as the test's own user, or as the ordinary user nobody in a directory given to
// them; "" when it can, else why not.
std::string RunAs(bool ordinaryUser, const std::string& dir, std::vector<std::string>& prefix) {
  prefix.clear();
  if (!ordinaryUser) return "";
  if (geteuid() != 0) return "needs root to run the editor as another user";
  if (access(kAsNobody[0].c_str(), X_OK) != 0) return "needs setpriv";
  if (chown(dir.c_str(), kNobody, kNobody) != 0) return "cannot hand the directory over";
  prefix = kAsNobody;
  return "";
}

struct SignalCase {
  const char* Name;
  int Sig;
};

const SignalCase kEndingSignals[] = {
    {"TERM", SIGTERM},     {"HUP", SIGHUP},       {"INT", SIGINT},   {"USR1", SIGUSR1},
    {"USR2", SIGUSR2},     {"ALRM", SIGALRM},     {"PWR", SIGPWR},   {"VTALRM", SIGVTALRM},
    {"PROF", SIGPROF},     {"XCPU", SIGXCPU},     {"STKFLT", SIGSTKFLT}, {"IO", SIGIO},
    {"RTMIN", 0},          {"RTMAX", -1},
};

int SignalOf(const SignalCase& c) { return c.Sig == 0 ? SIGRTMIN : c.Sig < 0 ? SIGRTMAX : c.Sig; }

// Each signal, run by the test's user (root here) and by an ordinary user.
using SignalRun = std::tuple<SignalCase, bool>;

std::string RunName(const ::testing::TestParamInfo<SignalRun>& info) {
  return std::string(std::get<0>(info.param).Name) + (std::get<1>(info.param) ? "_user" : "");
}

class EndingSignal : public ::testing::TestWithParam<SignalRun> {};

// Keeps the text and restores the terminal.
TEST_P(EndingSignal, KeepsTheText) {
  TempDir dir;
  std::vector<std::string> prefix;
  if (std::string why = RunAs(std::get<1>(GetParam()), dir.Path(), prefix); !why.empty()) {
    GTEST_SKIP() << why;
  }
  PtySession s;
  ASSERT_TRUE(StartChanged(s, dir.Path(), {}, prefix)) << s.Error << s.Output;
  const int sig = SignalOf(std::get<0>(GetParam()));
  size_t mark = s.Output.size();
  kill(s.Pid, sig);
  int status = s.WaitExit();
  ASSERT_NE(status, -1) << "still running after the signal";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
  EXPECT_EQ(ReadHostFile(dir.Path() + "/letter.sav"), kChangedText);
  EXPECT_EQ(ReadHostFile(dir.Path() + "/letter.txt"), kOwnHello);
  std::string after = s.Output.substr(mark);
  EXPECT_NE(after.find(kLeaveAlternateScreen), std::string::npos);
  EXPECT_NE(after.find(kPasteModeOff), std::string::npos);
  EXPECT_NE(after.find(kMouseOff), std::string::npos) << "mouse reports left on";
  EXPECT_NE(after.find("written to " + dir.Path() + "/letter.sav"), std::string::npos) << after;
  EXPECT_TRUE(s.ModesRestored());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Combine(::testing::ValuesIn(kEndingSignals), ::testing::Bool()),
                         RunName);

const SignalCase kCrashSignals[] = {
    {"SEGV", SIGSEGV}, {"BUS", SIGBUS},   {"ILL", SIGILL},   {"FPE", SIGFPE},
    {"ABRT", SIGABRT}, {"QUIT", SIGQUIT}, {"TRAP", SIGTRAP}, {"SYS", SIGSYS},
};

class CrashSignal : public ::testing::TestWithParam<SignalRun> {};

// Writes the text restores the terminal and ends as the signal would.
TEST_P(CrashSignal, WritesTheText) {
  TempDir dir;
  std::vector<std::string> prefix;
  if (std::string why = RunAs(std::get<1>(GetParam()), dir.Path(), prefix); !why.empty()) {
    GTEST_SKIP() << why;
  }
  WriteHostFile(dir.Path() + "/letter.sav", "an earlier emergency file");
  PtySession s;
  ASSERT_TRUE(StartChanged(s, dir.Path(), {}, prefix)) << s.Error << s.Output;
  const int sig = std::get<0>(GetParam()).Sig;
  size_t mark = s.Output.size();
  kill(s.Pid, sig);
  int status = s.WaitExit();
  ASSERT_NE(status, -1) << "still running after the signal";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), sig);
  // A new file: the earlier one is left alone.
  EXPECT_EQ(ReadHostFile(dir.Path() + "/letter.sav"), "an earlier emergency file");
  EXPECT_EQ(ReadHostFile(dir.Path() + "/letter.sa1"), kChangedText);
  std::string after = s.Output.substr(mark);
  EXPECT_NE(after.find(kLeaveAlternateScreen), std::string::npos);
  EXPECT_NE(after.find(kMouseOff), std::string::npos) << "mouse reports left on";
  EXPECT_NE(after.find("were written to " + dir.Path() + "/letter.sa1"), std::string::npos)
      << after;
  EXPECT_TRUE(s.ModesRestored());
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashSignal,
                         ::testing::Combine(::testing::ValuesIn(kCrashSignals), ::testing::Bool()),
                         RunName);

// Root's crash copy of another user's private file is theirs and no more readable than it.
TEST(CrashSignalCopy, KeepsTheFilesOwnerAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own a file for another user";
  TempDir dir;
  PtySession s;
  WriteHostFile(dir.Path() + "/letter.txt", kOwnHello);
  ASSERT_EQ(chown((dir.Path() + "/letter.txt").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod((dir.Path() + "/letter.txt").c_str(), 04640), 0);
  ASSERT_TRUE(StartChanged(s, dir.Path())) << s.Error << s.Output;
  kill(s.Pid, SIGSEGV);
  ASSERT_NE(s.WaitExit(), -1);
  struct stat st;
  ASSERT_EQ(stat((dir.Path() + "/letter.sav").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "no set-ID bit, no wider access";
  EXPECT_EQ(ReadHostFile(dir.Path() + "/letter.sav"), kChangedText);
}

// Output the terminal never reads: every resize makes the editor draw the whole screen again,
// until the terminal's buffer is full and a write can go no further.
TEST(StalledTerminal, ATerminateRequestStillSavesTheTextAndEnds) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartChanged(s, dir.Path())) << s.Error << s.Output;
  for (int i = 0; i < 120; ++i) {
    struct winsize ws = {static_cast<unsigned short>(25 + i % 2), 80, 0, 0};
    ioctl(s.Master, TIOCSWINSZ, &ws);
    usleep(10000);
  }
  kill(s.Pid, SIGTERM);
  // Not a timing: a program held up by the terminal never gets here at all.
  int status = s.WaitExit(10000, false);
  ASSERT_NE(status, -1) << "held up by the terminal";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_EQ(ReadHostFile(dir.Path() + "/letter.sav"), kChangedText);
}

// An ordinary user whose file lies in a directory they may not write, started there: the
// emergency file goes to the home directory, and without one that takes it, to the temporary
// directory. The same for a crash.
TEST(LastPlaces, HomeThenTemporaryDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the editor as another user";
  if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv";
  struct Case {
    const char* Name;
    bool HomeWritable;
    int Sig;
    const char* Expected;  // below the test directory
  } cases[] = {
      {"hang-up, home", true, SIGHUP, "home/yorla.sav"},
      {"hang-up, temporary directory", false, SIGHUP, "tmp/yorla.sav"},
      {"crash, home", true, SIGSEGV, "home/yorla.sav"},
      {"crash, temporary directory", false, SIGSEGV, "tmp/yorla.sav"},
  };
  for (const Case& c : cases) {
    std::string dir = MakeDir();
    ASSERT_FALSE(dir.empty());
    chmod(dir.c_str(), 0755);  // the user may read it, not write it
    for (const char* sub : {"home", "tmp"}) {
      std::string d = dir + "/" + sub;
      mkdir(d.c_str(), 0755);
      if (std::string(sub) == "tmp" || c.HomeWritable) {
        if (chown(d.c_str(), kNobody, kNobody) != 0) GTEST_SKIP() << "cannot hand a directory over";
      }
    }
    PtySession s;
    std::vector<std::string> env = {"HOME=" + dir + "/home", "TMPDIR=" + dir + "/tmp"};
    ASSERT_TRUE(StartChanged(s, dir, env, kAsNobody))
        << c.Name << ": " << s.Error << s.Output;
    if (s.Output.find("Could not find") != std::string::npos) {
      GTEST_SKIP() << "the ordinary user cannot read the build directory";
    }
    size_t mark = s.Output.size();
    kill(s.Pid, c.Sig);
    ASSERT_NE(s.WaitExit(), -1) << c.Name;
    EXPECT_EQ(ReadHostFile(dir + "/" + c.Expected), kChangedText) << c.Name;
    EXPECT_FALSE(fs::exists(dir + "/letter.sav")) << c.Name;
    EXPECT_NE(s.Output.find("written to " + dir + "/" + c.Expected, mark), std::string::npos)
        << c.Name << ": " << s.Output.substr(mark);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

}  // namespace

namespace {

// The error beep rings the terminal's bell and goes on: the tone's delay sleeps nothing, so the
// frame that shows the key typed next is not held back. A pause without a tone still sleeps.
TEST(TerminalBeep, TheErrorBeepRingsTheBellWithoutPausing) {
  TerminalHost host;  // not opened: the bell goes nowhere, the pauses are counted
  Host* before = PcHost();
  PcSetHost(&host);
  Beep();
  EXPECT_EQ(host.PausedMs(), 0);
  SpeakerDelay(3);  // silent
  EXPECT_EQ(host.PausedMs(), 3);
  PcSetHost(before);
}

// In a terminal: the beep of a refused key reaches it as BEL, and the key typed after it shows.
TEST(TerminalBeep, TheBellReachesTheTerminalAndTheNextKeyShows) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartChanged(s, dir.Path())) << s.Error << s.Output;
  const size_t mark = s.Output.size();
  s.Send("\x1e" "Y");  // ^^: nothing to redo, so it beeps; then a letter
  ASSERT_TRUE(s.WaitFor("\a", mark)) << "no bell";
  EXPECT_TRUE(s.WaitFor("Y", s.Output.find('\a', mark))) << "the letter after the beep never showed";
  kill(s.Pid, SIGKILL);
  s.WaitExit();
}

}  // namespace

namespace {

int* volatile nowhere = nullptr;

// A crash handler that faults itself: the first part of its line is kept, and the terminal is
// still given back before the signal ends the process. The fault is meant: the sanitizer build
// must let it happen rather than report it.
__attribute__((no_sanitize("undefined"))) void FaultingCrashHandler(char* message, int size) {
  std::snprintf(message, static_cast<size_t>(size), "Yorla: the first part");
  *nowhere = 1;
  std::snprintf(message, static_cast<size_t>(size), "Yorla: never reached");
}

// A second fault in the crash handler still restores the terminal.
TEST(CrashGuard, SecondFaultStillRestoresTheTerminal) {
  int master = -1, slave = -1;
  struct winsize ws = {25, 80, 0, 0};
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 1);
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    std::string error;
    if (!TtyOpen(error)) _exit(100);
    TtyTakeOver(false);
    HostSetCrashHandler(FaultingCrashHandler);
    raise(SIGSEGV);
    _exit(101);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string out;
  char buf[4096];
  struct pollfd p = {master, POLLIN, 0};
  while (poll(&p, 1, 200) > 0) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(master);
  close(slave);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  size_t leave = out.find(kLeaveAlternateScreen);
  size_t line = out.find("Yorla: the first part");
  EXPECT_NE(leave, std::string::npos);
  EXPECT_NE(line, std::string::npos) << out;
  EXPECT_LT(leave, line) << "the line comes after the terminal is back";
  EXPECT_EQ(out.find("never reached"), std::string::npos);
}

}  // namespace
