// Memory set aside for the moments the system has no more to give.
//
// The reserve is taken from the system at start with calloc: committed address space whose
// pages stay the system's zeros until written, so it costs no resident memory. That is what
// makes it real on Linux: an allocation
// is refused by the address-space and data limits, or by a strict overcommit, and all of them
// count it; resident pages are what only the out-of-memory killer looks at, and no reserve
// stops that. When an allocation is refused - a block of the heap, or any other (a name, a
// directory listing, a file buffer) - the reserve goes back to the system and the allocation is
// tried again, so the message that follows, the dialogs and a save still get what they need. It
// is set aside again once memory can be had.
//
// A part of it is kept apart for the emergency file written when the session ends: no refused
// allocation takes it, only that writer (HeapReleaseEndingReserve), so it has memory even after
// the rest was used up and could not be had again.
#include <cstdlib>
#include <new>

#include "platform/pc.h"
#include "platform/pc_state.h"

namespace {

constexpr size_t kReserveBytes = 3 * 1024 * 1024;
constexpr size_t kEndingReserveBytes = 1024 * 1024;

void* reserve = nullptr;
void* endingReserve = nullptr;

// operator new's handler: gives the reserve back so that the allocation can succeed, or says
// that there is nothing more.
void OnRefused() {
  if (!HeapReleaseReserve()) throw std::bad_alloc();
}

// n zeroed bytes from the system; nullptr when they cannot be had.
void* Committed(size_t n) { return std::calloc(1, n); }

}  // namespace

bool HeapKeepReserve() {
  std::set_new_handler(OnRefused);
  bool given = false;
  if (endingReserve == nullptr) {
    endingReserve = Committed(kEndingReserveBytes);
    if (endingReserve == nullptr) return false;
    given = true;
  }
  if (reserve == nullptr) {
    reserve = Committed(kReserveBytes);
    if (reserve == nullptr) return false;
    given = true;
  }
  // The system gave memory again: the heap may count on it once more.
  HeapNoteSystemRoom(given);
  return true;
}

bool HeapReleaseReserve() {
  if (reserve == nullptr) return false;
  std::free(reserve);
  reserve = nullptr;
  return true;
}

bool HeapReleaseEndingReserve() {
  bool held = HeapReleaseReserve();
  if (endingReserve != nullptr) {
    std::free(endingReserve);
    endingReserve = nullptr;
    held = true;
  }
  return held;
}
