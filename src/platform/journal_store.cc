// The journal's files and the thread that writes and syncs them.
#include "platform/journal_store.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "platform/dos_paths.h"

namespace {

constexpr mode_t kDirMode = 0700;
constexpr mode_t kFileMode = 0600;
// A sync follows the last bytes handed over by at most this (and a burst of typing costs one
// sync per period, not one per key).
constexpr auto kSyncPeriod = std::chrono::milliseconds(400);
constexpr size_t kMaxPlainName = 200;  // longer escaped paths are named by their hash

// The writer's state, shared with its thread under Lock.
struct JournalStoreRec {
  std::mutex Lock;
  std::condition_variable Wake;  // bytes arrived, or the journal closes
  std::condition_variable Idle;  // everything handed over is written and synced
  pthread_t Writer{};
  bool Running = false;  // Writer runs
  int Fd = -1;
  off_t Size = 0;  // bytes of whole records written (the thread's own)
  std::string Path;
  std::string Waiting;  // handed over, not yet written
  bool Busy = false;      // the thread is writing or syncing outside the lock
  bool Stop = false;
  bool NewName = false;  // the directory is synced after the first write (the name survives)
  int64_t Syncs = 0;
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

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

std::string StateDir() {
  std::string state = Env("XDG_STATE_HOME");
  if (state.empty() || state[0] != '/') {
    std::string home = Env("HOME");
    if (home.empty() || home[0] != '/') return "";
    state = home + "/.local/state";
  }
  return state + "/yorla";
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

void SyncDir(const std::string& dir) {
  int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  fsync(d);
  close(d);
}

// The thread: writes what waits, then syncs, at most once a period. A write that fails (a full
// disk) is tried again a period later; the bytes stay in order.
void WriterLoop() {
  std::unique_lock lock(Store.Lock);
  for (;;) {
    Store.Wake.wait(lock, [] { return Store.Stop || !Store.Waiting.empty(); });
    if (Store.Waiting.empty()) break;  // stopping, everything written
    std::string bytes;
    bytes.swap(Store.Waiting);
    const int fd = Store.Fd;
    const off_t size = Store.Size;
    Store.Busy = true;
    lock.unlock();
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    // After a failed write the file is cut back to its whole records; when even that fails, a
    // part stays (the reader takes records up to the last whole one) and nothing more is written
    // after it.
    const bool cut = !written && ftruncate(fd, size) != 0;
    if (written) fdatasync(fd);
    if (written && Store.NewName) SyncDir(Store.Path.substr(0, Store.Path.rfind('/')));
    lock.lock();
    if (written) Store.NewName = false;
    if (written) Store.Size += static_cast<off_t>(bytes.size());
    if (cut) Store.Size = -1;
    Store.Busy = false;
    if (!written && Store.Size >= 0) {
      Store.Waiting.insert(0, bytes);
    } else {
      ++Store.Syncs;
    }
    if (Store.Waiting.empty()) Store.Idle.notify_all();
    if (Store.Stop) {
      if (!written) break;  // closing: what cannot be written now is given up
      continue;
    }
    // One sync a period: keys typed meanwhile gather for the next one.
    Store.Wake.wait_for(lock, kSyncPeriod, [] { return Store.Stop; });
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

void StopWriter() {
  {
    std::lock_guard lock(Store.Lock);
    Store.Stop = true;
  }
  Store.Wake.notify_all();
  if (Store.Running) pthread_join(Store.Writer, nullptr);
  Store.Running = false;
  Store.Stop = false;
  Store.Waiting.clear();
}

}  // namespace

std::string JournalStorePath(const std::string& dosPath) {
  const std::string dir = StateDir();
  if (dir.empty()) return "";
  DosTarget t;
  if (ResolveDosPath(dosPath, DosWant::NewFile, t) != 0 || t.Host.empty()) return "";
  return dir + "/" + NameFor(t.Host);
}

bool JournalStoreOpen(const std::string& dosPath, const std::string& header) {
  JournalStoreRemove();
  const std::string path = JournalStorePath(dosPath);
  if (path.empty()) return false;
  const std::string dir = path.substr(0, path.rfind('/'));
  if (!MakeDirs(dir)) return false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW,
                kFileMode);
  if (fd < 0) return false;  // one is there already (another session, or a crash): left alone
  Store.Fd = fd;
  Store.Size = 0;
  Store.Path = path;
  Store.NewName = true;
  Store.Waiting = header;  // written by the thread, with the first records
  if (!StartWriter()) {  // no thread to be had (a memory limit): no journal
    close(fd);
    unlink(path.c_str());
    Store.Fd = -1;
    Store.Path.clear();
    Store.Waiting.clear();
    Store.NewName = false;
    return false;
  }
  return true;
}

void JournalStoreAppend(const std::string& bytes) {
  if (Store.Fd < 0 || bytes.empty()) return;
  {
    std::lock_guard lock(Store.Lock);
    if (Store.Size < 0) return;  // a write failed half-way: the journal ends where it stands
    Store.Waiting += bytes;
  }
  Store.Wake.notify_all();
}

void JournalStoreDrain() {
  if (Store.Fd < 0) return;
  std::unique_lock lock(Store.Lock);
  Store.Idle.wait(lock, [] { return Store.Waiting.empty() && !Store.Busy; });
}

void JournalStoreLetGo() {
  if (Store.Fd < 0) return;
  StopWriter();
  close(Store.Fd);
  Store.Fd = -1;
  Store.Path.clear();
}

void JournalStoreRemove() {
  if (Store.Fd < 0) return;
  StopWriter();
  close(Store.Fd);
  unlink(Store.Path.c_str());
  SyncDir(Store.Path.substr(0, Store.Path.rfind('/')));
  Store.Fd = -1;
  Store.Path.clear();
}

int64_t JournalStoreSyncCount() {
  std::lock_guard lock(Store.Lock);
  return Store.Syncs;
}
