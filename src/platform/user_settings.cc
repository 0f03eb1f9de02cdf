// The user's own settings file on the host.
#include "platform/user_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos_errors.h"
#include "platform/dos_host_io.h"
#include "platform/dos_state.h"
#include "platform/user_dirs.h"

namespace {

constexpr const char* kDirName = "/yorla";
constexpr const char* kFileName = "/settings";

// The directory the settings' own directory lies in.
std::string ConfigHome() { return UserBaseDir("XDG_CONFIG_HOME", ".config"); }

// Makes the directories of `dir` that are missing; the last two (the configuration directory
// and the program's own) private to the user, as configuration directories are.
int MakeDirs(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    if (mkdir(dir.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) {
      return DosErrorFromErrno(errno, DosOp::Write);
    }
  }
  return 0;
}

// All of bytes written at the file's offset: 0 or the DOS error.
int WriteWhole(int fd, const std::string& bytes) {
  const int err = WriteAll(fd, bytes.data(), bytes.size());
  return err == 0 ? 0 : DosErrorFromErrno(err, DosOp::Write);
}

}  // namespace

std::string HostUserSettingsPath() { return ConfigHome() + kDirName + kFileName; }

bool HostUserOwnsProgramFile() {
  struct stat st {};
  return stat(Dos.ProgramFile.c_str(), &st) == 0 && st.st_uid == geteuid();
}

int HostReadUserSettings(std::string& bytes, size_t maxBytes) {
  bytes.clear();
  const int fd = open(HostUserSettingsPath().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return kNoUserSettings;
    return DosErrorFromErrno(errno, DosOp::Read);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kUserSettingsNotAFile;
  }
  char buf[4096];
  int rc = 0;
  while (bytes.size() <= maxBytes) {
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      rc = DosErrorFromErrno(errno, DosOp::Read);
      break;
    }
    if (got == 0) break;
    bytes.append(buf, static_cast<size_t>(got));
  }
  if (bytes.size() > maxBytes + 1) bytes.resize(maxBytes + 1);
  close(fd);
  return rc;
}

int HostWriteUserSettings(const std::string& bytes) {
  const std::string dir = ConfigHome() + kDirName;
  if (int rc = MakeDirs(dir)) return rc;
  const std::string path = dir + kFileName;
  std::string temp = path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno, DosOp::Write);
  int rc = WriteWhole(fd, bytes);
  if (rc == 0 && fsync(fd) != 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  if (close(fd) != 0 && rc == 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  if (rc == 0 && rename(temp.c_str(), path.c_str()) != 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  if (rc != 0) unlink(temp.c_str());
  return rc;
}
