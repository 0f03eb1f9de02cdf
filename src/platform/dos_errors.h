// How a Linux errno becomes one of the DOS layer's result codes (platform/pc.h names them).
#pragma once

#include "platform/pc.h"

// What the failed call was doing; a few errors read differently for reads and writes.
enum class DosOp { Other, Read, Write };

int DosErrorFromErrno(int err, DosOp op = DosOp::Other);

// The failure is the disk running out of room (a write that stops short rather than an error).
bool ErrnoIsDiskFull(int err);
