// Starting a child program: its standard input and output, its session, and the signals it
// starts with whatever the editor has blocked or ignored.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/spawn_program.h"

namespace {

// Runs the child to its end and returns what it wrote on its standard output.
std::string RunAndRead(const std::string& program, const std::vector<std::string>& args,
                       int input, bool ownSession, pid_t* started = nullptr) {
  int out[2];
  if (pipe(out) != 0) return "(no pipe)";
  const SpawnedRec child = SpawnProgram(program, args, SpawnPlanRec{input, out[1], ownSession});
  close(out[1]);
  if (started != nullptr) *started = child.Pid;
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  if (child.Pid > 0) waitpid(child.Pid, nullptr, 0);
  if (child.PidFd >= 0) close(child.PidFd);
  return text;
}

// The value of a "Name:\tvalue" line of /proc/PID/status.
std::string StatusField(const std::string& status, const std::string& name) {
  const size_t at = status.find("\n" + name + ":\t");
  if (at == std::string::npos) return "ffffffffffffffff";
  const size_t from = at + name.size() + 3;
  return status.substr(from, status.find('\n', from) - from);
}

// The session of a process from its /proc/PID/stat line (the sixth field; the name in
// parentheses before it may hold blanks).
long SessionOf(const std::string& stat) {
  size_t p = stat.rfind(')');
  long field[4] = {};
  if (p == std::string::npos || std::sscanf(stat.c_str() + p + 1, " %*c %ld %ld %ld", &field[0], &field[1], &field[2]) != 3) return -1;
  return field[2];
}

TEST(SpawnProgram, InputAndOutputAreTheDescriptorsGiven) {
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(write(in[1], "job bytes\n", 10), 10);
  close(in[1]);
  EXPECT_EQ(RunAndRead("/bin/cat", {}, in[0], false), "job bytes\n");
  close(in[0]);
}

TEST(SpawnProgram, ArgumentsReachItAsTheyStand) {
  const int in = open("/dev/null", O_RDONLY);
  EXPECT_EQ(RunAndRead("/bin/echo", {"a b", "$HOME", "*"}, in, false), "a b $HOME *\n");
  close(in);
}

TEST(SpawnProgram, ItsOwnSessionOnlyWhenAskedFor) {
  const int in = open("/dev/null", O_RDONLY);
  pid_t pid = -1;
  EXPECT_EQ(SessionOf(RunAndRead("/bin/cat", {"/proc/self/stat"}, in, true, &pid)), pid);
  EXPECT_EQ(SessionOf(RunAndRead("/bin/cat", {"/proc/self/stat"}, in, false)), getsid(0));
  close(in);
}

TEST(SpawnProgram, StartsWithNoSignalBlockedOrIgnored) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR1);
  ASSERT_EQ(sigprocmask(SIG_BLOCK, &block, &old), 0);
  struct sigaction ignore{}, was{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGUSR2, &ignore, &was);
  const int in = open("/dev/null", O_RDONLY);
  const std::string status = RunAndRead("/bin/cat", {"/proc/self/status"}, in, false);
  close(in);
  sigaction(SIGUSR2, &was, nullptr);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  // The C library keeps two real-time signals of its own out of every set; the ones the editor
  // blocked and ignored must be as a new program has them.
  const unsigned long long blocked = std::stoull(StatusField(status, "SigBlk"), nullptr, 16);
  const unsigned long long ignored = std::stoull(StatusField(status, "SigIgn"), nullptr, 16);
  EXPECT_EQ(blocked & (1ull << (SIGUSR1 - 1)), 0u) << status;
  EXPECT_EQ(ignored & (1ull << (SIGUSR2 - 1)), 0u) << status;
}

TEST(SpawnProgram, AProgramThatCannotRunIsNoChild) {
  const int in = open("/dev/null", O_RDONLY);
  const SpawnedRec child = SpawnProgram("/nonexistent/yorla-render", {}, SpawnPlanRec{in, -1, true});
  close(in);
  EXPECT_EQ(child.Pid, -1);
  EXPECT_EQ(child.PidFd, -1);
}

}  // namespace
