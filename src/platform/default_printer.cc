// Finding out whether a CUPS server answers, without libcups: a connection to its socket or
// port, given up after a moment.
#include "platform/default_printer.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/render_program.h"

namespace {

constexpr int kConnectWaitMs = 500;  // a server that answers at all answers sooner
constexpr const char* kCupsPort = "631";
constexpr const char* kLocalSockets[] = {"/run/cups/cups.sock", "/var/run/cups/cups.sock"};

// The ServerName line of a client.conf; "" when there is none.
std::string ServerNameIn(const std::string& path) {
  // A file that cannot be opened yields no lines, so it reads as one without the entry.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t at = line.find_first_not_of(" \t");
    // 10 is the length of "ServerName". The match is made at the first non-blank character, so "#
    // ServerName x" is passed over.
    if (at == std::string::npos || line.compare(at, 10, "ServerName") != 0) continue;
    const size_t value = line.find_first_not_of(" \t", at + 10);
    if (value == std::string::npos) continue;
    std::string name = line.substr(value);
    name.erase(name.find_last_not_of(" \t\r") + 1);
    return name;
  }
  return "";
}

// Waits for a non-blocking connect to end; true when it connected.
bool Connected(int fd, int rc) {
  if (rc == 0) return true;
  // errno must still be that of connect, so no other call may come between connect and this test.
  if (errno != EINPROGRESS) return false;
  struct pollfd p = {fd, POLLOUT, 0};
  if (poll(&p, 1, kConnectWaitMs) != 1) return false;
  int err = 0;
  socklen_t len = sizeof err;
  // poll reports a failed connect as writable too; only the socket's pending error tells whether
  // it succeeded.
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

bool Answers(const std::string& server) {
  if (server.empty()) return false;
  if (server[0] == '/') {
    sockaddr_un addr{};
    // The path must leave one byte for the terminating NUL, which the copy below includes.
    if (server.size() >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, server.c_str(), server.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = Connected(fd, connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
    close(fd);
    return ok;
  }
  // host, host:port or [v6]:port; what follows a '/' (an IPP version) is not the address.
  std::string host = server.substr(0, server.find('/'));
  std::string port = kCupsPort;
  // "[::1]:8631" has its bracket at index 4, so the port is read from index 6 and the host becomes
  // "::1".
  if (!host.empty() && host[0] == '[') {  // [v6] or [v6]:port
    const size_t close = host.find(']');
    if (close == std::string::npos) return false;
    if (close + 1 < host.size() && host[close + 1] == ':') port = host.substr(close + 2);
    host = host.substr(1, close - 1);
  } else if (const size_t colon = host.find(':');
             colon != std::string::npos && host.find(':', colon + 1) == std::string::npos) {
    // Exactly one colon separates a port, as in "print:8631". With two or more the text is a bare
    // IPv6 address, kept whole with the standard port.
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  bool ok = false;
  // Addresses are tried until one connects, each with its own wait: a name with three silent
  // addresses takes up to 3 x 500 ms.
  for (addrinfo* a = found; a != nullptr && !ok; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    ok = Connected(fd, connect(fd, a->ai_addr, a->ai_addrlen));
    close(fd);
  }
  freeaddrinfo(found);
  return ok;
}

}  // namespace

// The first source that names a server wins: the environment, the user's file, the system's file,
// a local socket, then localhost. Whether that server answers is not tested here, so Answers gets
// one address and does not go back to a later source when it fails.
std::string CupsServerAddress() {
  if (const char* env = std::getenv("CUPS_SERVER"); env != nullptr && *env != 0) return env;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
    std::string name = ServerNameIn(std::string(home) + "/.cups/client.conf");
    if (!name.empty()) return name;
  }
  std::string name = ServerNameIn("/etc/cups/client.conf");
  if (!name.empty()) return name;
  for (const char* s : kLocalSockets) {
    if (access(s, F_OK) == 0) return s;
  }
  return std::string("localhost:") + kCupsPort;
}

std::string DefaultPrinterTarget() {
  return Answers(CupsServerAddress()) ? kCupsTargetPrefix : kPdfTargetPrefix;
}
