// A program of the editor's own (the print preview) run on the terminal the editor draws on:
// it gets the terminal as a program started from a shell finds it, the editor waits, and then
// takes the terminal over again and draws the whole screen.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/pc_state.h"
#include "platform/spawn_program.h"
#include "platform/terminal/terminal_host.h"

int TerminalHost::RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                                int input) {
  if (terminalGone_ || tooSmall_) return -1;
  Flush();
  // No kitty key reports and no mouse reports: the program reads plain keys.
  if (decoder_.KittyAnswered) TtyWrite("\x1b[<u");
  if (mouse_) TtyWrite("\x1b[?1006l\x1b[?1002l\x1b[?1000l");

  const SpawnedRec child = SpawnProgram(program, args, SpawnPlanRec{input, TtyFd(), false});
  pid_t pid = child.Pid;

  int status = -1;
  if (pid > 0) {
    const int pidFd = child.PidFd;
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
  if (child.Pid < 0) return -1;
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
