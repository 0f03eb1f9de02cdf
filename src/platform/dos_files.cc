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

bool IsProgram(const DosTarget& t) { return t.IsProgramFile || IsProgramHost(t.Host); }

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
  struct stat model;
  if (fstat(f.Fd, &model) != 0) return DosErrorFromErrno(errno);
  BesideFile copy;
  int err = CreateBeside(f.RealHost, &model, !Dos.Faults.NamedTempFiles, copy);
  if (err != 0) return DosErrorFromErrno(err);
  int rc = 0;
  if (!f.CopyEmpty) {
    std::vector<uint8_t> buf(kCopyChunk);
    int64_t pos = 0;
    for (;;) {
      int64_t r = ReadAt(f.Fd, buf.data(), kCopyChunk, pos, err);
      if (err != 0 || r < 0) rc = DosErrorFromErrno(err, DosOp::Read);
      if (rc == 0 && r > 0 && WriteAt(copy.Fd, buf.data(), r, pos, err) < r)
        rc = DosErrorFromErrno(err ? err : ENOSPC, DosOp::Write);
      if (rc != 0 || r < kCopyChunk) break;
      pos += r;
    }
  }
  if (rc != 0) {
    DropBeside(copy);
    return rc;
  }
  if (f.Fd >= 0) close(f.Fd);
  f.Fd = copy.Fd;
  f.Copy = copy;
  f.Copying = true;
  return 0;
}

// Only a regular file is a file to DOS: a directory is none; nor is a FIFO or socket, which can
// neither seek nor end, nor a device (a disk read as text, a zero device copied without end).
bool IsPlainFile(const struct stat& st) { return S_ISREG(st.st_mode); }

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
  struct stat before;
  // Refused before it is opened: opening a device may already do something (a tape rewinds).
  if (t.Exists && stat(t.Host.c_str(), &before) == 0 && !IsPlainFile(before)) return kDosAccessDenied;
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
  struct stat st;
  if (fstat(fd, &st) != 0 || !IsPlainFile(st) ||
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

int DosCreateBeside(const std::string& target, DosHandle& h, std::string& tempPath,
                    const std::string& model, bool followLink) {
  h = kNoHandle;
  tempPath.clear();
  int code = 0;
  if (FailsOnPurpose(target, code)) return code;
  DosTarget t;
  int rc = ResolveDosPath(target, DosWant::NewFile, t);
  if (rc != 0) return rc;
  if (t.IsDir) return kDosAccessDenied;
  if (!HandleFree()) return kDosTooManyFiles;
  std::string real = followLink ? FollowLinks(t.Host) : t.Host;
  // Nothing made to take a file's place may take the program's (a copy or a save onto
  // C:\YORLA\YORLA.EXE, or onto the program under its own path), as Rename and Erase refuse it.
  if (t.IsProgramFile || IsProgramHost(real)) return kDosAccessDenied;
  struct stat st;
  const struct stat* access = nullptr;
  if ((followLink ? stat(real.c_str(), &st) : lstat(real.c_str(), &st)) == 0 && !S_ISLNK(st.st_mode)) {
    if (!S_ISREG(st.st_mode)) return kDosAccessDenied;  // a device, FIFO or socket stays itself
    access = &st;
  }
  struct stat modelSt;
  if (!model.empty()) {
    // A model that is not there (a text whose file is gone) leaves a new file's usual bits.
    DosTarget m;
    rc = ResolveDosPath(model, DosWant::File, m);
    if (rc != 0 && rc != kDosFileNotFound && rc != kDosPathNotFound) return rc;
    if (rc == 0 && stat(m.Host.c_str(), &modelSt) == 0) {
      access = &modelSt;
    } else if (rc == 0 && errno != ENOENT) {
      return DosErrorFromErrno(errno);
    }
  }
  BesideFile beside;
  int err = CreateBeside(real, access, !Dos.Faults.NamedTempFiles, beside);
  if (err != 0) return DosErrorFromErrno(err);
  // The DOS name it goes by: its own name when it has one, else a name free in its directory.
  std::string name;
  std::string prefix;
  if (beside.Dir == HostDirOf(t.Levels)) {
    // Beside the target as the caller named it.
    size_t cut = target.find_last_of("\\/:");
    prefix = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
  } else {
    std::string dos = HostToDos(beside.Dir);
    prefix = dos.back() == '\\' ? dos : dos + "\\";
  }
  std::string key;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    name = beside.Named.empty() ? AsciiUpper(NewTempName())
                                : AsciiUpper(beside.Named.substr(beside.Named.rfind('/') + 1));
    key = QualifyDosPath(prefix + name);
    struct stat taken;
    if (Dos.Pending.count(key) == 0 &&
        (!beside.Named.empty() || lstat(HostJoin(beside.Dir, AsciiLower(name)).c_str(), &taken) != 0))
      break;
  }
  tempPath = prefix + name;
  auto f = std::make_unique<DosOpenFile>();
  f->Fd = beside.Fd;
  f->Mode = kOpenReadWrite;
  f->Host = beside.Named;
  f->SyncOnClose = true;
  f->Beside = beside;
  f->PendingKey = key;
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
  if (f->Protected && !f->Copying) {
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
  if ((file->SyncOnClose || file->Copying) && fsync(file->Fd) != 0 && rc == 0)
    rc = DosErrorFromErrno(errno, DosOp::Write);
  if (!file->PendingKey.empty()) {
    // Kept open until it is put in place or thrown away; a failed one waits for DosDelete too.
    Dos.Pending[file->PendingKey] = file->Beside;
    return rc;
  }
  if (file->Copying) {
    if (rc == 0) {
      const bool program = IsProgramHost(file->RealHost);
      int err = PlaceBeside(file->Copy, file->RealHost, true);
      if (err != 0) rc = DosErrorFromErrno(err, DosOp::Write);
      // The rewritten program is a new file: it is known as the program from now on.
      if (err == 0 && program) Dos.ProgramId = IdOfHostFile(file->RealHost);
    }
    DropBeside(file->Copy);  // closes the descriptor; removes the copy's name if it was not placed
    return rc;
  }
  if (close(file->Fd) != 0 && rc == 0) rc = DosErrorFromErrno(errno, DosOp::Write);
  return rc;
}

void DosCloseAll() {
  // As DOS does when a program ends: every handle is closed, so what was written reaches the
  // file. A replacement file the program never put in place was never finished: it goes.
  for (size_t i = 0; i < Dos.Files.size(); ++i)
    if (Dos.Files[i]) DosClose(kFirstDosHandle + static_cast<int>(i));
  Dos.Files.clear();
  for (auto& [key, beside] : Dos.Pending) DropBeside(beside);
  Dos.Pending.clear();
}
