// Opening existing files.
#include "files/file_access.h"

constexpr int kDosAccessDenied = 5;

int OpenExisting(const std::string& name, DosHandle& h, bool readOnlyFallback) {
  h = kNoHandle;
  int rc = DosOpen(name, kOpenReadWrite, h);
  if (rc == kDosAccessDenied && readOnlyFallback) rc = DosOpen(name, kOpenRead, h);
  return rc;
}
