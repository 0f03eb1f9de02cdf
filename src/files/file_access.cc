// Opening existing files and testing names.
#include "files/file_access.h"

constexpr int kDosFileNotFound = 2;
constexpr int kDosAccessDenied = 5;

int OpenExisting(const std::string& name, DosHandle& h, bool readOnlyFallback) {
  h = kNoHandle;
  int rc = DosOpen(name, kOpenReadWrite, h);
  if (rc == kDosAccessDenied && readOnlyFallback) rc = DosOpen(name, kOpenRead, h);
  return rc;
}

bool NameIsFree(const std::string& name) {
  DosHandle h = kNoHandle;
  int rc = DosOpen(name, kOpenRead, h);
  if (rc == 0) DosClose(h);
  return rc == kDosFileNotFound;
}
