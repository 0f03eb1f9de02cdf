// A program of the editor's own (the print preview) run on the terminal the editor draws on:
// it gets the terminal as a program started from a shell finds it, the editor waits, and then
// takes the terminal over again and draws the whole screen.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/pc_state.h"
#include "platform/terminal/terminal_host.h"

extern char** environ;

int TerminalHost::RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                                int input) {
  if (terminalGone_ || tooSmall_) return -1;
  Flush();
  // No kitty key reports and no mouse reports: the program reads plain keys.
  if (decoder_.KittyAnswered) TtyWrite("\x1b[<u");
  if (mouse_) TtyWrite("\x1b[?1006l\x1b[?1002l\x1b[?1000l");

  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&files, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&files, TtyFd(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Every signal as a new program has it; the editor's handlers and mask stay with the editor.
  sigset_t everySignal, none;
  sigfillset(&everySignal);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &everySignal);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);

  int status = -1;
  if (rc == 0) {
    int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool ending = false;
    for (;;) {
      pollfd fds[2] = {{pidFd, POLLIN, 0}, {TtySignalFd(), POLLIN, 0}};
      int ready = poll(fds, pidFd >= 0 ? 2 : 0, pidFd >= 0 ? -1 : 50);
      if (ready < 0 && errno != EINTR) break;
      if (pidFd < 0 && waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        break;
      }
      if (pidFd >= 0 && (fds[0].revents & POLLIN) != 0) break;
      if (pidFd >= 0 && (fds[1].revents & POLLIN) != 0) {
        // An ending signal ends the program too (the session ends once it has gone); the
        // others (a resize) are the program's own business while it has the terminal.
        while (int sig = TtyTakeSignal()) {
          if (sig == SIGWINCH || sig == SIGTSTP || sig == SIGCONT) continue;
          PcRequestEnding(kSignalExitBase + sig);
          ending = true;
        }
        if (ending) kill(pid, SIGTERM);
      }
    }
    if (pid > 0) {
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    if (pidFd >= 0) close(pidFd);
  }
  TtyTakeOver(false);
  if (decoder_.KittyAnswered) TtyPushKitty();
  InvalidateWriter(writer_);
  CheckSize();
  Flush();
  if (rc != 0) return -1;
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
