// Where emergency files can go: the host path of a DOS name (for the message that names the
// file), the home and temporary directories as last places, and the files a crash writes.
//
// A crash is handled inside a signal handler, where nothing may allocate or take a lock: the
// places are worked out beforehand (DosPrepareCrashFile) into fixed buffers, and the crash
// calls use nothing but open, write and close on them.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/charset.h"
#include "platform/utf8.h"
#include "platform/dos_paths.h"
#include "platform/pc.h"
#include "platform/pc_state.h"

namespace {

constexpr int kCrashPlaces = 4;        // beside the file, start, home, temporary directory
constexpr int kCrashNames = 100;       // .sav, .sa1 ... .sa9, .s10 ... .s99
constexpr int kCrashBufferBytes = 64 * 1024;
constexpr mode_t kPrivateMode = 0600;  // until the places are first found

// One place: the host path of the directory with the stem of the names ("/home/ann/letter"),
// and whether the extension is in capitals (the file's own name has no small letters there).
struct CrashPlace {
  char Stem[PATH_MAX];
  bool Capitals;
};

// Written in the program's own context, read by the crash handler: the count is set to 0 before
// the places change and to the new count after, so a crash in between sees none half-made.
CrashPlace crashPlaces[kCrashPlaces];
volatile sig_atomic_t crashPlaceCount = 0;
volatile sig_atomic_t crashMode = kPrivateMode;
// The file's owner and group, which the copy gets where this process may give them (root the
// owner, a member the group); -1: not on disk.
volatile uid_t crashOwner = static_cast<uid_t>(-1);
volatile gid_t crashGroup = static_cast<gid_t>(-1);

int crashFd = -1;
char crashBuffer[kCrashBufferBytes];
int crashBuffered = 0;
bool crashFailed = false;
// No text takes more bytes in the file than twice the heap it lives in (a line end for each
// line record of 16 bytes or more): a line list broken by the crash ends there.
int64_t crashLimit = 0;
int64_t crashWritten = 0;

bool IsAbsoluteDir(const char* path) {
  struct stat st;
  return path != nullptr && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string TempDirHost() {
  const char* tmp = std::getenv("TMPDIR");
  return IsAbsoluteDir(tmp) ? std::string(tmp) : std::string("/tmp");
}


// The places being found, put in force only once all are known (finding them may meet memory
// that runs out; the places found before stay then).
struct CrashPlaces {
  CrashPlace Places[kCrashPlaces];
  int Count = 0;
  mode_t Mode = kPrivateMode;
  uid_t Owner = static_cast<uid_t>(-1);
  gid_t Group = static_cast<gid_t>(-1);
};

void AddPlace(CrashPlaces& found, const std::string& stem, bool capitals = false) {
  if (stem.empty() || stem.size() + 5 >= PATH_MAX || found.Count >= kCrashPlaces) return;
  std::memcpy(found.Places[found.Count].Stem, stem.c_str(), stem.size() + 1);
  found.Places[found.Count].Capitals = capitals;
  ++found.Count;
}

// The stem of a file's emergency names: its directory and its own name without the extension,
// as the names the ending writer derives (the case of the name kept).
std::string FileStem(const std::string& host, bool& capitals) {
  size_t slash = host.rfind('/');
  std::string dir = host.substr(0, slash + 1);
  std::string name = host.substr(slash + 1);
  size_t dot = name.rfind('.');
  std::string tail = dot != std::string::npos && dot > 0 ? name.substr(dot + 1) : name;
  capitals = std::none_of(tail.begin(), tail.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() ? std::string() : dir + name;
}

// The bits a copy may have while its group is not yet the file's: the group's no more than
// the others'.
mode_t WithoutGroupBits(mode_t mode) {
  return (mode & ~static_cast<mode_t>(070)) | (mode & 070 & ((mode & 07) << 3));
}

// The name k of a place: .sav, .sa1 ... .sa9, .s10 ... .s99, in capitals where the file's
// extension is (no formatting calls).
void CrashName(const CrashPlace& place, int k, char* out) {
  size_t n = std::strlen(place.Stem);
  std::memcpy(out, place.Stem, n);
  char* p = out + n;
  char s = place.Capitals ? 'S' : 's';
  char a = place.Capitals ? 'A' : 'a';
  char v = place.Capitals ? 'V' : 'v';
  *p++ = '.';
  *p++ = s;
  if (k == 0) {
    *p++ = a;
    *p++ = v;
  } else if (k < 10) {
    *p++ = a;
    *p++ = static_cast<char>('0' + k);
  } else {
    *p++ = static_cast<char>('0' + k / 10);
    *p++ = static_cast<char>('0' + k % 10);
  }
  *p = '\0';
}

bool WriteOut(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool FlushCrashBuffer() {
  if (crashBuffered > 0 && !WriteOut(crashFd, crashBuffer, static_cast<size_t>(crashBuffered))) {
    crashFailed = true;
  }
  crashBuffered = 0;
  return !crashFailed;
}

}  // namespace

std::string DosHostPath(const std::string& path) {
  DosTarget t;
  if (ResolveDosPath(path, DosWant::NewFile, t) != 0) return std::string();
  return InEditorBytes(t.Host);
}

std::string DosHomeDir() {
  std::string home = HomeDirHost();
  return home.empty() ? std::string() : HostToDos(home);
}

std::string DosTempDir() { return HostToDos(TempDirHost()); }

void DosPrepareCrashFile(const std::string& file, const std::string& startDir) {
  static CrashPlaces found;  // a few pages: not on the stack
  found = CrashPlaces{};
  // A new file's access bits, as any new file of the user gets them, unless the file says less.
  mode_t mask = umask(0);
  umask(mask);
  found.Mode = 0666 & ~mask;
  DosTarget t;
  if (!file.empty() && ResolveDosPath(file, DosWant::NewFile, t) == 0 && !t.IsDir) {
    bool capitals = false;
    std::string stem = FileStem(t.Host, capitals);
    AddPlace(found, stem, capitals);
    struct stat st;
    // The text of the file is no more open in any place than the file.
    if (found.Count == 1 && stat(t.Host.c_str(), &st) == 0) {
      found.Mode = st.st_mode & 0666;  // no more readable, and never a set-ID bit
      found.Owner = st.st_uid;
      found.Group = st.st_gid;
    }
  }
  DosTarget start;
  if (ResolveDosPath(startDir, DosWant::Dir, start) == 0) {
    AddPlace(found, HostJoin(start.Host, "yorla"));
  }
  std::string home = HomeDirHost();
  if (!home.empty()) AddPlace(found, HostJoin(home, "yorla"));
  AddPlace(found, HostJoin(TempDirHost(), "yorla"));
  crashPlaceCount = 0;
  std::memcpy(crashPlaces, found.Places, sizeof crashPlaces);
  crashMode = found.Mode;
  crashOwner = found.Owner;
  crashGroup = found.Group;
  crashPlaceCount = found.Count;
}

int DosCrashCreate(char* hostPath, int size) {
  if (crashFd >= 0) return -1;  // one crash file at a time
  char name[PATH_MAX];
  for (int place = 0; place < crashPlaceCount; ++place) {
    for (int k = 0; k < kCrashNames; ++k) {
      CrashName(crashPlaces[place], k, name);
      mode_t mode = static_cast<mode_t>(crashMode);
      int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    WithoutGroupBits(mode));
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) break;  // this place cannot take it: the next one
      // The copy of another user's file stays theirs where this process may say so; the group's
      // bits come only with the file's group.
      if (crashGroup != static_cast<gid_t>(-1)) {
        uid_t owner = geteuid() == 0 ? static_cast<uid_t>(crashOwner) : static_cast<uid_t>(-1);
        (void)!fchown(fd, owner, crashGroup);
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_gid == crashGroup) (void)!fchmod(fd, mode);
      }
      size_t n = std::strlen(name);
      if (static_cast<int>(n) >= size) n = size > 0 ? static_cast<size_t>(size - 1) : 0;
      if (size > 0) {
        std::memcpy(hostPath, name, n);
        hostPath[n] = '\0';
      }
      crashFd = fd;
      crashBuffered = 0;
      crashFailed = false;
      crashWritten = 0;
      crashLimit = 2 * PcHeapInUse() + kCrashBufferBytes;
      return fd;
    }
  }
  return -1;
}

bool DosCrashWrite(int h, const void* bytes, int32_t n) {
  if (h < 0 || h != crashFd || crashFailed) return false;
  crashWritten += n;
  if (crashWritten > crashLimit) {
    crashFailed = true;
    return false;
  }
  const char* p = static_cast<const char*>(bytes);
  while (n > 0) {
    if (crashBuffered == kCrashBufferBytes && !FlushCrashBuffer()) return false;
    int32_t room = kCrashBufferBytes - crashBuffered;
    int32_t k = n < room ? n : room;
    std::memcpy(crashBuffer + crashBuffered, p, static_cast<size_t>(k));
    crashBuffered += k;
    p += k;
    n -= k;
  }
  return true;
}

bool DosCrashClose(int h) {
  if (h < 0 || h != crashFd) return false;
  bool ok = FlushCrashBuffer();
  if (fsync(crashFd) != 0) ok = false;
  if (close(crashFd) != 0) ok = false;
  crashFd = -1;
  return ok;
}

void DosCrashAbandon() {
  if (crashFd < 0) return;
  FlushCrashBuffer();
  close(crashFd);
  crashFd = -1;
}
