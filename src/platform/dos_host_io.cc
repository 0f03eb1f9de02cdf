// Host I/O for the DOS file calls.
#include "platform/dos_host_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace {

constexpr int kNameAttempts = 1000;

}  // namespace

std::string NewTempName() {
  static const char kHex[] = "0123456789abcdef";
  static uint32_t seed = static_cast<uint32_t>(getpid()) * 2654435761u;
  seed = seed * 1103515245u + 12345u + static_cast<uint32_t>(time(nullptr));
  std::string name = "~yr";
  for (int i = 0; i < 5; ++i) name += kHex[(seed >> (4 * i + 7)) & 15];
  return name + ".tmp";
}

namespace {

std::string Slashed(const std::string& dir) { return dir.empty() || dir.back() == '/' ? dir : dir + "/"; }

// Gives the unnamed file of fd the host path `path`; EEXIST when that name is taken.
int LinkUnnamed(int fd, const std::string& path) {
  // Without /proc only a process that may search any directory can link by descriptor.
  if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// Moves `from` to `to` unless something has that name: EEXIST then.
int RenameNew(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // A file system without hard links.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return EEXIST;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int WriteAll(int fd, const void* p, size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(p);
  size_t done = 0;
  while (done < n) {
    const ssize_t w = write(fd, bytes + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno;
    if (w == 0) return ENOSPC;
    done += static_cast<size_t>(w);
  }
  return 0;
}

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

int CreateNamedBeside(const std::string& host, int& fd, std::string& tempHost) {
  std::string dir = Slashed(DirOf(host));
  int err = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = dir + NewTempName();
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
      tempHost = path;
      return 0;
    }
    err = errno;
    if (err != EEXIST) break;
  }
  fd = -1;
  return err;
}

int TakeAccess(int fd, const struct stat* model) {
  if (model == nullptr) {
    mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  }
  struct stat cur;
  if (fstat(fd, &cur) != 0) return errno;
  bool root = geteuid() == 0;
  uid_t uid = cur.st_uid == model->st_uid || !root ? static_cast<uid_t>(-1) : model->st_uid;
  gid_t gid = cur.st_gid == model->st_gid ? static_cast<gid_t>(-1) : model->st_gid;
  // Refused where this user may not give the file that group: the bits below make up for it.
  if (uid != static_cast<uid_t>(-1) || gid != static_cast<gid_t>(-1)) (void)!fchown(fd, uid, gid);
  if (fstat(fd, &cur) != 0) return errno;
  bool owner = cur.st_uid == model->st_uid;
  bool group = cur.st_gid == model->st_gid;
  mode_t mode = model->st_mode & 07777;
  if (!owner || !group) mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID | S_ISVTX);
  if (!group) mode = (mode & ~static_cast<mode_t>(070)) | (mode & 070 & ((mode & 07) << 3));
  return fchmod(fd, mode) == 0 ? 0 : errno;
}

int CreateBeside(const std::string& host, const struct stat* model, bool unnamed, BesideFile& f) {
  f = BesideFile{};
  f.Dir = DirOf(host);
  int err = 0;
  // An unnamed file is linked by its descriptor: through /proc, or by a process that may
  // search every directory.
  if (unnamed && access("/proc/self/fd", X_OK) != 0 && geteuid() != 0) unnamed = false;
  if (unnamed) {
    f.Fd = open(f.Dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (f.Fd < 0) {
      err = errno;
      // A file system or kernel without unnamed files: a named one instead.
      if (err != EOPNOTSUPP && err != EISDIR && err != EINVAL) return err;
    }
  }
  if (f.Fd < 0) {
    err = CreateNamedBeside(host, f.Fd, f.Named);
    if (err != 0) return err;
  }
  err = TakeAccess(f.Fd, model);
  if (err != 0) DropBeside(f);
  return err;
}

int PlaceBeside(BesideFile& f, const std::string& target, bool replace) {
  if (!f.Named.empty()) {
    int err = replace ? (rename(f.Named.c_str(), target.c_str()) == 0 ? 0 : errno)
                      : RenameNew(f.Named, target);
    if (err == 0) f.Named.clear();
    return err;
  }
  if (!replace) return LinkUnnamed(f.Fd, target);
  // A name of its own first, then that name over the target in one step.
  std::string dir = Slashed(f.Dir);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string temp = dir + NewTempName();
    int err = LinkUnnamed(f.Fd, temp);
    if (err == EEXIST) continue;
    if (err != 0) return err;
    if (rename(temp.c_str(), target.c_str()) == 0) return 0;
    err = errno;
    unlink(temp.c_str());
    return err;
  }
  return EEXIST;
}

void DropBeside(BesideFile& f) {
  if (f.Fd >= 0) close(f.Fd);
  if (!f.Named.empty()) unlink(f.Named.c_str());
  f = BesideFile{};
}
