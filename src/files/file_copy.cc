// Copying a file byte for byte. The copy goes to a new file beside the target and replaces the
// target only when the whole source was copied, so a failed copy never leaves a cut target.
#include <new>

#include "files/file_access.h"
#include "files/text_file.h"
#include "keys/keyboard.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace {

constexpr int64_t kMaxCopyBuffer = 16384;
constexpr int64_t kMinCopyHeap = 2048;

// Opens the target's replacement, refusing a target that exists but may not be written. The copy
// takes the source's owner, group and access bits from its first byte.
int CreateTarget(const std::string& source, const std::string& target, CopyStep step, DosHandle& h,
                 std::string& temp) {
  int rc = DosOpen(target, kOpenWrite, h);
  if (rc == 0) {
    DosClose(h);
  } else if (rc != kDosFileNotFound) {
    return rc;
  }
  return DosCreateBeside(target, h, temp, source, step != CopyStep::ReplaceEntry);
}

int PlaceCopy(const std::string& temp, const std::string& target, CopyStep step) {
  switch (step) {
    case CopyStep::Replace: return DosReplace(temp, target);
    case CopyStep::PlaceNew: return DosPlaceNew(temp, target);
    case CopyStep::ReplaceEntry: return DosReplaceEntry(temp, target);
  }
  return DosReplace(temp, target);
}

// Shows message n (0: nothing), or in a quiet copy keeps the first one: true when there was one.
bool Tell(CopyTalk talk, int n) {
  if (n == 0) return false;
  if (talk == CopyTalk::Says) return ShowMessage(n);
  if (CopyFailure == 0) CopyFailure = n;
  return true;
}

}  // namespace

int CopyFailure = 0;

int32_t CopyFileData(const std::string& source, const std::string& target, CopyStep step,
                     CopyTalk talk) {
  CopyFailure = 0;
  int64_t largest = HeapMaxAvail();
  int32_t size = 0;
  if (largest > kMaxCopyBuffer) {
    size = kMaxCopyBuffer;
  } else if (largest >= kMinCopyHeap) {
    size = static_cast<int32_t>(largest - kMinCopyHeap);
  } else {
    return -1;
  }
  if (size <= 0) return -1;

  // The source is only read: one that may be read but not written is copied like any other.
  DosHandle in = kNoHandle;
  if (Tell(talk, OpenExisting(source, in, true))) return -1;
  DosHandle out = kNoHandle;
  std::string temp;
  if (CreateTarget(source, target, step, out, temp) != 0) {
    Tell(talk, kMsgTargetNotMade);
    Tell(talk, DosClose(in));
    return -1;
  }
  auto* buffer = static_cast<uint8_t*>(HeapAlloc(size));
  bool failed = buffer == nullptr;
  int64_t total = 0;
  int64_t sourceSize = 0;
  if (DosSize(in, sourceSize) != 0) sourceSize = 0;  // then no percentage, the copy goes on
  // Memory the system refuses on the way (outside the heap) stops the copy like an error.
  try {
    while (!failed) {
      int32_t got = 0;
      if (Tell(talk, DosRead(in, buffer, size, got))) {
        failed = true;
        break;
      }
      if (got <= 0) break;
      int32_t put = 0;
      if (Tell(talk, DosWrite(out, buffer, got, put))) {
        failed = true;
      } else if (put < got) {
        Tell(talk, kMsgDiskFull);
        failed = true;
      } else {
        total += put;
        StepProgress(total, sourceSize);
        // Ctrl-U (noticed once the progress shows) stops a copy of its own, never the backup of
        // a save; the target stays as it was.
        if (Keyboard.AbortFlag && CtrlUStopsWork()) {
          ReportAbort();
          failed = true;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    HeapReleaseReserve();
    Tell(talk, kMsgNoMemory);
    failed = true;
  }
  if (buffer != nullptr) HeapFree(buffer, size);

  // A close after a failed write fails as well: only a close of its own is worth a word.
  if (DosClose(in) != 0 && !failed) {
    Tell(talk, kMsgSourceNotClosed);
    failed = true;
  }
  if (DosClose(out) != 0 && !failed) {
    Tell(talk, kMsgTargetNotClosed);
    failed = true;
  }
  // A target nobody was asked about is never written over, not even one made meanwhile.
  if (!failed && Tell(talk, PlaceCopy(temp, target, step))) failed = true;
  if (failed) {
    DosDelete(temp);
    return -1;
  }
  return static_cast<int32_t>(total / 1024);
}
