// Plain host I/O the DOS file calls share: whole reads and writes at a position, and new
// uniquely named files beside another.
#pragma once

#include <cstdint>
#include <string>

// Writes n bytes at pos, going on after short writes; the count written. err is 0, or the errno
// that stopped it (ENOSPC when the host wrote nothing more).
int64_t WriteAt(int fd, const uint8_t* p, int64_t n, int64_t pos, int& err);
// Reads up to n bytes at pos; the count read (short only at the end or on an error in err).
int64_t ReadAt(int fd, uint8_t* p, int64_t n, int64_t pos, int& err);

// Creates a new, uniquely named file in the directory of the host path `host` (~yrXXXXX.tmp,
// a valid DOS name), open for reading and writing. 0 or the DOS code of the failure.
int CreateHostFileBeside(const std::string& host, int& fd, std::string& tempHost);

// The directory part of a host path ("/" for a file in the root).
std::string DirOf(const std::string& host);
