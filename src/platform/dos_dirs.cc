// DOS directory services on the host: current directory, change directory, rename, delete,
// replace, find first and find next.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/dos_errors.h"
#include "platform/dos_host_io.h"
#include "platform/dos_names.h"
#include "platform/dos_paths.h"
#include "platform/dos_state.h"

namespace {

// Bits of a directory entry's attribute byte.
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;

// The find area: the search it belongs to in the reserved bytes, then what DOS shows.
constexpr int kAreaMagic = 0;      // 'Y'
constexpr int kAreaSearch = 1;     // 4 bytes: search number
constexpr int kAreaNext = 5;       // 4 bytes: index of the next entry
// From here on the offsets are those DOS programs expect. The bytes before are reserved for the
// search, whose own fields end at byte 8.
constexpr int kAreaAttr = 21;
constexpr int kAreaTime = 22;
constexpr int kAreaDate = 24;
constexpr int kAreaSize = 26;
constexpr int kAreaName = 30;
constexpr int kAreaNameBytes = 13;
// DosFindFirst trims Dos.Searches to this many. A find area whose search was dropped gets
// kDosNoMoreFiles from DosFindNext.
constexpr size_t kKeptSearches = 32;

constexpr uint8_t kDriveCurrent = 0;
constexpr uint8_t kDriveC = 3;

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

DosFoundEntry EntryFor(const std::string& name, const struct stat& st, bool hidden) {
  DosFoundEntry e;
  e.Name = name;
  e.Attr = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
  // Read-only here means that nobody has a write bit. Whether this process may write is another
  // question, which MayWrite asks.
  if (!S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0) e.Attr |= kAttrReadOnly;
  if (hidden) e.Attr |= kAttrHidden;
  // The field has 32 bits, so a larger file shows the highest value instead of a size wrapped
  // round to a small one.
  e.Size = st.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  struct tm tm;
  time_t t = st.st_mtime;
  localtime_r(&t, &tm);
  // The year has 7 bits counted from 1980: earlier years show as 1980, later ones than 2107 as
  // 2107, with month and day unchanged.
  int year = std::clamp(tm.tm_year + 1900 - 1980, 0, 127);
  // Seconds are stored halved to fit 5 bits: 13:45:30 gives 13 << 11 | 45 << 5 | 15, which is
  // 0x6DAF.
  e.Time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  e.Date = static_cast<uint16_t>(year << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  return e;
}

// Leaves the search number and the index alone, so DosFindNext can refill the same area. The name
// is cut to 12 bytes, and the memset before the copy supplies its terminator and clears a longer
// earlier name.
void FillArea(DosFindArea& dta, const DosFoundEntry& e) {
  uint8_t* b = dta.Bytes;
  b[kAreaAttr] = e.Attr;
  Put16(b + kAreaTime, e.Time);
  Put16(b + kAreaDate, e.Date);
  Put32(b + kAreaSize, e.Size);
  std::memset(b + kAreaName, 0, kAreaNameBytes);
  std::memcpy(b + kAreaName, e.Name.data(), std::min<size_t>(e.Name.size(), kAreaNameBytes - 1));
}

// Whether an entry of these attributes is found by a search with attribute attr: normal files
// always, hidden files and directories only when asked for.
bool Wanted(uint8_t entryAttr, uint8_t attr) {
  // Both bits are tested separately, so a hidden directory needs attr 0x12. The read-only and
  // archive bits never keep an entry out.
  if ((entryAttr & kAttrHidden) && !(attr & kAttrHidden)) return false;
  if ((entryAttr & kAttrDirectory) && !(attr & kAttrDirectory)) return false;
  return true;
}

// The entries of a DOS directory that match a name mask, sorted by name.
std::vector<DosFoundEntry> Search(const std::vector<DosDirLevel>& levels, const std::string& mask,
                                  uint8_t attr) {
  std::vector<DosFoundEntry> found;
  std::string dir = HostDirOf(levels);
  bool root = levels.empty();
  bool mount = levels.size() == 1 && levels[0].Mount;
  FcbName pattern = ToFcb(mask);
  bool literal = !HasWildcards(mask);
  auto consider = [&](const std::string& name, const std::string& hostName, const std::string& host) {
    struct stat st;
    // stat follows links, so a link is listed with the size and time of the file it names, and a
    // dangling one is left out.
    if (stat(host.c_str(), &st) != 0) return;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return;
    // The program's two made-up entries pass an empty hostName, so they are not hidden even when
    // their host path has a dot name.
    bool hidden = !hostName.empty() && hostName[0] == '.';
    DosFoundEntry e = EntryFor(name, st, hidden);
    if (!Wanted(e.Attr, attr)) return;
    // A name typed in full finds its entry under the name DOS shows.
    bool typedInFull = literal && SameIgnoringCase(hostName, mask);
    if (FcbMatches(pattern, ToFcb(name)) || typedInFull) found.push_back(e);
  };
  // The program's directory appears in the DOS root, and its executable in that directory,
  // wherever they are on the host. The loop below skips host entries of the same names, and the
  // executable under any other name, so neither is listed twice.
  if (root) consider("YORLA", "", Dos.ProgramDir);
  if (mount) consider("YORLA.EXE", "", Dos.ProgramFile);
  for (const DosDirEntry& e : ListHostDir(dir)) {
    std::string host = HostJoin(dir, e.HostName);
    if (root && e.DosName == "YORLA") continue;  // under the program's own directory
    if (mount && (e.DosName == "YORLA.EXE" || SameFile(IdOfHostFile(host), Dos.ProgramId))) continue;
    consider(e.DosName, e.HostName, host);
  }
  std::sort(found.begin(), found.end(),
            [](const DosFoundEntry& a, const DosFoundEntry& b) { return a.Name < b.Name; });
  return found;
}

// Reads errno, so it has to be called straight after the call that failed.
int ErrnoCode() { return DosErrorFromErrno(errno); }

// DOS refuses to change or remove a read-only file.
int MayWrite(const std::string& host) {
  // unlink and rename ask for write permission on the directory, not on the file. Without this
  // test they would remove or replace a read-only file.
  if (faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0) return ErrnoCode();
  return 0;
}

}  // namespace

int DosGetCurDir(int drive, std::string& dir) {
  dir.clear();
  if (drive != kDriveCurrent && drive != kDriveC) return kDosInvalidDrive;
  struct stat st;
  // The host directory is looked up again on each call, since it can be removed while it is
  // current.
  if (!Dos.CwdValid || stat(HostDirOf(Dos.Cwd).c_str(), &st) != 0) return kDosPathNotFound;
  dir = DosPathOf(Dos.Cwd);
  return 0;
}

int DosChDir(const std::string& path) {
  if (path.empty()) return kDosPathNotFound;
  // A bare drive only checks the letter; the current directory stays as it is.
  if (path.size() == 2 && path[1] == ':')
    return AsciiUpper(path.substr(0, 1)) == "C" ? 0 : kDosInvalidDrive;
  DosTarget t;
  int rc = ResolveDosPath(path, DosWant::Dir, t);
  if (rc != 0) return rc;
  std::string parent = "/";
  // Fills in the DOS names that resolving left empty. Each is looked up in the host directory
  // above it, so parent must move down a level even when a name was already there.
  for (DosDirLevel& l : t.Levels) {
    if (l.DosName.empty()) l.DosName = DosNameOf(parent, l.HostName);
    parent = l.Host;
  }
  // Assigned only after everything resolved, so a failed change keeps the old directory.
  Dos.Cwd = t.Levels;
  Dos.CwdValid = true;
  return 0;
}

int DosRename(const std::string& from, const std::string& to) {
  DosTarget a, b;
  int rc = ResolveDosPath(from, DosWant::File, a);
  if (rc != 0) return rc;
  rc = ResolveDosPath(to, DosWant::NewFile, b);
  if (rc != 0) return rc;
  if (a.IsMount || a.IsProgramFile || b.IsMount || b.IsProgramFile) return kDosAccessDenied;
  if (a.Levels.empty() && a.IsDir && a.Host == "/") return kDosAccessDenied;
  if (b.Exists) {
    // The same file under another spelling: DOS names have no case, nothing to do.
    if (a.Host == b.Host) return 0;
    return kDosAccessDenied;
  }
  // The kernel refuses an existing target itself, so a file created since the name was resolved is
  // not overwritten.
  if (renameat2(AT_FDCWD, a.Host.c_str(), AT_FDCWD, b.Host.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two errors mean that the flag is not supported here; only then is the plain rename below
  // tried. lstat is used there so that a dangling link also counts as an existing name.
  if (errno != EINVAL && errno != ENOSYS) return ErrnoCode();
  struct stat st;
  if (lstat(b.Host.c_str(), &st) == 0) return kDosAccessDenied;
  if (rename(a.Host.c_str(), b.Host.c_str()) != 0) return ErrnoCode();
  return 0;
}

int DosDelete(const std::string& path) {
  // A pending file is found by its qualified DOS path and dropped with its record, before any
  // lookup on the host.
  auto pending = Dos.Pending.find(QualifyDosPath(path));
  if (pending != Dos.Pending.end()) {
    DropBeside(pending->second);
    Dos.Pending.erase(pending);
    return 0;
  }
  DosTarget t;
  int rc = ResolveDosPath(path, DosWant::File, t);
  if (rc != 0) return rc;
  if (t.IsDir || t.IsProgramFile) return kDosAccessDenied;
  struct stat st;
  // For a link the write test is skipped: unlink removes the link itself, and the permissions of
  // the file it names do not matter.
  if (lstat(t.Host.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    rc = MayWrite(t.Host);
    if (rc != 0) return rc;
  }
  if (unlink(t.Host.c_str()) != 0) return ErrnoCode();
  return 0;
}

namespace {

// DosReplace (through a link of the target's name to the file it names) and DosReplaceEntry
// (the name itself, a link of that name included).
int Replace(const std::string& from, const std::string& target, bool followLink) {
  DosTarget b;
  int rc = ResolveDosPath(target, DosWant::NewFile, b);
  if (rc != 0) return rc;
  if (b.IsDir || b.IsMount || b.IsProgramFile) return kDosAccessDenied;
  std::string real = followLink ? FollowLinks(b.Host) : b.Host;
  // Tested again on the followed path, as a link with an ordinary name may lead to one of the
  // program's own files.
  if (IsProgramHost(real)) return kDosAccessDenied;
  struct stat st;
  bool exists = (followLink ? stat(real.c_str(), &st) : lstat(real.c_str(), &st)) == 0;
  // Can be true only without followLink, since stat does not report a link. Such a link is
  // replaced as a name, without the tests meant for a file.
  bool link = exists && S_ISLNK(st.st_mode);
  if (exists && !link) {
    if (!S_ISREG(st.st_mode)) return kDosAccessDenied;  // a device or FIFO stays what it is
    rc = MayWrite(real);
    if (rc != 0) return rc;
  }
  // From here exists means that st describes a regular file; a link's own mode must not reach
  // TakeAccess.
  exists = exists && !link;
  auto pending = Dos.Pending.find(QualifyDosPath(from));
  if (pending != Dos.Pending.end()) {
    // Made by DosCreateBeside with its access settled from the start.
    int err = PlaceBeside(pending->second, real, true);
    // The record is erased only after success, so after a failure the pending file can still be
    // placed or deleted.
    if (err != 0) return DosErrorFromErrno(err);
    DropBeside(pending->second);
    Dos.Pending.erase(pending);
    return 0;
  }
  DosTarget a;
  rc = ResolveDosPath(from, DosWant::File, a);
  if (rc != 0) return rc;
  if (a.IsDir) return kDosAccessDenied;
  // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW makes it fail on a link, so
  // the access is set on the very file that is renamed.
  int fd = open(a.Host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ErrnoCode();
  struct stat own;
  // err is saved before close, which may change errno. The rename comes last, so a failure here
  // leaves the target as it was.
  int err = fstat(fd, &own) != 0  ? errno
            : !S_ISREG(own.st_mode) ? EISDIR
                                    : TakeAccess(fd, exists ? &st : nullptr);
  close(fd);
  if (err != 0) return DosErrorFromErrno(err);
  if (rename(a.Host.c_str(), real.c_str()) != 0) return ErrnoCode();
  return 0;
}

}  // namespace

int DosReplace(const std::string& from, const std::string& target) {
  // Through a symbolic link to the file it names, so the link stays a link.
  return Replace(from, target, true);
}

int DosReplaceEntry(const std::string& from, const std::string& target) {
  return Replace(from, target, false);
}

int DosPlaceNew(const std::string& from, const std::string& target) {
  DosTarget b;
  int rc = ResolveDosPath(target, DosWant::NewFile, b);
  if (rc != 0) return rc;
  if (b.Exists) return kDosFileExists;
  auto pending = Dos.Pending.find(QualifyDosPath(from));
  int err = 0;
  if (pending != Dos.Pending.end()) {
    err = PlaceBeside(pending->second, b.Host, false);
    if (err == 0) {
      DropBeside(pending->second);
      Dos.Pending.erase(pending);
    }
  } else {
    DosTarget a;
    rc = ResolveDosPath(from, DosWant::File, a);
    if (rc != 0) return rc;
    if (a.IsDir || a.IsProgramFile) return kDosAccessDenied;
    // There is no fallback to a plain rename as in DosRename: where the flag is not supported, the
    // call fails. A target that appeared meanwhile gives EEXIST, reported below like one found at
    // the start.
    if (renameat2(AT_FDCWD, a.Host.c_str(), AT_FDCWD, b.Host.c_str(), RENAME_NOREPLACE) != 0)
      err = errno;
  }
  if (err == EEXIST) return kDosFileExists;
  return err == 0 ? 0 : DosErrorFromErrno(err);
}

// 0 stands for a regular file as well as for a missing or unresolvable one, so it does not prove
// that the file exists.
int DosKindOf(const std::string& path) {
  DosTarget t;
  if (ResolveDosPath(path, DosWant::File, t) != 0 || !t.Exists) return 0;
  struct stat st;
  if (stat(t.Host.c_str(), &st) != 0) return t.IsDir ? kEntryDirectory : 0;
  if (S_ISDIR(st.st_mode)) return kEntryDirectory;
  if (S_ISFIFO(st.st_mode)) return kEntryFifo;
  if (S_ISSOCK(st.st_mode)) return kEntrySocket;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return kEntryDevice;
  return 0;
}

int DosFindFirst(const std::string& mask, uint8_t attr, DosFindArea& dta) {
  // Cleared before anything can fail, so after an error the area has no 'Y' and DosFindNext ends
  // at once.
  std::memset(dta.Bytes, 0, sizeof dta.Bytes);
  // "C:\TXT\*.DOC" splits into "C:\TXT\" and "*.DOC", and "C:*.DOC" into "C:" and "*.DOC"; a mask
  // without a separator searches the current directory.
  size_t cut = mask.find_last_of("\\/:");
  std::string dirPart = cut == std::string::npos ? std::string() : mask.substr(0, cut + 1);
  std::string name = cut == std::string::npos ? mask : mask.substr(cut + 1);
  DosTarget t;
  int rc = ResolveDosPath(dirPart.empty() ? std::string(".") : dirPart, DosWant::Dir, t);
  if (rc != 0) return rc == kDosInvalidDrive ? rc : kDosPathNotFound;
  std::vector<DosFoundEntry> found = name.empty() ? std::vector<DosFoundEntry>{}
                                                  : Search(t.Levels, name, attr);
  if (found.empty()) return kDosNoMoreFiles;
  uint32_t id = Dos.NextSearch++;
  Dos.Searches[id] = std::move(found);
  while (Dos.Searches.size() > kKeptSearches) Dos.Searches.erase(Dos.Searches.begin());
  dta.Bytes[kAreaMagic] = 'Y';
  Put32(dta.Bytes + kAreaSearch, id);
  // Entry 0 is handed out by this call, so the next one is 1.
  Put32(dta.Bytes + kAreaNext, 1);
  FillArea(dta, Dos.Searches[id][0]);
  return 0;
}

// The position is kept in the caller's area and the list in Dos.Searches, so several searches can
// run side by side. The list was made by DosFindFirst: files created later are not in it, and
// deleted ones still are.
int DosFindNext(DosFindArea& dta) {
  if (dta.Bytes[kAreaMagic] != 'Y') return kDosNoMoreFiles;
  auto it = Dos.Searches.find(Get32(dta.Bytes + kAreaSearch));
  if (it == Dos.Searches.end()) return kDosNoMoreFiles;
  uint32_t next = Get32(dta.Bytes + kAreaNext);
  if (next >= it->second.size()) return kDosNoMoreFiles;
  FillArea(dta, it->second[next]);
  Put32(dta.Bytes + kAreaNext, next + 1);
  return 0;
}

std::string DosFoundName(const DosFindArea& dta) {
  const char* p = reinterpret_cast<const char*>(dta.Bytes + kAreaName);
  return std::string(p, strnlen(p, kAreaNameBytes));
}
