// Host I/O for the DOS file calls.
#include "platform/dos_host_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/dos_errors.h"

int64_t WriteAt(int fd, const uint8_t* p, int64_t n, int64_t pos, int& err) {
  int64_t done = 0;
  err = 0;
  while (done < n) {
    ssize_t w = pwrite(fd, p + done, static_cast<size_t>(n - done), pos + done);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (w == 0) {
      err = ENOSPC;
      break;
    }
    done += w;
  }
  return done;
}

int64_t ReadAt(int fd, uint8_t* p, int64_t n, int64_t pos, int& err) {
  int64_t done = 0;
  err = 0;
  while (done < n) {
    ssize_t r = pread(fd, p + done, static_cast<size_t>(n - done), pos + done);
    if (r < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (r == 0) break;
    done += r;
  }
  return done;
}

std::string DirOf(const std::string& host) {
  size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : host.substr(0, slash);
}

int CreateHostFileBeside(const std::string& host, int& fd, std::string& tempHost) {
  size_t slash = host.rfind('/');
  std::string dir = slash == std::string::npos ? "." : host.substr(0, slash + 1);
  static const char kHex[] = "0123456789abcdef";
  uint32_t seed = static_cast<uint32_t>(getpid()) * 2654435761u ^
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&fd));
  int err = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    seed = seed * 1103515245u + 12345u + static_cast<uint32_t>(time(nullptr));
    std::string name = "~yr";
    for (int i = 0; i < 5; ++i) name += kHex[(seed >> (4 * i + 7)) & 15];
    name += ".tmp";
    std::string path = dir + name;
    // Private while it is written: it takes the target's access bits (or a new file's usual
    // ones) only when it replaces the target.
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
      tempHost = path;
      return 0;
    }
    err = errno;
    if (err != EEXIST) break;
  }
  fd = -1;
  return DosErrorFromErrno(err);
}

