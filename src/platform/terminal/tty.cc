// The terminal device: termios, escape sequences for entering and leaving, signal handlers.
#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/pc_state.h"

namespace {

// Entering: the alternate screen (saving the cursor), autowrap off. Leaving undoes both and shows
// the cursor and the normal colours again; it clears the screen first, so that a terminal without
// an alternate screen (the Linux console) is not left showing the editor's.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l";
constexpr char kKittyQuery[] = "\x1b[?u\x1b[c";  // kitty flags, then the device attributes
// Disambiguate, alternate keys, all keys as escape codes, associated text.
constexpr char kKittyPush[] = "\x1b[>29u";
constexpr char kKittyPop[] = "\x1b[<u";
constexpr char kLeave[] = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?7h\x1b[?1049l";

// Read by the signal handlers, so plain values set before the handlers can see them.
int ttyFd = -1;
int pipeFds[2] = {-1, -1};
struct termios savedModes;
volatile sig_atomic_t takenOver = 0;
volatile sig_atomic_t kittyPushed = 0;

constexpr int kNotedSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
// Signals whose default action dumps core: the terminal is restored before they do.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL,
                                 SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU};

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
}

// Async-signal-safe: writes and tcsetattr only.
void RestoreNow() {
  if (!takenOver) return;
  if (kittyPushed) WriteAll(ttyFd, kKittyPop, sizeof kKittyPop - 1);
  WriteAll(ttyFd, kLeave, sizeof kLeave - 1);
  tcsetattr(ttyFd, TCSANOW, &savedModes);
  takenOver = 0;
  kittyPushed = 0;
}

void NoteSignal(int sig) {
  int saved = errno;
  // The end of the session is noted with the virtual PC at once (only an atomic store), so that
  // the program's next keyboard call sees it even while keys are waiting in the buffer.
  if (sig == SIGTERM || sig == SIGHUP || sig == SIGINT) PcRequestEnding(kSignalExitBase + sig);
  unsigned char b = static_cast<unsigned char>(sig);
  if (write(pipeFds[1], &b, 1) < 0) {
    // The pipe is full: signals are already waiting to be taken, the host will look.
  }
  errno = saved;
}

void CrashSignal(int sig) {
  RestoreNow();
  // SA_RESETHAND put the default action back: the signal now ends the process as it would have.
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
  tcsetattr(ttyFd, TCSADRAIN, &raw);
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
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
  for (int sig : kNotedSignals) Install(sig, NoteSignal, SA_RESTART);
  for (int sig : kCrashSignals) Install(sig, CrashSignal, SA_RESETHAND | SA_NODEFER);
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
  WriteAll(ttyFd, kEnter, sizeof kEnter - 1);
  if (query) WriteAll(ttyFd, kKittyQuery, sizeof kKittyQuery - 1);
}

void TtyPushKitty() {
  if (!takenOver || kittyPushed) return;
  WriteAll(ttyFd, kKittyPush, sizeof kKittyPush - 1);
  kittyPushed = 1;
}

bool TtyTakenOver() { return takenOver != 0; }

void TtyRestore() { RestoreNow(); }

void TtyWrite(std::string_view bytes) {
  if (ttyFd >= 0) WriteAll(ttyFd, bytes.data(), bytes.size());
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
