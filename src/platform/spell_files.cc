// The dictionaries' and the personal word list's places on the host.
#include "platform/spell_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos_errors.h"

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

// HOME comes first; the password database is asked only when HOME is unset or empty.
std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? std::string(pw->pw_dir) : std::string();
}

// The directory of the list: $XDG_DATA_HOME/yorla, where XDG_DATA_HOME counts only when it is
// an absolute path.
std::string WordListDir() {
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty() || data[0] != '/') data = HomeDir() + "/.local/share";
  return data + "/yorla";
}

// Makes `dir` and the directories above it that are missing.
int MakeDirs(const std::string& dir) {
  // Each prefix that ends before a slash is made in turn, parents first: "/a/b" gives "/a", then
  // "/a/b". Starting at 1 skips the leading slash, which would give an empty name. EEXIST is the
  // normal case for the upper directories.
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    const std::string part = dir.substr(0, i);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      return DosErrorFromErrno(errno, DosOp::Write);
    }
  }
  return 0;
}

int ReadWhole(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file counts as an empty one, so the first word can be added before any list exists.
  if (fd < 0) return errno == ENOENT ? 0 : DosErrorFromErrno(errno, DosOp::Read);
  char buf[65536];
  for (;;) {
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int rc = DosErrorFromErrno(errno, DosOp::Read);
      close(fd);
      return rc;
    }
    if (got == 0) break;
    bytes.append(buf, static_cast<size_t>(got));
  }
  close(fd);
  return 0;
}

// write may take only part of the bytes, so the loop goes on from `done`. A write that takes
// nothing without an error is reported as a full disk, which also keeps the loop from spinning.
int WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return DosErrorFromErrno(errno, DosOp::Write);
    if (put == 0) return kDosDiskFull;
    done += static_cast<size_t>(put);
  }
  return 0;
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
  std::string bytes;
  const int rc = ReadWhole(HostWordListPath(), bytes);
  if (rc != 0) return rc;
  for (std::string& w : Split(bytes, '\n')) {
    // Lines ending in CR LF lose the CR too; a line holding nothing else is then empty and left
    // out.
    if (!w.empty() && w.back() == '\r') w.pop_back();
    if (!w.empty()) words.push_back(w);
  }
  return 0;
}

int HostAppendWordList(const std::string& word) {
  int rc = MakeDirs(WordListDir());
  if (rc != 0) return rc;
  // A list that is a symbolic link stays one: the file it names is the one replaced.
  std::string path = HostWordListPath();
  // realpath gives null when the list does not exist yet, and the plain path is kept. The string
  // it returns is allocated with malloc, so it is freed here.
  if (char* real = realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  // Taken from the resolved path, so the temporary file lies beside the real list: rename cannot
  // replace a file across file systems.
  const std::string dir = path.substr(0, path.rfind('/'));
  std::string bytes;
  rc = ReadWhole(path, bytes);
  // Stopping here matters: going on after a failed read would replace the old list with one
  // holding little but the new word.
  if (rc != 0) return rc;
  // Without this a last line lacking its newline would merge with the new word: "foo" and "bar"
  // would become "foobar".
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  bytes += word + "\n";

  std::string temp = dir + "/.words.XXXXXX";
  // mkstemp writes the chosen name into `temp` and opens the file for its owner alone, hence the
  // fchmod below.
  const int fd = mkstemp(temp.data());
  if (fd < 0) return DosErrorFromErrno(errno, DosOp::Write);
  // The new list takes the old one's permission bits, or the usual ones of a new file.
  struct stat st {};
  mode_t mode = 0;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  rc = WriteAll(fd, bytes);
  if (rc == 0 && fchmod(fd, mode) != 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  // The data must reach the disk before the rename, or a crash could leave the list's name on an
  // incomplete file.
  if (rc == 0 && fsync(fd) != 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  // The descriptor is closed whatever happened before, but an earlier error keeps its place in rc.
  if (close(fd) != 0 && rc == 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  if (rc == 0 && rename(temp.c_str(), path.c_str()) != 0) {
    rc = DosErrorFromErrno(errno, DosOp::Write);
  }
  // On any failure the temporary file goes and the old list stays as it was.
  if (rc != 0) unlink(temp.c_str());
  return rc;
}
