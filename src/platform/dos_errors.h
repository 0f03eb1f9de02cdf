// The result codes of the DOS layer: DOS error numbers and the file-service codes, and how a
// Linux errno becomes one of them.
#pragma once

#include "platform/pc.h"  // kDosNameTooLong

constexpr int kDosInvalidFunction = 1;
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosNoMemory = 8;
constexpr int kDosInvalidAccessCode = 12;
constexpr int kDosInvalidDrive = 15;
constexpr int kDosNotSameDevice = 17;
constexpr int kDosNoMoreFiles = 18;
constexpr int kDosDiskFull = 39;
constexpr int kDosFileExists = 80;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kWriteProtected = 150;
constexpr int kDriveNotReady = 152;
constexpr int kHardwareFailure = 162;

// What the failed call was doing; a few errors read differently for reads and writes.
enum class DosOp { Other, Read, Write };

int DosErrorFromErrno(int err, DosOp op = DosOp::Other);

// The failure is the disk running out of room (a write that stops short rather than an error).
bool ErrnoIsDiskFull(int err);
