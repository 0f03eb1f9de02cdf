// The private cupsd of print tests: see private_cups.h.
#include "support/private_cups.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

// POSIX has the program declare this itself; Spawn passes it on, so children inherit the test's
// environment.
extern char** environ;

namespace {

// Binds to port 0, which lets the kernel pick an unused loopback port, and reads the choice back
// with getsockname. The socket is closed again because cupsd must bind the port itself. Returns 0
// when either call fails.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  close(fd);
  return port;
}

// Tries one connection and drops it at once; success means that something is listening on the
// port.
bool Accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// Returns the first candidate that passes the X_OK test, so order is preference, or "" when none
// does. For a directory X_OK means search permission, which lets the constructor look for the
// backend directory with it too.
std::string Find(const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates) {
    if (access(c.c_str(), X_OK) == 0) return c;
  }
  return "";
}

// Starts a program without waiting for it; the caller must reap the returned pid. args[0] has to
// be a path, since posix_spawn does not search PATH. The argv pointers lead into the strings of
// args, which outlive the call, and the list must end with a null pointer.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Runs a program to its end and returns its exit status. A program that could not be started or
// was ended by a signal gives -1, so comparing with 0 catches every failure.
int Run(const std::vector<std::string>& args) {
  pid_t pid = Spawn(args);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The backend: copies the job (its sixth argument, else standard input) to the file its device
// URI names, through a temporary name so that a waiting test never sees half a file.
constexpr const char kBackend[] =
    "#!/bin/sh\n"
    "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Test capture\"'; exit 0; }\n"
    "out=\"${DEVICE_URI#capture:}\"\n"
    "if [ -n \"$6\" ]; then cat \"$6\" >\"$out.part\"; else cat >\"$out.part\"; fi\n"
    "n=1; while [ -e \"$out.$n\" ]; do n=$((n+1)); done\n"
    "mv \"$out.part\" \"$out.$n\"\n";

}  // namespace

// Sets up in order: look for the programs, build the directory tree, write the configuration,
// start cupsd, wait for its port, add the queues. A step that fails puts its reason in why_, which
// makes Ready() false, and does not throw; the destructor therefore still runs and goes by pid_.
PrivateCups::PrivateCups() {
  std::string cupsd = Find({"/usr/sbin/cupsd", "/sbin/cupsd"});
  std::string lpadmin = Find({"/usr/sbin/lpadmin", "/usr/bin/lpadmin"});
  if (cupsd.empty() || lpadmin.empty()) {
    why_ = "cupsd or lpadmin is not installed (Debian packages cups, cups-client)";
    return;
  }
  if (geteuid() != 0) {
    why_ = "cupsd runs its backends as root only for root";
    return;
  }
  std::string serverBin = Find({"/usr/lib/cups/backend", "/usr/libexec/cups/backend"});
  if (serverBin.empty()) {
    why_ = "the CUPS server programs are missing";
    return;
  }
  // Cuts the last component: "/usr/lib/cups/backend" becomes "/usr/lib/cups", the parent of the
  // program directories linked below.
  serverBin = serverBin.substr(0, serverBin.rfind('/'));
  port_ = FreePort();
  std::string d = dir_.Path();
  // The scheduler refuses programs in directories others can write; the rest is open to the
  // user the scheduler runs filters as.
  for (const char* sub : {"root", "cache", "state", "spool", "tmp", "log", "bin/backend", "out"}) {
    // Writing a file is what creates the directory. The modes are then set with chmod, which the
    // umask does not affect.
    dir_.Write(std::string(sub) + "/.keep", "");
    bool programs = std::string(sub).rfind("bin", 0) == 0 || std::string(sub) == "root";
    chmod((d + "/" + sub).c_str(), programs ? 0755 : 0777);
  }
  chmod((d + "/bin").c_str(), 0755);
  // mkdtemp makes the directory 0700; other users need search permission here to reach anything
  // below it.
  chmod(d.c_str(), 0755);
  for (const char* sub : {"filter", "daemon", "cgi-bin", "driver", "monitor", "notifier"}) {
    // Everything but the backends comes from the installed CUPS. bin/backend is a real directory,
    // so that it can hold the capture script.
    symlink((serverBin + "/" + sub).c_str(), (d + "/bin/" + sub).c_str());
  }
  dir_.Write("bin/backend/capture", kBackend);
  chmod((d + "/bin/backend/capture").c_str(), 0700);  // 0700: run as root
  dir_.Write("root/cupsd.conf",
             "Listen 127.0.0.1:" + std::to_string(port_) + "\n"
             "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
             "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
             "</Policy>\n");
  dir_.Write("root/cups-files.conf",
             "ServerRoot " + d + "/root\nCacheDir " + d + "/cache\nStateDir " + d + "/state\n"
             "RequestRoot " + d + "/spool\nTempDir " + d + "/tmp\nServerBin " + d + "/bin\n"
             "AccessLog " + d + "/log/access_log\nErrorLog " + d + "/log/error_log\n"
             "PageLog " + d + "/log/page_log\nFileDevice Yes\nSystemGroup root\n"
             "Printcap " + d + "/state/printcap\n");
  // -f keeps cupsd in the foreground, so pid_ is the server itself and the waitpid and kill calls
  // reach it.
  pid_ = Spawn({cupsd, "-f", "-c", d + "/root/cupsd.conf", "-s", d + "/root/cups-files.conf"});
  if (pid_ < 0) {
    why_ = "cupsd could not be started";
    return;
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!Accepts(port_)) {
    int status;
    // Notices a cupsd that has exited without waiting out the 15 seconds. This call has reaped it,
    // so pid_ goes back to -1 and the destructor does not signal or wait for a process that is
    // gone.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      why_ = "cupsd ended at once: " + dir_.Read("log/error_log");
      return;
    }
    if (std::chrono::steady_clock::now() > until) {
      // pid_ stays set here, so the destructor still stops the server.
      why_ = "cupsd did not accept connections within 15 seconds";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Both queues name the same device, so their jobs share one numbering: out/job.1, out/job.2 and
  // so on, whichever queue they went to.
  if (Run({lpadmin, "-h", Server(), "-p", "q", "-E", "-v", "capture:" + d + "/out/job", "-m",
           "raw"}) != 0 ||
      Run({lpadmin, "-h", Server(), "-p", "letter", "-E", "-v", "capture:" + d + "/out/job", "-m",
           "raw", "-o", "media-default=na_letter_8.5x11in"}) != 0) {
    why_ = "lpadmin could not make the queues: " + dir_.Read("log/error_log");
  }
}

PrivateCups::~PrivateCups() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status;
    // The members are destroyed after this body, so waiting here means cupsd has ended before dir_
    // removes its files.
    waitpid(pid_, &status, 0);
  }
}

void PrivateCups::UseIt() const {
  setenv("CUPS_SERVER", Server().c_str(), 1);
  cupsSetServer(nullptr);  // libcups reads the variable again
}

// jobs_ counts the files already handed out: the first call waits for out/job.1, the next for
// out/job.2. A timeout leaves the count alone, so a later call waits for the same file. The file
// is looked for before the time is checked, so one that is already there is returned even with 0
// seconds.
std::string PrivateCups::WaitForJob(int seconds) {
  std::string name = "out/job." + std::to_string(jobs_ + 1);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!dir_.Exists(name)) {
    if (std::chrono::steady_clock::now() > until) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ++jobs_;
  return dir_ / name;
}
