// The dictionaries' and the personal word list's places on the host.
#include "platform/spell_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos_errors.h"
#include "platform/dos_host_io.h"
#include "platform/user_dirs.h"

namespace {

// The directories searched after DICPATH's, in order.
constexpr const char* kDictionaryDirs[] = {"/usr/share/hunspell", "/usr/share/myspell/dicts"};
constexpr const char* kDefaultDictionaries[] = {"ru_RU", "en_US"};

// An unset variable and an empty one look the same to the callers: both give "".
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

// Empty parts are dropped, so "a,,b" gives a and b, and an empty string gives no parts.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = s.find(sep, start);
    std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// A dictionary name is a file name without its extension: letters, digits, '_', '-', '@', '.'
// inside; no slash and no leading dot, so it names a file in the directory searched.
bool PlainName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '@' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// stat follows symbolic links, so a link to a regular file counts, while a directory of that name
// does not.
bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The directory of the list: $XDG_DATA_HOME/yorla, where XDG_DATA_HOME counts only when it is
// an absolute path.
std::string WordListDir() {
  return UserBaseDir("XDG_DATA_HOME", ".local/share") + "/yorla";
}

// The directory the list's own directories are made in: XDG_DATA_HOME, or HOME for the
// default place (.local/share/yorla below it).
std::string WordListBase() {
  const std::string data = Env("XDG_DATA_HOME");
  return !data.empty() && data[0] == '/' ? data : UserHome();
}

// The names below the base, down to the list: the directories and the file the editor makes.
std::vector<std::string> WordListSteps() {
  const std::string base = WordListBase();
  std::vector<std::string> steps;
  const std::string path = WordListDir() + "/words";
  for (size_t i = base.size() + 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') steps.push_back(path.substr(0, i));
  }
  return steps;
}

// A symbolic link on the way to the list is followed only when the running user (or root) made
// it: a link someone else planted (in a HOME that root works in, say) could lead anywhere.
bool LinksAreOurs() {
  for (const std::string& step : WordListSteps()) {
    struct stat st {};
    if (lstat(step.c_str(), &st) != 0) return true;  // nothing further exists yet
    if (S_ISLNK(st.st_mode) && st.st_uid != geteuid() && st.st_uid != 0) return false;
  }
  return true;
}

// The owner a new directory or list gets: the owner of the directory it is made in when root
// makes it in another user's place, so the user's own list stays the user's.
void GiveOwnerOfParent(int fd, const std::string& parent) {
  if (geteuid() != 0) return;
  struct stat st {};
  if (stat(parent.c_str(), &st) != 0 || st.st_uid == 0) return;
  (void)!fchown(fd, st.st_uid, st.st_gid);
}

// Makes the list's directories that are missing: the base as any path, the ones below it as
// the editor's own.
int MakeDirs() {
  std::string parent = WordListBase();
  for (size_t i = 1; i <= parent.size(); ++i) {
    if (i < parent.size() && parent[i] != '/') continue;
    if (mkdir(parent.substr(0, i).c_str(), 0777) != 0 && errno != EEXIST) {
      return DosErrorFromErrno(errno, DosOp::Write);
    }
  }
  const std::vector<std::string> steps = WordListSteps();
  for (size_t i = 0; i + 1 < steps.size(); ++i) {  // the last step is the list itself
    const std::string& step = steps[i];
    if (mkdir(step.c_str(), 0777) == 0) {
      const int fd = open(step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) {
        GiveOwnerOfParent(fd, parent);
        close(fd);
      }
    } else if (errno != EEXIST) {
      return DosErrorFromErrno(errno, DosOp::Write);
    }
    parent = step;
  }
  return 0;
}

// Opens the list for `flags` without blocking (a FIFO put in its place would hang the editor)
// and without following a link that is not the running user's; takes only a regular file.
int OpenList(int flags, int& fd) {
  if (!LinksAreOurs()) return kWordListNotAFile;
  fd = open(HostWordListPath().c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A FIFO nobody reads, opened to write; a directory.
    if (errno == ENXIO || errno == EISDIR) return kWordListNotAFile;
    if (errno == EEXIST) return kDosFileExists;
    return DosErrorFromErrno(errno, (flags & O_ACCMODE) == O_RDONLY ? DosOp::Read : DosOp::Write);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    fd = -1;
    return kWordListNotAFile;
  }
  return 0;
}

// How long another session may hold the list before an addition gives up.
constexpr int kLockTries = 200;
constexpr useconds_t kLockWaitUs = 10000;

bool LockList(int fd) {
  for (int i = 0; i < kLockTries; ++i) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    usleep(kLockWaitUs);
  }
  return false;
}

// All of bytes written at the file's offset: 0 or the DOS error.
int WriteWhole(int fd, const std::string& bytes) {
  const int err = WriteAll(fd, bytes.data(), bytes.size());
  return err == 0 ? 0 : DosErrorFromErrno(err, DosOp::Write);
}

}  // namespace

std::vector<std::string> HostDictionaryNames() {
  std::vector<std::string> names;
  const std::string chosen = Env("YORLA_DICTS");
  if (chosen.empty()) {
    for (const char* n : kDefaultDictionaries) names.emplace_back(n);
    return names;
  }
  for (const std::string& n : Split(chosen, ',')) {
    // Names that fail the check are skipped silently; if all of them fail, the result is empty and
    // the defaults do not come back.
    if (PlainName(n)) names.push_back(n);
  }
  return names;
}

bool HostFindDictionary(const std::string& name, std::string& affPath, std::string& dicPath) {
  // Checked here as well, since the name is joined to a directory below and need not come from
  // HostDictionaryNames.
  if (!PlainName(name)) return false;
  std::vector<std::string> dirs = Split(Env("DICPATH"), ':');
  for (const char* d : kDictionaryDirs) dirs.emplace_back(d);
  for (const std::string& dir : dirs) {
    const std::string base = dir + "/" + name;
    // Both files must lie in the same directory; an .aff alone does not stop the search. The two
    // output paths are set only on success.
    if (IsFile(base + ".aff") && IsFile(base + ".dic")) {
      affPath = base + ".aff";
      dicPath = base + ".dic";
      return true;
    }
  }
  return false;
}

std::string HostWordListPath() { return WordListDir() + "/words"; }

int HostReadWordList(std::vector<std::string>& words) {
  words.clear();
  int fd = -1;
  int rc = OpenList(O_RDONLY, fd);
  if (rc != 0) return rc == kDosFileNotFound || rc == kDosPathNotFound ? 0 : rc;
  std::string bytes;
  char buf[65536];
  bool more = false;
  for (;;) {
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      rc = DosErrorFromErrno(errno, DosOp::Read);
      break;
    }
    if (got == 0) break;
    const size_t room = kMaxWordListBytes - bytes.size();
    bytes.append(buf, std::min(room, static_cast<size_t>(got)));
    if (static_cast<size_t>(got) > room) {
      more = true;
      break;
    }
  }
  close(fd);
  if (rc != 0) return rc;
  // A list cut at the limit keeps its whole lines only.
  if (more) bytes.resize(bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1);
  for (std::string& w : Split(bytes, '\n')) {
    if (!w.empty() && w.back() == '\r') w.pop_back();
    if (!w.empty()) words.push_back(w);
  }
  return more ? kWordListTooLong : 0;
}

int HostAppendWordList(const std::string& word) {
  int rc = MakeDirs();
  if (rc != 0) return rc;
  int fd = -1;
  bool made = false;
  rc = OpenList(O_RDWR | O_APPEND, fd);
  if (rc == kDosFileNotFound) {
    rc = OpenList(O_RDWR | O_APPEND | O_CREAT | O_EXCL, fd);
    made = rc == 0;
    if (rc == kDosFileExists) rc = OpenList(O_RDWR | O_APPEND, fd);  // another session's
  }
  if (rc != 0) return rc;
  if (made) GiveOwnerOfParent(fd, WordListDir());
  // Another session adding a word at the same moment waits for this one, so neither is lost.
  if (!LockList(fd)) {
    close(fd);
    return kDosAccessDenied;
  }
  struct stat st {};
  rc = fstat(fd, &st) == 0 ? 0 : DosErrorFromErrno(errno, DosOp::Write);
  std::string line = word + "\n";
  char last = '\n';
  if (rc == 0 && st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
    line.insert(line.begin(), '\n');
  }
  if (rc == 0) rc = WriteWhole(fd, line);
  if (rc == 0 && fsync(fd) != 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  // A word that did not go in whole leaves the list as it was.
  if (rc != 0) (void)!ftruncate(fd, st.st_size);
  if (close(fd) != 0 && rc == 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  return rc;
}
