// Plain host I/O the DOS file calls share: whole reads and writes at a position, and new files
// beside another that take its place only when complete.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// Writes n bytes at pos, going on after short writes; the count written. err is 0, or the errno
// that stopped it (ENOSPC when the host wrote nothing more).
int64_t WriteAt(int fd, const uint8_t* p, int64_t n, int64_t pos, int& err);
// Writes n bytes at the file's offset, going on after short writes: 0, or the errno that stopped
// it (ENOSPC when the host wrote nothing more).
int WriteAll(int fd, const void* p, size_t n);
// Reads up to n bytes at pos; the count read (short only at the end or on an error in err).
int64_t ReadAt(int fd, uint8_t* p, int64_t n, int64_t pos, int& err);

// A file being written beside the file it is to become. Where the file system allows it the file
// has no name at all until it is put in place (O_TMPFILE), so a write cut short by a crash or a
// kill leaves nothing behind; elsewhere it is a uniquely named ~yrXXXXX.tmp in the same
// directory.
struct BesideFile {
  int Fd = -1;
  std::string Dir;    // the host directory it lies in (links followed, so the kernel agrees)
  std::string Named;  // its host path when it has a name; empty while it has none
};

// Creates the file in the directory of the host path `host`, open for reading and writing, with
// the access `model` allows (nullptr: a new file's usual bits) from before its first byte: see
// TakeAccess. `unnamed` false asks for a named file. 0 or the errno of the failure.
int CreateBeside(const std::string& host, const struct stat* model, bool unnamed, BesideFile& f);
// Puts the file at the host path `target` (in its directory). With `replace` a file there is
// replaced in one step; without, the step fails with EEXIST when anything has that name. The
// file keeps its descriptor. 0 or the errno of the failure.
int PlaceBeside(BesideFile& f, const std::string& target, bool replace);
// Closes the file and removes what it left (its name, when it has one).
void DropBeside(BesideFile& f);

// Gives the open file fd the owner, group and permission bits of a file with `model` as far as
// this process may: root keeps the owner and group, another user the group where it is a member.
// The set-user-ID, set-group-ID and sticky bits are kept only when both owner and group are; the
// group's bits only when the group is (else no more than others have), so the file is never
// more open than its model. Without a model, a new file's usual bits (0666 less the umask).
// 0 or the errno of the failure.
int TakeAccess(int fd, const struct stat* model);

// Creates a new, uniquely named file in the directory of the host path `host` (~yrXXXXX.tmp,
// a valid DOS name), open for reading and writing, mode 0600. 0 or the errno of the failure.
int CreateNamedBeside(const std::string& host, int& fd, std::string& tempHost);

// A fresh name of the form ~yrXXXXX.tmp (a valid DOS name) at each call.
std::string NewTempName();

// The directory part of a host path ("/" for a file in the root).
std::string DirOf(const std::string& host);
