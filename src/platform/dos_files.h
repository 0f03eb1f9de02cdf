// Helpers the DOS file calls share.
#pragma once

#include <string>

// Creates a new, uniquely named file in the directory of the host path `host` (~yrXXXXX.tmp,
// a valid DOS name), open for reading and writing. 0 or the DOS code of the failure.
int CreateHostFileBeside(const std::string& host, int& fd, std::string& tempHost);

// The directory part of a host path ("/" for a file in the root).
std::string DirOf(const std::string& host);
