// The journal's files and the thread that writes and syncs them.
#include "platform/journal_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/dos_paths.h"
#include "platform/user_dirs.h"

namespace {

constexpr mode_t kDirMode = 0700;
constexpr mode_t kFileMode = 0600;
// A sync follows the last bytes handed over by at most this (and a burst of typing costs one
// sync per period, not one per key).
constexpr auto kSyncPeriod = std::chrono::milliseconds(400);
constexpr size_t kMaxPlainName = 200;  // longer escaped paths are named by their hash

// A new file to take a journal's place, as the thread finds it.
struct JournalSwitch {
  bool Pending = false;
  int Fd = -1;
  std::string Temp;   // its name until it is synced
  std::string Bytes;  // its first bytes
};

// One journal of the store (one text's), shared with the thread under the store's Lock.
struct JournalFileRec {
  bool Open = false;  // a journal is open (Fd, or the first file waiting in Switch)
  int Fd = -1;
  off_t Size = 0;  // bytes of whole records written (the thread's own)
  bool Broken = false;  // a write failed half-way, or a switch could not be made
  std::string Path;
  std::string Waiting;  // handed over, not yet written (after Switch, when one is pending)
  JournalSwitch Switch;
  bool Unsynced = false;  // written, not yet synced
  bool NewName = false;  // the directory is synced after the first write (the name survives)
  std::string Supersedes;  // removed once the journal's first bytes are on disk
  std::chrono::steady_clock::time_point NextSync{};  // its next sync not before this
  std::chrono::steady_clock::time_point Retry{};     // a failed write not tried again before
};

// The writer's state, shared with its thread under Lock: one thread serves every journal.
struct JournalStoreRec {
  std::mutex Lock;
  std::condition_variable Wake;  // bytes arrived, or the journal closes
  std::condition_variable Idle;  // everything handed over is written and synced; Busy cleared
  pthread_t Writer{};
  bool Running = false;  // Writer runs
  JournalFileRec Files[kJournalStoreSlots];
  bool Busy = false;  // the thread is writing or syncing outside the lock
  int BusySlot = -1;  // the journal it is busy with
  bool Stop = false;
  int64_t Syncs = 0;
  int64_t Written = 0;
  int SwitchCount = 0;  // names the new files
  // At the program's end the thread writes what waits and stops (its state must outlive it).
  ~JournalStoreRec() {
    if (!Running) return;
    {
      std::lock_guard lock(Lock);
      Stop = true;
    }
    Wake.notify_all();
    pthread_join(Writer, nullptr);
  }
};

JournalStoreRec Store;

bool ValidSlot(int slot) { return slot >= 0 && slot < kJournalStoreSlots; }

// The open journal at the host path `path`, or nullptr.
const JournalFileRec* OpenAt(const std::string& path) {
  for (const JournalFileRec& f : Store.Files) {
    if (f.Open && f.Path == path) return &f;
  }
  return nullptr;
}

std::string StateDir() {
  const std::string state = UserBaseDir("XDG_STATE_HOME", ".local/state");
  return state.empty() ? std::string() : state + "/yorla";
}

// Makes the directory and the ones above it that are missing; the last one 0700.
bool MakeDirs(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i != dir.size() && dir[i] != '/') continue;
    const std::string part = dir.substr(0, i);
    if (mkdir(part.c_str(), i == dir.size() ? kDirMode : 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// The journal's name: the file's full host path with '%' and '/' escaped (two paths never give
// one name); a path too long for that is named by two independent hashes and its length.
std::string NameFor(const std::string& host) {
  std::string name;
  for (char c : host) {
    if (c == '%') {
      name += "%25";
    } else if (c == '/') {
      name += "%2F";
    } else {
      name += c;
    }
  }
  if (name.size() <= kMaxPlainName) return name + ".journal";
  uint64_t a = 1469598103934665603ULL, b = 0;
  for (unsigned char c : host) {
    a = (a ^ c) * 1099511628211ULL;
    b = b * 131 + c + 1;
  }
  char buf[80];
  snprintf(buf, sizeof buf, "%%long-%016llx-%016llx-%zu.journal", static_cast<unsigned long long>(a),
           static_cast<unsigned long long>(b), host.size());
  return buf;
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

std::atomic<int64_t> DirSyncs{0};  // fsync calls on the store's directory

void SyncDir(const std::string& dir) {
  int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  if (fsync(d) == 0) ++DirSyncs;
  close(d);
}

std::string JournalDirOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The thread is busy with the journal `slot` outside Lock (done with it: Done).
void BeginBusy(int slot) {
  Store.Busy = true;
  Store.BusySlot = slot;
}
void EndBusy() {
  Store.Busy = false;
  Store.BusySlot = -1;
  Store.Idle.notify_all();
}

// The thread's turn with a new file: its first bytes written and synced, then it takes the
// journal's name (the old file goes only now) and the old one is closed. Under Lock on entry
// and exit.
void TakeSwitch(std::unique_lock<std::mutex>& lock, int slot) {
  JournalFileRec& f = Store.Files[slot];
  JournalSwitch sw = std::move(f.Switch);
  f.Switch = JournalSwitch{};
  const std::string path = f.Path;
  BeginBusy(slot);
  lock.unlock();
  bool ok = WriteAll(sw.Fd, sw.Bytes.data(), sw.Bytes.size()) && fdatasync(sw.Fd) == 0 &&
            rename(sw.Temp.c_str(), path.c_str()) == 0;
  if (ok) {
    SyncDir(JournalDirOf(path));
  } else {
    close(sw.Fd);
    unlink(sw.Temp.c_str());
  }
  lock.lock();
  EndBusy();
  if (ok) {
    if (f.Fd >= 0) close(f.Fd);
    f.Fd = sw.Fd;
    f.Size = static_cast<off_t>(sw.Bytes.size());
    f.Broken = false;
    f.NewName = false;
    ++Store.Syncs;
    Store.Written += static_cast<int64_t>(sw.Bytes.size());
  } else {
    f.Broken = true;  // the old file stands as it was; what came after the switch goes
    f.Waiting.clear();
  }
}

// The thread's sync of what it wrote: the data, then, for a journal just made, its directory
// (the name survives) and the journal it supersedes goes. Outside Lock.
void SyncWritten(int fd, bool newName, const std::string& path, const std::string& supersedes) {
  fdatasync(fd);
  if (!newName) return;
  SyncDir(JournalDirOf(path));
  if (!supersedes.empty() && unlink(supersedes.c_str()) == 0) SyncDir(JournalDirOf(supersedes));
}

using WriterClock = std::chrono::steady_clock;

// Whether the thread has work for the journal now.
bool FileReady(const JournalFileRec& f, WriterClock::time_point now) {
  return f.Switch.Pending || (!f.Waiting.empty() && now >= f.Retry) ||
         (f.Unsynced && now >= f.NextSync);
}

// Nothing of the journal waits for the thread.
bool FileQuiet(const JournalFileRec& f) {
  return f.Waiting.empty() && !f.Unsynced && !f.Switch.Pending;
}

// One turn of the thread with the journal `slot` (under Lock on entry and exit).
void ServeFile(std::unique_lock<std::mutex>& lock, int slot) {
  JournalFileRec& f = Store.Files[slot];
  if (f.Switch.Pending) {  // its own bytes are synced with it; what was written before goes
    TakeSwitch(lock, slot);
    f.Unsynced = false;
    f.NextSync = WriterClock::now() + kSyncPeriod;
    return;
  }
  if (!f.Waiting.empty() && f.Fd < 0) {  // no file took them (a switch failed)
    f.Waiting.clear();
    return;
  }
  if (!f.Waiting.empty() && (WriterClock::now() >= f.Retry || Store.Stop)) {
    std::string bytes;
    bytes.swap(f.Waiting);
    const int fd = f.Fd;
    const off_t size = f.Size;
    BeginBusy(slot);
    lock.unlock();
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    // After a failed write the file is cut back to its whole records; when even that fails, a
    // part stays (the reader takes records up to the last whole one) and nothing more is
    // written after it.
    const bool cut = !written && ftruncate(fd, size) != 0;
    lock.lock();
    EndBusy();
    if (written) {
      f.Size += static_cast<off_t>(bytes.size());
      Store.Written += static_cast<int64_t>(bytes.size());
      f.Unsynced = true;
    } else if (cut) {
      f.Broken = true;
    } else if (Store.Stop) {
      // closing: what cannot be written now is given up
    } else {
      f.Waiting.insert(0, bytes);
      f.Retry = WriterClock::now() + kSyncPeriod;
    }
  }
  if (f.Unsynced && (WriterClock::now() >= f.NextSync || Store.Stop)) {
    const int fd = f.Fd;
    const bool newName = f.NewName;
    const std::string path = f.Path;
    const std::string supersedes = f.Supersedes;
    BeginBusy(slot);
    lock.unlock();
    SyncWritten(fd, newName, path, supersedes);
    lock.lock();
    EndBusy();
    f.NewName = false;
    f.Supersedes.clear();
    ++Store.Syncs;
    f.Unsynced = false;
    f.NextSync = WriterClock::now() + kSyncPeriod;
  }
}

// The thread: writes what waits as soon as it comes (a killed editor loses nothing written),
// and syncs each journal at most once a period (a burst of typing costs one sync a period, not
// one per key; a power cut loses at most about a period and a sync). A write that fails (a full
// disk) is tried again a period later; the bytes stay in order. The journals are served in
// turn, each by the same rules.
void WriterLoop() {
  std::unique_lock lock(Store.Lock);
  for (;;) {
    auto ready = [&] {
      if (Store.Stop) return true;
      const auto now = WriterClock::now();
      for (const JournalFileRec& f : Store.Files) {
        if (FileReady(f, now)) return true;
      }
      return false;
    };
    if (!ready()) {
      WriterClock::time_point until = WriterClock::time_point::max();
      for (const JournalFileRec& f : Store.Files) {
        if (f.Unsynced) until = std::min(until, f.NextSync);
        if (!f.Waiting.empty()) until = std::min(until, f.Retry);
      }
      if (until == WriterClock::time_point::max()) {
        Store.Wake.wait(lock, ready);
      } else {
        Store.Wake.wait_until(lock, until, ready);
      }
      continue;
    }
    bool allQuiet = true;
    bool failing = false;  // a journal's bytes wait for a disk that fails
    for (int slot = 0; slot < kJournalStoreSlots; ++slot) {
      JournalFileRec& f = Store.Files[slot];
      if (Store.Stop || FileReady(f, WriterClock::now())) ServeFile(lock, slot);
      if (!FileQuiet(f) && !(f.Fd < 0 && !f.Switch.Pending && !f.Unsynced)) allQuiet = false;
      if (!f.Waiting.empty() && WriterClock::now() < f.Retry) failing = true;
    }
    Store.Idle.notify_all();  // Drain looks whether everything is written and synced
    if (Store.Stop && (allQuiet || failing)) break;
  }
  Store.Idle.notify_all();
}

void* WriterThread(void*) {
  WriterLoop();
  return nullptr;
}

// The thread needs little: a small stack keeps it within a tight memory limit.
constexpr size_t kWriterStack = 256 * 1024;

bool StartWriter() {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_attr_setstacksize(&attr, kWriterStack);
  Store.Running = pthread_create(&Store.Writer, &attr, WriterThread, nullptr) == 0;
  pthread_attr_destroy(&attr);
  return Store.Running;
}

// Drops what waits for the journal and a switch not yet taken (under Lock).
void DropWaiting(JournalFileRec& f) {
  f.Waiting.clear();
  if (f.Switch.Pending) {
    close(f.Switch.Fd);
    unlink(f.Switch.Temp.c_str());
    f.Switch = JournalSwitch{};
  }
}

// Stops the thread after it wrote and synced what waits for every journal.
void StopWriter() {
  {
    std::lock_guard lock(Store.Lock);
    Store.Stop = true;
  }
  Store.Wake.notify_all();
  if (Store.Running) pthread_join(Store.Writer, nullptr);
  Store.Running = false;
  Store.Stop = false;
  for (JournalFileRec& f : Store.Files) {  // what a failing disk never took, or no thread did
    f.Unsynced = false;
    DropWaiting(f);
  }
}

// Closes the journal's file once the thread is done with it; the slot is as before any journal.
void CloseFile(JournalFileRec& f) {
  if (f.Fd >= 0) close(f.Fd);
  f = JournalFileRec{};
}

// A file beside `path` for the journal to be written into before it takes the name; locked.
int NewSwitchFile(const std::string& path, std::string& temp) {
  for (int tries = 0; tries < 100; ++tries) {
    int count = 0;
    {
      std::lock_guard lock(Store.Lock);
      count = ++Store.SwitchCount;
    }
    temp = path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(count);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW,
                  kFileMode);
    if (fd >= 0) {
      flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Reads a whole file that is open.
bool ReadAll(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

std::string JournalStorePath(const std::string& dosPath) {
  const std::string dir = StateDir();
  if (dir.empty()) return "";
  DosTarget t;
  if (ResolveDosPath(dosPath, DosWant::NewFile, t) != 0 || t.Host.empty()) return "";
  return dir + "/" + NameFor(t.Host);
}

bool JournalStoreOpen(int slot, const std::string& dosPath, const std::string& header,
                      bool replace, const std::string& supersedes) {
  if (!ValidSlot(slot)) return false;
  JournalStoreRemove(slot);
  const std::string path = JournalStorePath(dosPath);
  if (path.empty() || OpenAt(path) != nullptr) return false;
  if (!MakeDirs(JournalDirOf(path))) return false;
  int fd = -1;
  std::string temp;
  if (replace) {
    fd = NewSwitchFile(path, temp);
  } else {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW,
              kFileMode);
    // Another session may find the file before the lock is taken: it finds no header yet, so
    // nothing to recover, and leaves it alone.
    if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
  }
  if (fd < 0) return false;  // one is there already (another session, or a crash): left alone
  if (!Store.Running && !StartWriter()) {  // no thread to be had (a memory limit): no journal
    close(fd);
    unlink(replace ? temp.c_str() : path.c_str());
    return false;
  }
  {
    std::lock_guard lock(Store.Lock);
    JournalFileRec& f = Store.Files[slot];
    f.Path = path;
    f.Open = true;
    if (replace) {
      f.Switch = JournalSwitch{true, fd, temp, header};
    } else {
      f.Fd = fd;
      f.Size = 0;
      f.NewName = true;
      f.Supersedes = supersedes;
      f.Waiting = header;  // written by the thread, with the first records
    }
  }
  Store.Wake.notify_all();
  return true;
}

void JournalStoreAppend(int slot, const std::string& bytes) {
  if (!ValidSlot(slot) || bytes.empty()) return;
  {
    std::lock_guard lock(Store.Lock);
    JournalFileRec& f = Store.Files[slot];
    if (!f.Open || f.Broken) return;  // the journal ends where it stands
    f.Waiting += bytes;
  }
  Store.Wake.notify_all();
}

void JournalStoreRestart(int slot, const std::string& bytes) {
  if (!ValidSlot(slot) || !Store.Files[slot].Open) return;
  std::string temp;
  const int fd = NewSwitchFile(Store.Files[slot].Path, temp);
  std::lock_guard lock(Store.Lock);
  JournalFileRec& f = Store.Files[slot];
  if (fd < 0) {
    f.Broken = true;
    return;
  }
  DropWaiting(f);  // the new file holds all of it; one not taken yet is overtaken
  f.Broken = false;
  f.Switch = JournalSwitch{true, fd, temp, bytes};
  Store.Wake.notify_all();
}

bool JournalStoreBroken(int slot) {
  if (!ValidSlot(slot)) return false;
  std::lock_guard lock(Store.Lock);
  const JournalFileRec& f = Store.Files[slot];
  return f.Open && f.Broken && !f.Switch.Pending;
}

void JournalStoreDrain() {
  if (!Store.Running) return;
  std::unique_lock lock(Store.Lock);
  Store.Idle.wait(lock, [] {
    if (Store.Busy) return false;
    for (const JournalFileRec& f : Store.Files) {
      if (!FileQuiet(f) && !(f.Fd < 0 && !f.Switch.Pending && !f.Unsynced)) return false;
    }
    return true;
  });
}

void JournalStoreLetGo() {
  if (!Store.Running) return;
  StopWriter();
  for (JournalFileRec& f : Store.Files) CloseFile(f);
}

void JournalStoreRemove(int slot) {
  if (!ValidSlot(slot)) return;
  std::string path;
  {
    std::unique_lock lock(Store.Lock);
    JournalFileRec& f = Store.Files[slot];
    if (!f.Open) return;
    DropWaiting(f);
    f.Unsynced = false;
    // The thread may be writing the file outside the lock: it is closed once it is done.
    Store.Idle.wait(lock, [&] { return !Store.Busy || Store.BusySlot != slot; });
    // The journal's name holds its file, or the one recovered that it was to replace.
    path = f.Path;
    CloseFile(f);
  }
  unlink(path.c_str());
  SyncDir(JournalDirOf(path));
}

int64_t JournalStoreSyncCount() {
  std::lock_guard lock(Store.Lock);
  return Store.Syncs;
}

int64_t JournalStoreDirSyncCount() { return DirSyncs.load(); }

int64_t JournalStoreBytesWritten() {
  std::lock_guard lock(Store.Lock);
  return Store.Written;
}

JournalFound JournalStoreFindAt(const std::string& path) {
  JournalFound f;
  f.Path = path;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return f;
  f.There = true;
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) return f;
  f.MtimeSeconds = static_cast<int64_t>(st.st_mtime);
  bool own = false;
  {
    std::lock_guard lock(Store.Lock);
    own = OpenAt(path) != nullptr;
  }
  if (own) {
    f.InUse = true;
    return f;
  }
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return f;
  if (flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) f.InUse = true;
  f.Readable = ReadAll(fd, f.Bytes);
  close(fd);
  return f;
}

JournalFound JournalStoreFind(const std::string& dosPath) {
  const std::string path = JournalStorePath(dosPath);
  if (path.empty()) return JournalFound{};
  return JournalStoreFindAt(path);
}

std::vector<std::string> JournalStoreList() {
  std::vector<std::string> paths;
  const std::string dir = StateDir();
  if (dir.empty()) return paths;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return paths;
  constexpr std::string_view kExt = ".journal";
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() > kExt.size() && name.compare(name.size() - kExt.size(), kExt.size(), kExt) == 0) {
      paths.push_back(dir + "/" + name);
    }
  }
  closedir(d);
  std::sort(paths.begin(), paths.end());
  return paths;
}

bool JournalStoreBelongs(const std::string& path, const std::string& dosPath) {
  const std::string own = JournalStorePath(dosPath);
  return !own.empty() && own == path;
}

bool JournalStoreDelete(const std::string& path) {
  const std::string dir = StateDir();
  if (dir.empty() || JournalDirOf(path) != dir) return false;
  {
    std::lock_guard lock(Store.Lock);
    if (OpenAt(path) != nullptr) return false;
  }
  if (unlink(path.c_str()) != 0) return false;
  SyncDir(dir);
  return true;
}

int32_t JournalStoreProcess() { return static_cast<int32_t>(getpid()); }

std::string JournalStoreMachine() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

std::string JournalStoreTimeText(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  localtime_r(&t, &tm);
  char buf[32];
  strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}
