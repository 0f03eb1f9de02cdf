// Running yorla-render for a CUPS job.
#include "platform/render_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>

extern char** environ;

namespace {

constexpr const char kRenderProgramName[] = "yorla-render";
// The program gives up on a silent server by itself (a few tens of seconds at most); past this
// it is stopped, whatever holds it, and the job counts as not printed.
constexpr int kPrintLimitMs = 180 * 1000;

bool Runnable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// Writes all of `job` to `fd`; false when the file in memory cannot hold it.
bool WriteAll(int fd, const std::vector<uint8_t>& job) {
  size_t done = 0;
  while (done < job.size()) {
    ssize_t n = write(fd, job.data() + done, job.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return lseek(fd, 0, SEEK_SET) == 0;
}

// Waits for the child to end, at most kPrintLimitMs; true with its status when it ended.
bool WaitForChild(pid_t pid, int& status) {
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    do {
      ready = poll(&p, 1, kPrintLimitMs);
    } while (ready < 0 && errno == EINTR);  // a signal noted for the editor: wait on
    close(fd);
    if (ready == 0) kill(pid, SIGKILL);
  }
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace

std::string RenderProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    std::string self(buf, static_cast<size_t>(n));
    std::string beside = self.substr(0, self.rfind('/') + 1) + kRenderProgramName;
    if (Runnable(beside)) return beside;
  }
#ifdef YORLA_RENDER_INSTALLED
  if (Runnable(YORLA_RENDER_INSTALLED)) return YORLA_RENDER_INSTALLED;
#endif
  return "";
}

bool PrintJobThroughCups(const std::string& program, const std::vector<uint8_t>& job,
                         const std::string& queue, const std::string& title, int pins,
                         const std::string& keepDir) {
  if (program.empty()) return false;
  int in = memfd_create("yorla-print-job", MFD_CLOEXEC);
  if (in < 0) return false;
  if (!WriteAll(in, job)) {
    close(in);
    return false;
  }
  std::vector<std::string> args = {program, "--print=" + queue, "--title=" + title,
                                   "--pins=" + std::to_string(pins)};
  if (!keepDir.empty()) args.push_back("--keep=" + keepDir);
  args.push_back("--");
  args.push_back("-");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&files, in, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Its own session: no controlling terminal, none of the terminal's signals; every signal as
  // a new program has it (the editor's own handlers and mask stay with the editor).
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF |
                                      POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  close(in);
  if (rc != 0) return false;
  int status = 0;
  return WaitForChild(pid, status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
