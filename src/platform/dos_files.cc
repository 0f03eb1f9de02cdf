// DOS file handles on host files: open, create, read, write, seek, size, close.
//
// Writes are gathered in a 64 KB buffer and reads are served from a 64 KB read-ahead, so the
// editor's one write per line and the settings code's one read per byte stay cheap. A failure of
// a buffered write is kept and reported by the next write and by the close.
//
// The running program's file is never written in place: its first write makes a copy beside it,
// the writes go to the copy, and the close puts the copy in the original's place by rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_errors.h"
#include "platform/dos_host_io.h"
#include "platform/dos_names.h"
#include "platform/dos_paths.h"
#include "platform/dos_state.h"

namespace {

constexpr int kCopyChunk = 1 << 20;
constexpr int64_t kWritebackBytes = 4 << 20;

DosOpenFile* Lookup(DosHandle h) {
  int i = h - kFirstDosHandle;
  if (i < 0 || i >= static_cast<int>(Dos.Files.size())) return nullptr;
  return Dos.Files[static_cast<size_t>(i)].get();
}

bool HandleFree() {
  for (const auto& f : Dos.Files)
    if (!f) return true;
  return static_cast<int>(Dos.Files.size()) < kMaxDosFiles;
}

// Gives the file a handle; there is one (HandleFree was asked before anything was opened).
DosHandle AddFile(std::unique_ptr<DosOpenFile> f) {
  for (size_t i = 0; i < Dos.Files.size(); ++i) {
    if (!Dos.Files[i]) {
      Dos.Files[i] = std::move(f);
      return kFirstDosHandle + static_cast<int>(i);
    }
  }
  Dos.Files.push_back(std::move(f));
  return kFirstDosHandle + static_cast<int>(Dos.Files.size()) - 1;
}

bool IsProgram(const DosTarget& t) {
  if (t.IsProgramFile) return true;
  FileId id = IdOfHostFile(t.Host);
  return SameFile(id, Dos.ProgramId) || SameFile(id, Dos.SelfId);
}

// A file that goes to disk at its close has its bytes sent on their way while it is written,
// so the wait at the close is short.
void StartWriteback(DosOpenFile& f, int64_t end) {
  if (end - f.WrittenBack < kWritebackBytes) return;
  sync_file_range(f.Fd, f.WrittenBack, end - f.WrittenBack, SYNC_FILE_RANGE_WRITE);
  f.WrittenBack = end;
}

// Hands the write buffer to the host. A failure is kept in Deferred.
int Flush(DosOpenFile& f) {
  if (f.WriteBuf.empty()) return f.Deferred;
  int err = 0;
  int64_t n = static_cast<int64_t>(f.WriteBuf.size());
  int64_t w = WriteAt(f.Fd, f.WriteBuf.data(), n, f.WriteStart, err);
  f.WriteBuf.clear();
  if (w < n && f.Deferred == 0) f.Deferred = DosErrorFromErrno(err ? err : ENOSPC, DosOp::Write);
  if (f.SyncOnClose) StartWriteback(f, f.WriteStart + w);
  return f.Deferred;
}

// Where the copy of a protected file starts: the copy beside it, opened for reading and writing.
int StartCopy(DosOpenFile& f) {
  std::string temp;
  int fd = -1;
  int rc = CreateHostFileBeside(f.RealHost, fd, temp);
  if (rc != 0) return rc;
  if (!f.CopyEmpty) {
    std::vector<uint8_t> buf(kCopyChunk);
    int64_t pos = 0;
    for (;;) {
      int err = 0;
      int64_t r = ReadAt(f.Fd, buf.data(), kCopyChunk, pos, err);
      if (err != 0 || r < 0) rc = DosErrorFromErrno(err, DosOp::Read);
      if (rc == 0 && r > 0 && WriteAt(fd, buf.data(), r, pos, err) < r)
        rc = DosErrorFromErrno(err ? err : ENOSPC, DosOp::Write);
      if (rc != 0 || r < kCopyChunk) break;
      pos += r;
    }
  }
  if (rc != 0) {
    close(fd);
    unlink(temp.c_str());
    return rc;
  }
  if (f.Fd >= 0) close(f.Fd);
  f.Fd = fd;
  f.CopyHost = temp;
  return 0;
}

// Opens the host file for a DOS handle; the protected file for reading only.
int OpenHost(const DosTarget& t, int mode, bool create, DosHandle& h) {
  if (!HandleFree()) return kDosTooManyFiles;
  auto f = std::make_unique<DosOpenFile>();
  f->Mode = mode;
  f->Host = t.Host;
  bool writing = mode != kOpenRead;
  // Not blocking in the open: a FIFO would wait there for its other end.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  flags |= mode == kOpenRead ? O_RDONLY : mode == kOpenWrite ? O_WRONLY : O_RDWR;
  if (create) flags |= O_CREAT | O_TRUNC;
  bool protect = writing && t.Exists && IsProgram(t);
  int fd = -1;
  if (!protect) {
    fd = open(t.Host.c_str(), flags, 0666);
    if (fd < 0 && errno == ETXTBSY && writing) {
      protect = true;
    } else if (fd < 0 && errno == EROFS && !create) {
      return kDosAccessDenied;  // an existing file that may be read but not written
    } else if (fd < 0) {
      int err = errno;
      struct stat st;
      // A FIFO with no reader at its other end: no file, as below.
      if (err == ENXIO && stat(t.Host.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) return kDosAccessDenied;
      return DosErrorFromErrno(err);
    }
  }
  if (protect) {
    // As DOS would: a file that may not be written is refused, the program file or not.
    if (faccessat(AT_FDCWD, t.Host.c_str(), W_OK, AT_EACCESS) != 0)
      return DosErrorFromErrno(errno);
    f->RealHost = FollowLinks(t.Host);
    // The copy that takes the writes is made in the file's directory: it must be writable.
    if (faccessat(AT_FDCWD, DirOf(f->RealHost).c_str(), W_OK, AT_EACCESS) != 0)
      return DosErrorFromErrno(errno);
    fd = open(t.Host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return DosErrorFromErrno(errno);
    f->Protected = true;
    f->CopyEmpty = create;
  }
  // A directory is no file; nor is a FIFO or socket, which can neither seek nor end.
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return kDosAccessDenied;
  }
  f->Fd = fd;
  if (f->Protected && create) {
    int rc = StartCopy(*f);
    if (rc != 0) {
      close(f->Fd);
      return rc;
    }
  }
  h = AddFile(std::move(f));
  return 0;
}

bool FailsOnPurpose(const std::string& path, int& code) {
  const FileFaults& faults = Dos.Faults;
  if (faults.FailOpen.empty()) return false;
  if (QualifyDosPath(path) != QualifyDosPath(faults.FailOpen)) return false;
  code = faults.FailOpenCode;
  return true;
}

}  // namespace

int DosOpen(const std::string& path, int mode, DosHandle& h) {
  h = kNoHandle;
  int code = 0;
  if (FailsOnPurpose(path, code)) return code;
  if (mode < kOpenRead || mode > kOpenReadWrite) return kDosInvalidAccessCode;
  DosTarget t;
  int rc = ResolveDosPath(path, DosWant::File, t);
  if (rc != 0) return rc;
  if (t.IsDir) return kDosAccessDenied;
  return OpenHost(t, mode, false, h);
}

int DosCreate(const std::string& path, DosHandle& h) {
  h = kNoHandle;
  int code = 0;
  if (FailsOnPurpose(path, code)) return code;
  DosTarget t;
  int rc = ResolveDosPath(path, DosWant::NewFile, t);
  if (rc != 0) return rc;
  if (t.IsDir) return kDosAccessDenied;
  return OpenHost(t, kOpenReadWrite, true, h);
}

int DosCreateBeside(const std::string& target, DosHandle& h, std::string& tempPath) {
  h = kNoHandle;
  tempPath.clear();
  int code = 0;
  if (FailsOnPurpose(target, code)) return code;
  DosTarget t;
  int rc = ResolveDosPath(target, DosWant::NewFile, t);
  if (rc != 0) return rc;
  if (t.IsDir) return kDosAccessDenied;
  if (!HandleFree()) return kDosTooManyFiles;
  std::string real = FollowLinks(t.Host);
  int fd = -1;
  std::string tempHost;
  rc = CreateHostFileBeside(real, fd, tempHost);
  if (rc != 0) return rc;
  std::string name = AsciiUpper(tempHost.substr(tempHost.rfind('/') + 1));
  std::string tempDir = DirOf(tempHost);
  if (tempDir == HostDirOf(t.Levels)) {
    // Beside the target as the caller named it.
    size_t cut = target.find_last_of("\\/:");
    tempPath = (cut == std::string::npos ? std::string() : target.substr(0, cut + 1)) + name;
  } else {
    std::string dos = HostToDos(tempDir);
    tempPath = (dos.back() == '\\' ? dos : dos + "\\") + name;
  }
  auto f = std::make_unique<DosOpenFile>();
  f->Fd = fd;
  f->Mode = kOpenReadWrite;
  f->Host = tempHost;
  f->SyncOnClose = true;
  h = AddFile(std::move(f));
  return 0;
}

int DosRead(DosHandle h, void* buf, int32_t n, int32_t& done) {
  done = 0;
  DosOpenFile* f = Lookup(h);
  if (f == nullptr) return kDosInvalidHandle;
  if (f->Mode == kOpenWrite) return kDosAccessDenied;
  if (n <= 0) return 0;
  Flush(*f);  // a failure stays in Deferred for the next write and the close
  uint8_t* out = static_cast<uint8_t*>(buf);
  while (done < n) {
    int64_t have = f->ReadStart + static_cast<int64_t>(f->ReadBuf.size()) - f->Pos;
    if (f->Pos >= f->ReadStart && have > 0) {
      int64_t take = std::min<int64_t>(have, n - done);
      std::memcpy(out + done, f->ReadBuf.data() + (f->Pos - f->ReadStart), static_cast<size_t>(take));
      done += static_cast<int32_t>(take);
      f->Pos += take;
      continue;
    }
    int err = 0;
    if (n - done >= kReadBufferBytes) {
      int64_t r = ReadAt(f->Fd, out + done, n - done, f->Pos, err);
      done += static_cast<int32_t>(r);
      f->Pos += r;
      if (err != 0) return DosErrorFromErrno(err, DosOp::Read);
      break;
    }
    f->ReadBuf.resize(kReadBufferBytes);
    int64_t r = ReadAt(f->Fd, f->ReadBuf.data(), kReadBufferBytes, f->Pos, err);
    f->ReadBuf.resize(static_cast<size_t>(r));
    f->ReadStart = f->Pos;
    if (err != 0) return DosErrorFromErrno(err, DosOp::Read);
    if (r == 0) break;
  }
  return 0;
}

int DosWrite(DosHandle h, const void* buf, int32_t n, int32_t& done) {
  done = 0;
  DosOpenFile* f = Lookup(h);
  if (f == nullptr) return kDosInvalidHandle;
  if (f->Mode == kOpenRead) return kDosAccessDenied;
  // An earlier buffered write failed: a full disk writes nothing more, other failures repeat.
  if (f->Deferred != 0) return f->Deferred == kDosDiskFull ? 0 : f->Deferred;
  if (f->Protected && f->CopyHost.empty()) {
    int rc = StartCopy(*f);
    if (rc != 0) return rc;
  }
  f->ReadBuf.clear();
  if (n == 0) {
    // A write of no bytes sets the file's length to the position.
    int rc = Flush(*f);
    if (rc != 0) return rc;
    if (ftruncate(f->Fd, f->Pos) != 0) return DosErrorFromErrno(errno, DosOp::Write);
    return 0;
  }
  if (n < 0) return kDosInvalidFunction;
  int64_t allowed = n;
  int64_t& room = Dos.Faults.DiskFullAfter;
  if (room >= 0) {
    allowed = std::min<int64_t>(allowed, room);
    room -= allowed;
  }
  const uint8_t* p = static_cast<const uint8_t*>(buf);
  int64_t end = f->WriteStart + static_cast<int64_t>(f->WriteBuf.size());
  if (!f->WriteBuf.empty() &&
      (f->Pos != end || static_cast<int64_t>(f->WriteBuf.size()) + allowed > kWriteBufferBytes)) {
    if (Flush(*f) != 0) return f->Deferred == kDosDiskFull ? 0 : f->Deferred;
  }
  if (allowed >= kWriteBufferBytes) {
    int err = 0;
    int64_t w = WriteAt(f->Fd, p, allowed, f->Pos, err);
    done = static_cast<int32_t>(w);
    f->Pos += w;
    if (w < allowed && err != 0 && !ErrnoIsDiskFull(err)) return DosErrorFromErrno(err, DosOp::Write);
    return 0;
  }
  if (f->WriteBuf.empty()) {
    f->WriteStart = f->Pos;
    if (f->WriteBuf.capacity() < static_cast<size_t>(kWriteBufferBytes)) f->WriteBuf.reserve(kWriteBufferBytes);
  }
  f->WriteBuf.insert(f->WriteBuf.end(), p, p + allowed);
  f->Pos += allowed;
  done = static_cast<int32_t>(allowed);
  return 0;
}

int DosSeek(DosHandle h, int64_t pos) {
  DosOpenFile* f = Lookup(h);
  if (f == nullptr) return kDosInvalidHandle;
  if (pos < 0) return kDosInvalidFunction;
  f->Pos = pos;
  return 0;
}

int DosSize(DosHandle h, int64_t& size) {
  size = 0;
  DosOpenFile* f = Lookup(h);
  if (f == nullptr) return kDosInvalidHandle;
  struct stat st;
  if (fstat(f->Fd, &st) != 0) return DosErrorFromErrno(errno);
  size = std::max<int64_t>(st.st_size, f->WriteStart + static_cast<int64_t>(f->WriteBuf.size()));
  return 0;
}

int DosClose(DosHandle h) {
  DosOpenFile* f = Lookup(h);
  if (f == nullptr) return kDosInvalidHandle;
  std::unique_ptr<DosOpenFile> file = std::move(Dos.Files[static_cast<size_t>(h - kFirstDosHandle)]);
  int rc = Flush(*file);
  bool copy = !file->CopyHost.empty();
  if ((file->SyncOnClose || copy) && fsync(file->Fd) != 0 && rc == 0)
    rc = DosErrorFromErrno(errno, DosOp::Write);
  if (copy && rc == 0) {
    struct stat st;
    if (stat(file->RealHost.c_str(), &st) == 0) {
      if (fchmod(file->Fd, st.st_mode & 07777) != 0) rc = DosErrorFromErrno(errno, DosOp::Write);
    }
  }
  if (close(file->Fd) != 0 && rc == 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  if (copy) {
    if (rc == 0 && rename(file->CopyHost.c_str(), file->RealHost.c_str()) != 0)
      rc = DosErrorFromErrno(errno, DosOp::Write);
    if (rc != 0) unlink(file->CopyHost.c_str());
  }
  return rc;
}

void DosCloseAll() {
  // As DOS does when a program ends: every handle is closed, so what was written reaches the
  // file. A replacement file the program never closed was never finished: it goes.
  for (size_t i = 0; i < Dos.Files.size(); ++i) {
    if (!Dos.Files[i]) continue;
    bool unfinished = Dos.Files[i]->SyncOnClose;
    std::string host = Dos.Files[i]->Host;
    DosClose(kFirstDosHandle + static_cast<int>(i));
    if (unfinished) unlink(host.c_str());
  }
  Dos.Files.clear();
}
