// Opening existing files, and what a name is when it is no file.
#include "files/file_access.h"

#include "ui/message_numbers.h"

// Retries read-only just on access denied, so other codes reach the caller unchanged; OpenFile
// then asks NotAFileMessage why an open failed.
int OpenExisting(const std::string& name, DosHandle& h, bool readOnlyFallback) {
  h = kNoHandle;
  int rc = DosOpen(name, kOpenReadWrite, h);
  if (rc == kDosAccessDenied && readOnlyFallback) rc = DosOpen(name, kOpenRead, h);
  return rc;
}

int NotAFileMessage(const std::string& name) {
  struct Row {
    int Kind;
    int Message;
  };
  static constexpr Row kRows[] = {
      {kEntryDirectory, kMsgIsDirectory},
      {kEntryFifo, kMsgIsFifo},
      {kEntrySocket, kMsgIsSocket},
      {kEntryDevice, kMsgIsDevice}};
  int kind = DosKindOf(name);
  // A kind without a row gives 0, and OpenFile goes by the open's code.
  for (const Row& r : kRows)
    if (r.Kind == kind) return r.Message;
  return 0;
}
