// Running yorla-render in the background for a print job.
#include "platform/render_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>

#include "platform/dos_host_io.h"
#include "platform/spawn_program.h"

namespace {

constexpr const char kRenderProgramName[] = "yorla-render";

bool Runnable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Reaps the run's process when it has ended; true with its status then.
bool Reaped(RenderRunRec& run, int& status) {
  pid_t got;
  do {
    got = waitpid(run.Pid, &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return false;
  if (got < 0) status = -1;  // not ours any more: nothing to learn from it
  return true;
}

void ClosePid(RenderRunRec& run) {
  if (run.PidFd >= 0) close(run.PidFd);
  run.PidFd = -1;
  run.Pid = -1;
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

int RenderJobStream(const std::vector<uint8_t>& bytes) {
  int fd = memfd_create("yorla-print-job", MFD_CLOEXEC);
  if (fd < 0) return -1;
  if (WriteAll(fd, bytes.data(), bytes.size()) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool StartRenderRun(const std::string& program, const std::vector<std::string>& args,
                    RenderRunRec& run) {
  if (program.empty() || run.Stream < 0 || lseek(run.Stream, 0, SEEK_SET) != 0) return false;
  const SpawnedRec child = SpawnProgram(program, args, SpawnPlanRec{run.Stream, -1, true});
  if (child.Pid < 0) return false;
  run.Pid = child.Pid;
  run.PidFd = child.PidFd;
  run.StartedMs = MonotonicMs();
  return true;
}

bool RenderRunEnded(RenderRunRec& run, int& exitCode) {
  exitCode = -1;
  if (run.Pid < 0) return true;
  if (run.PidFd >= 0) {
    // The descriptor is readable once the process has ended: no system call on the process
    // itself while it runs.
    pollfd p{run.PidFd, POLLIN, 0};
    int ready = poll(&p, 1, 0);
    if (ready == 0 && (run.LimitMs == 0 || MonotonicMs() - run.StartedMs < run.LimitMs)) {
      return false;
    }
    if (ready == 0) kill(run.Pid, SIGKILL);  // past its limit: whatever holds it, it stops
  } else if (run.LimitMs != 0 && MonotonicMs() - run.StartedMs >= run.LimitMs) {
    kill(run.Pid, SIGKILL);
  }
  int status = 0;
  if (!Reaped(run, status)) {
    if (run.PidFd >= 0) {
      // Killed just now: it is gone in a moment.
      pollfd p{run.PidFd, POLLIN, 0};
      poll(&p, 1, 1000);
    }
    if (!Reaped(run, status)) return false;
  }
  ClosePid(run);
  if (status >= 0 && WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  return true;
}

void DropRenderRun(RenderRunRec& run) {
  if (run.Pid >= 0) {
    kill(run.Pid, SIGKILL);
    int status = 0;
    while (waitpid(run.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    ClosePid(run);
  }
  if (run.Stream >= 0) close(run.Stream);
  run.Stream = -1;
}
