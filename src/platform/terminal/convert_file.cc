// The command-line conversion between the editor's own form and UTF-8.
#include "platform/terminal/convert_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "files/text_form.h"
#include "platform/dos_host_io.h"

namespace {

constexpr int kFailed = 1;

int Fail(const std::string& what, const std::string& path, int err) {
  std::fprintf(stderr, "yorla: %s %s: %s; nothing written\n", what.c_str(), path.c_str(),
               std::strerror(err));
  return kFailed;
}

// The whole of IN, a regular file: 0 or an errno (EINVAL for any other kind of file).
int ReadIn(const std::string& path, std::string& bytes) {
  // Not blocking in the open: a FIFO would wait there for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int err = fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
  if (err == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) err = errno;
  if (err == 0) {
    try {
      bytes.reserve(static_cast<size_t>(st.st_size));
      char buf[65536];
      for (;;) {
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) err = errno;
        if (got <= 0) break;
        bytes.append(buf, static_cast<size_t>(got));
      }
    } catch (const std::bad_alloc&) {
      err = ENOMEM;
    }
  }
  close(fd);
  return err;
}

// OUT as its own file: a link is followed, so the file it names is replaced and the link stays.
std::string Followed(const std::string& path) {
  char buf[PATH_MAX];
  if (realpath(path.c_str(), buf) != nullptr) return buf;
  return path;
}

// A name the system gives to an open file or a device (/dev/stdout, /proc/self/fd/1): written
// as it stands, never replaced.
bool SystemName(const std::string& path) {
  return path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
}

// Writes OUT beside itself and renames it into place: 0 or an errno.
int ReplaceOut(const std::string& out, const std::string& bytes) {
  const std::string target = Followed(out);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  struct stat std {};
  if (exists && fstat(STDOUT_FILENO, &std) == 0 && std.st_dev == old.st_dev &&
      std.st_ino == old.st_ino) {
    // Standard output by any name: written where the shell put it (its offset, its append).
    return WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
  }
  if (exists && (!S_ISREG(old.st_mode) || SystemName(out))) {
    // A terminal, a pipe, a device: nothing to cut, nothing to rename over.
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (S_ISREG(old.st_mode) ? O_TRUNC : 0);
    const int fd = open(target.c_str(), flags);
    if (fd < 0) return errno;
    int err = WriteAll(fd, bytes.data(), bytes.size());
    if (close(fd) != 0 && err == 0) err = errno;
    return err;
  }
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = dir + (slash == std::string::npos ? "/." : ".") + base + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = WriteAll(fd, bytes.data(), bytes.size());
  mode_t mode = 0;
  if (exists) {
    mode = old.st_mode & 07777;
    if (geteuid() == 0 && err == 0 && fchown(fd, old.st_uid, old.st_gid) != 0) err = errno;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (err == 0 && fchmod(fd, mode) != 0) err = errno;
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) unlink(temp.c_str());
  return err;
}

}  // namespace

int ConvertFile(const CommandLine& cl) {
  std::string in, out;
  const int readErr = ReadIn(cl.ConvertIn, in);
  if (readErr == EINVAL) {
    std::fprintf(stderr, "yorla: %s is not a regular file; nothing written\n", cl.ConvertIn.c_str());
    return kFailed;
  }
  if (readErr != 0) return Fail("cannot read", cl.ConvertIn, readErr);
  try {
    if (cl.Conversion == CommandLine::Convert::ToUtf8) {
      out = OwnToUtf8(in);
    } else {
      int32_t line = 0, col = 0;
      if (!Utf8ToOwn(in, out, line, col)) {
        std::fprintf(stderr,
                     "yorla: %s: line %d, column %d: not UTF-8, or a character Yorla lacks; "
                     "nothing written\n",
                     cl.ConvertIn.c_str(), static_cast<int>(line), static_cast<int>(col));
        return kFailed;
      }
    }
  } catch (const std::bad_alloc&) {
    return Fail("cannot convert", cl.ConvertIn, ENOMEM);
  }
  const int writeErr = ReplaceOut(cl.ConvertOut, out);
  if (writeErr != 0) return Fail("cannot write", cl.ConvertOut, writeErr);
  return 0;
}
