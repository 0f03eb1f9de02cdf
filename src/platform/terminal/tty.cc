// The terminal device: termios, escape sequences for entering and leaving, signal handlers.
#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/pc_state.h"

namespace {

// Entering: the alternate screen (saving the cursor), autowrap off, bracketed paste on. Leaving
// undoes all three and shows the cursor and the normal colours again; it clears the screen
// first, so that a terminal without an alternate screen (the Linux console) is not left showing
// the editor's.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l\x1b[?2004h";
constexpr char kEnterInPlace[] = "\x1b[?7l\x1b[?2004h";  // a terminal without an alternate screen
constexpr char kKittyQuery[] = "\x1b[?u\x1b[c";  // kitty flags, then the device attributes
// Disambiguate, alternate keys, all keys as escape codes, associated text.
constexpr char kKittyPush[] = "\x1b[>29u";
constexpr char kKittyPop[] = "\x1b[<u";
constexpr char kLeave[] = "\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?7h\x1b[?1049l";
constexpr char kLeaveInPlace[] = "\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?7h";
// Mouse reports: buttons (1000) and drags with a button held (1002), in SGR form (1006); off
// again in the opposite order, before anything else on the way out.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// The longest a write on the way out waits for a terminal that takes nothing.
constexpr int kRestoreWaitMs = 250;
constexpr int kCrashMessageBytes = 512 + PATH_MAX;
constexpr size_t kAltStackBytes = 64 * 1024;
constexpr int kMaxSignal = 64;  // the highest signal number (SIGRTMAX)

// Read by the signal handlers, so plain values set before the handlers can see them.
int ttyFd = -1;
int pipeFds[2] = {-1, -1};
struct termios savedModes;
volatile sig_atomic_t takenOver = 0;
volatile sig_atomic_t kittyPushed = 0;
bool altScreen = true;  // the terminal has an alternate screen (set before the take-over)
bool mouseWanted = false;  // mouse reports are asked for at the take-over (set before it)
volatile sig_atomic_t mouseOn = 0;  // the terminal was asked for mouse reports
bool endingSignals[kMaxSignal + 1] = {};  // signal n ends the session as SIGTERM does

// Every signal whose default would end the program ends the session instead: the terminal is
// restored and unsaved text kept (real-time signals are added at install).
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGUSR1, SIGUSR2,   SIGALRM,
                                  SIGPWR,  SIGVTALRM, SIGPROF, SIGXCPU, SIGSTKFLT, SIGIO};
constexpr int kNotedSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
// Faults, and the signals whose default action dumps core: the text is written to an emergency
// file and the terminal restored before they end the process.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE,
                                 SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};

// The crash handler's state: 0 before a crash, 1 while the emergency file is written, 2 after.
volatile sig_atomic_t crashStage = 0;
sigjmp_buf crashJump;
char crashMessage[kCrashMessageBytes];
alignas(16) char altStack[kAltStackBytes];  // a stack overflow still finds a stack for the handler

int64_t NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Async-signal-safe: writes as much as the file takes within limitMs (waiting in poll for room);
// true when everything went out.
bool WriteWithin(int fd, const char* p, size_t n, int limitMs) {
  int64_t until = NowMs() + limitMs;
  while (n > 0) {
    ssize_t k = write(fd, p, n);
    if (k > 0) {
      p += k;
      n -= static_cast<size_t>(k);
      continue;
    }
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && errno != EAGAIN) return false;
    int64_t left = until - NowMs();
    if (left <= 0) return false;
    struct pollfd pfd = {fd, POLLOUT, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
  }
  return true;
}

// Async-signal-safe: the console (standard output) within limitMs. A terminal there is written
// through an open of its own that does not block, so a terminal that takes nothing cannot hold
// the end up, and the shell's own open of it keeps its modes.
bool WriteConsoleWithin(const char* p, size_t n, int limitMs) {
  struct termios t;
  if (tcgetattr(STDOUT_FILENO, &t) != 0) return WriteWithin(STDOUT_FILENO, p, n, limitMs);
  int fd = open("/proc/self/fd/1", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    bool ok = WriteWithin(fd, p, n, limitMs);
    close(fd);
    return ok;
  }
  // A terminal the program may not open again (another user's): not blocking for the moment.
  int fl = fcntl(STDOUT_FILENO, F_GETFL);
  if (fl < 0) return false;
  fcntl(STDOUT_FILENO, F_SETFL, fl | O_NONBLOCK);
  bool ok = WriteWithin(STDOUT_FILENO, p, n, limitMs);
  fcntl(STDOUT_FILENO, F_SETFL, fl);
  return ok;
}

bool EndingUnderway() { return PcEndingRequested() || Pc.InEndingHandler; }

// A frame or other output while the editor runs: never blocks on a terminal that takes nothing.
// It waits in poll for room together with the signal pipe and gives up as soon as the session
// is ending, so that an ending signal is never held up by the terminal. Signals met in the
// pipe meanwhile are put back for the host to take.
bool WriteFrame(const char* p, size_t n) {
  unsigned char seen[kMaxSignal + 1];
  size_t seenCount = 0;
  bool done = true;
  while (n > 0) {
    if (EndingUnderway()) {
      done = false;
      break;
    }
    ssize_t k = write(ttyFd, p, n);
    if (k > 0) {
      p += k;
      n -= static_cast<size_t>(k);
      continue;
    }
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && errno != EAGAIN) {
      done = false;
      break;
    }
    struct pollfd fds[2] = {{ttyFd, POLLOUT, 0}, {pipeFds[0], POLLIN, 0}};
    if ((poll(fds, 2, -1) < 0 && errno != EINTR) ||
        (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      done = false;  // the terminal has gone away
      break;
    }
    if (fds[1].revents != 0) {
      unsigned char b;
      while (seenCount < sizeof seen && read(pipeFds[0], &b, 1) == 1) seen[seenCount++] = b;
    }
  }
  if (seenCount > 0 && write(pipeFds[1], seen, seenCount) < 0) {
    // The pipe is full: signals are waiting to be taken anyway.
  }
  return done;
}

// Async-signal-safe: bounded writes and tcsetattr only.
void RestoreNow() {
  if (!takenOver) return;
  if (mouseOn) WriteWithin(ttyFd, kMouseOff, sizeof kMouseOff - 1, kRestoreWaitMs);
  mouseOn = 0;
  if (kittyPushed) WriteWithin(ttyFd, kKittyPop, sizeof kKittyPop - 1, kRestoreWaitMs);
  if (altScreen) {
    WriteWithin(ttyFd, kLeave, sizeof kLeave - 1, kRestoreWaitMs);
  } else {
    WriteWithin(ttyFd, kLeaveInPlace, sizeof kLeaveInPlace - 1, kRestoreWaitMs);
  }
  tcsetattr(ttyFd, TCSANOW, &savedModes);
  takenOver = 0;
  kittyPushed = 0;
}

bool IsEndingSignal(int sig) { return sig > 0 && sig <= kMaxSignal && endingSignals[sig]; }

void NoteSignal(int sig) {
  int saved = errno;
  // The end of the session is noted with the virtual PC at once (only an atomic store), so that
  // the program's next keyboard call sees it even while keys are waiting in the buffer.
  if (IsEndingSignal(sig)) PcRequestEnding(kSignalExitBase + sig);
  unsigned char b = static_cast<unsigned char>(sig);
  if (write(pipeFds[1], &b, 1) < 0) {
    // The pipe is full: signals are already waiting to be taken, the host will look.
  }
  errno = saved;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

// A fault: the editor's crash handler writes the text to a new emergency file (a second fault
// inside it comes back here and gives that up), then the terminal is restored, the handler's
// line shown, and the signal ends the process as it would have.
void CrashSignal(int sig) {
  if (crashStage == 1) siglongjmp(crashJump, 1);
  if (crashStage == 0) {
    crashStage = 1;
    crashMessage[0] = '\0';
    if (sigsetjmp(crashJump, 1) == 0) {
      if (Pc.CrashHandler != nullptr) Pc.CrashHandler(crashMessage, kCrashMessageBytes - 1);
    } else {
      DosCrashAbandon();
    }
    crashStage = 2;
    RestoreNow();
    size_t n = std::strlen(crashMessage);
    if (n > 0) {
      crashMessage[n++] = '\n';
      WriteConsoleWithin(crashMessage, n, kRestoreWaitMs);
    }
  }
  Install(sig, SIG_DFL, 0);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
}

void SetRaw() {
  struct termios raw = savedModes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(ttyFd, TCSANOW, &raw);
}

}  // namespace

bool TtyOpen(std::string& error) {
  ttyFd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (ttyFd < 0) {
    error = std::string("no terminal (/dev/tty: ") + std::strerror(errno) + ")";
    return false;
  }
  if (tcgetattr(ttyFd, &savedModes) != 0) {
    error = std::string("/dev/tty is not a terminal: ") + std::strerror(errno);
    close(ttyFd);
    ttyFd = -1;
    return false;
  }
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // Output never blocks (frames wait in poll, together with the signal pipe).
  int fl = fcntl(ttyFd, F_GETFL);
  if (fl >= 0) fcntl(ttyFd, F_SETFL, fl | O_NONBLOCK);
  for (int sig : kEndingSignals) endingSignals[sig] = true;
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig <= kMaxSignal; ++sig) endingSignals[sig] = true;
  for (int sig = 1; sig <= kMaxSignal; ++sig) {
    if (IsEndingSignal(sig)) Install(sig, NoteSignal, SA_RESTART);
  }
  for (int sig : kNotedSignals) Install(sig, NoteSignal, SA_RESTART);
  stack_t ss;
  std::memset(&ss, 0, sizeof ss);
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  sigaltstack(&ss, nullptr);
  for (int sig : kCrashSignals) Install(sig, CrashSignal, SA_NODEFER | SA_ONSTACK);
  Install(SIGPIPE, SIG_IGN, 0);  // a printer pipe that closes reports an error instead
  return true;
}

int TtyFd() { return ttyFd; }
int TtySignalFd() { return pipeFds[0]; }

int TtyTakeSignal() {
  unsigned char b;
  ssize_t n = read(pipeFds[0], &b, 1);
  return n == 1 ? b : 0;
}

unsigned char TtyEraseChar() { return savedModes.c_cc[VERASE]; }

void TtyTakeOver(bool query) {
  SetRaw();
  takenOver = 1;
  if (altScreen) {
    WriteFrame(kEnter, sizeof kEnter - 1);
  } else {
    WriteFrame(kEnterInPlace, sizeof kEnterInPlace - 1);
  }
  if (mouseWanted) {
    mouseOn = 1;
    WriteFrame(kMouseOn, sizeof kMouseOn - 1);
  }
  if (query) WriteFrame(kKittyQuery, sizeof kKittyQuery - 1);
}

void TtyPushKitty() {
  if (!takenOver || kittyPushed) return;
  WriteFrame(kKittyPush, sizeof kKittyPush - 1);
  kittyPushed = 1;
}

bool TtyTakenOver() { return takenOver != 0; }

void TtySetAltScreen(bool on) { altScreen = on; }

void TtySetMouse(bool on) { mouseWanted = on; }

void TtyRestore() { RestoreNow(); }

bool TtyWrite(std::string_view bytes) {
  return ttyFd >= 0 && WriteFrame(bytes.data(), bytes.size());
}

bool TtyWriteConsole(std::string_view bytes) {
  return WriteConsoleWithin(bytes.data(), bytes.size(), kRestoreWaitMs);
}

bool TtySize(int& cols, int& rows) {
  struct winsize ws;
  if (ioctl(ttyFd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

void TtySuspend() {
  bool kitty = kittyPushed != 0;
  RestoreNow();
  Install(SIGTSTP, SIG_DFL, 0);
  raise(SIGTSTP);  // stops here until SIGCONT
  Install(SIGTSTP, NoteSignal, SA_RESTART);
  TtyTakeOver(false);
  if (kitty) TtyPushKitty();
}
