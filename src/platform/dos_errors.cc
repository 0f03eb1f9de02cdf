// errno to DOS result codes, as one table.
#include "platform/dos_errors.h"

#include <cerrno>

namespace {

// One errno with its result code for each kind of call; the columns differ only for EFBIG and EIO,
// the other rows repeat one code.
struct ErrnoRow {
  int Errno;
  int Code;       // any call
  int ReadCode;   // a read
  int WriteCode;  // a write, flush or close
};

// Searched from the top, so a second row for the same errno would never be reached.
constexpr ErrnoRow kErrnoTable[] = {
    {ENOENT, kDosFileNotFound, kDosFileNotFound, kDosFileNotFound},
    {ENOTDIR, kDosPathNotFound, kDosPathNotFound, kDosPathNotFound},
    {ENAMETOOLONG, kDosNameTooLong, kDosNameTooLong, kDosNameTooLong},
    {ELOOP, kDosPathNotFound, kDosPathNotFound, kDosPathNotFound},
    {EMFILE, kDosTooManyFiles, kDosTooManyFiles, kDosTooManyFiles},
    {ENFILE, kDosTooManyFiles, kDosTooManyFiles, kDosTooManyFiles},
    {EACCES, kDosAccessDenied, kDosAccessDenied, kDosAccessDenied},
    {EPERM, kDosAccessDenied, kDosAccessDenied, kDosAccessDenied},
    {EISDIR, kDosAccessDenied, kDosAccessDenied, kDosAccessDenied},
    {EEXIST, kDosAccessDenied, kDosAccessDenied, kDosAccessDenied},
    {ENOTEMPTY, kDosAccessDenied, kDosAccessDenied, kDosAccessDenied},
    {ETXTBSY, kDosAccessDenied, kDosAccessDenied, kDosAccessDenied},
    {EBUSY, kDosAccessDenied, kDosAccessDenied, kDosAccessDenied},
    {EBADF, kDosInvalidHandle, kDosInvalidHandle, kDosInvalidHandle},
    {ENOMEM, kDosNoMemory, kDosNoMemory, kDosNoMemory},
    {EINVAL, kDosInvalidFunction, kDosInvalidFunction, kDosInvalidFunction},
    {EXDEV, kDosNotSameDevice, kDosNotSameDevice, kDosNotSameDevice},
    {ENOSPC, kDosDiskFull, kDosDiskFull, kDosDiskFull},
    {EDQUOT, kDosDiskFull, kDosDiskFull, kDosDiskFull},
    {EFBIG, kDiskWriteError, kDiskReadError, kDiskWriteError},
    {EIO, kHardwareFailure, kDiskReadError, kDiskWriteError},
    {EROFS, kWriteProtected, kWriteProtected, kWriteProtected},
    {ENXIO, kDriveNotReady, kDriveNotReady, kDriveNotReady},
    {ENODEV, kDriveNotReady, kDriveNotReady, kDriveNotReady},
    {ENOMEDIUM, kDriveNotReady, kDriveNotReady, kDriveNotReady},
    {ESTALE, kDriveNotReady, kDriveNotReady, kDriveNotReady},
    {ETIMEDOUT, kDriveNotReady, kDriveNotReady, kDriveNotReady},
};

}  // namespace

// Call it only after a failure: 0 has no row and still comes back as an error code. That is why
// StartCopy and Flush pass ENOSPC when a write stops short with no errno. EIO gives kDiskReadError
// for a read, but kHardwareFailure for DosOp::Other.
int DosErrorFromErrno(int err, DosOp op) {
  for (const ErrnoRow& row : kErrnoTable) {
    if (row.Errno != err) continue;
    switch (op) {
      case DosOp::Read: return row.ReadCode;
      case DosOp::Write: return row.WriteCode;
      case DosOp::Other: return row.Code;
    }
  }
  // An errno without a row, such as EAGAIN, still yields a failure that fits the call.
  switch (op) {
    case DosOp::Read: return kDiskReadError;
    case DosOp::Write: return kDiskWriteError;
    case DosOp::Other: break;
  }
  return kHardwareFailure;
}

// Keep these two in step with the kDosDiskFull rows: DosWrite tests this for a large direct write
// but the stored code for a buffered one, and reports a full disk as success with a short count.
bool ErrnoIsDiskFull(int err) { return err == ENOSPC || err == EDQUOT; }
