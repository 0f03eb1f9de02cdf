// The built editor in a terminal of its own: a pseudo-terminal of 80 x 25 whose other end the
// test holds, to type at the program, read what it draws, signal it, or stop reading it.
//
//   PtySession s;
//   if (!s.Start(dir, {"letter.txt"})) GTEST_SKIP() << s.Error;
//   s.Send(" ");       // bytes as a terminal sends them
//   s.Quiet();         // reads until the program has drawn everything
//   kill(s.Pid, SIGTERM);
//   int status = s.WaitExit();
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

struct PtySession {
  pid_t Pid = -1;
  int Master = -1;
  int Slave = -1;           // kept open, so the modes can be read after the program ended
  struct termios StartModes {};
  std::string Output;       // everything the program wrote so far
  std::string Error;        // why Start failed
  bool Exited = false;
  int Status = -1;          // the wait status once Exited
  int64_t AddressSpaceLimit = 0;  // bytes the program may map (RLIMIT_AS); 0: no limit

  static std::string Binary() { return std::string(YORLA_BUILD_DIR) + "/yorla"; }

  // Runs `prefix` (absolute paths) + the editor + args in dir with the environment env (HOME, TMPDIR, ...).
  bool Start(const std::string& dir, const std::vector<std::string>& args,
             const std::vector<std::string>& env = {}, const std::vector<std::string>& prefix = {}) {
    std::string binary = Binary();
    if (access(binary.c_str(), X_OK) != 0) {
      Error = "no editor binary at " + binary;
      return false;
    }
    struct winsize ws = {25, 80, 0, 0};
    if (openpty(&Master, &Slave, nullptr, nullptr, &ws) != 0) {
      Error = "no pseudo-terminal";
      return false;
    }
    tcgetattr(Slave, &StartModes);
    std::vector<std::string> argv = prefix;
    argv.push_back(binary);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envv = env;
    // The journals of unsaved changes go where the tests keep them, not into the directories
    // the tests look at.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr) {
      envv.push_back(std::string("XDG_STATE_HOME=") + state);
    }
    envv.push_back("TERM=xterm-256color");
    envv.push_back("PATH=/usr/bin:/bin");
    Pid = fork();
    if (Pid == 0) {
      setsid();
      ioctl(Slave, TIOCSCTTY, 0);
      dup2(Slave, 0);
      dup2(Slave, 1);
      dup2(Slave, 2);
      if (Slave > 2) close(Slave);
      close(Master);
      struct rlimit none = {0, 0};
      setrlimit(RLIMIT_CORE, &none);  // the crash tests leave no core files
      if (AddressSpaceLimit > 0) {
        struct rlimit as = {static_cast<rlim_t>(AddressSpaceLimit),
                            static_cast<rlim_t>(AddressSpaceLimit)};
        setrlimit(RLIMIT_AS, &as);
      }
      if (chdir(dir.c_str()) != 0) _exit(126);
      std::vector<char*> a, e;
      for (std::string& s : argv) a.push_back(s.data());
      a.push_back(nullptr);
      for (std::string& s : envv) e.push_back(s.data());
      e.push_back(nullptr);
      execve(a[0], a.data(), e.data());
      _exit(127);
    }
    return Pid > 0;
  }

  ~PtySession() {
    if (Pid > 0 && !Exited) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
    if (Master >= 0) close(Master);
    if (Slave >= 0) close(Slave);
  }

  void Send(const std::string& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(Master, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  // Reads what has arrived within ms; false when nothing did.
  bool ReadSome(int ms) {
    struct pollfd p = {Master, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buf[65536];
    ssize_t n = read(Master, buf, sizeof buf);
    if (n <= 0) return false;
    Output.append(buf, static_cast<size_t>(n));
    return true;
  }

  // Reads until `text` has appeared after position `from` of the output, for at most ms.
  bool WaitFor(const std::string& text, size_t from = 0, int ms = 10000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (Output.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until) return false;
      ReadSome(50);
    }
    return true;
  }

  // Reads until the program has written nothing for a while: it has drawn what it had to.
  void Quiet(int ms = 300) {
    while (ReadSome(ms)) {
    }
  }

  // The wait status once the program ended (reading its output meanwhile unless `reading` is
  // false); -1 when it had not ended after ms.
  int WaitExit(int ms = 10000, bool reading = true) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (Exited) return Status;
      if (Reaped()) {
        while (ReadSome(0)) {
        }
        return Status;
      }
      if (std::chrono::steady_clock::now() > until) return -1;
      if (!reading || !ReadSome(20)) usleep(20000);
    }
  }

  // Whether the program has ended (its status then in Status).
  bool Reaped() {
    if (Exited) return true;
    int status = 0;
    if (waitpid(Pid, &status, WNOHANG) != Pid) return false;
    Exited = true;
    Status = status;
    return true;
  }

  // The terminal's modes are the ones it had before the program started.
  bool ModesRestored() const {
    struct termios now;
    if (tcgetattr(Slave, &now) != 0) return false;
    return now.c_iflag == StartModes.c_iflag && now.c_oflag == StartModes.c_oflag &&
           now.c_lflag == StartModes.c_lflag && now.c_cflag == StartModes.c_cflag;
  }
};
