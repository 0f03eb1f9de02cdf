// Memory set aside for the moments the system has no more to give.
//
// The reserve is taken from the system at start and touched, so it is memory the process
// really has. When an allocation is refused - a block of the heap, or any other (a name, a
// directory listing, a file buffer) - the reserve goes back to the system and the allocation is
// tried again, so the message that follows, the dialogs and a save still get what they need. It
// is set aside again once memory can be had.
//
// A part of it is kept apart for the emergency file written when the session ends: no refused
// allocation takes it, only that writer (HeapReleaseEndingReserve), so it has memory even after
// the rest was used up and could not be had again.
#include <cstdlib>
#include <cstring>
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

// n bytes from the system, touched; nullptr when they cannot be had.
void* Touched(size_t n) {
  void* p = std::malloc(n);
  if (p != nullptr) std::memset(p, 0, n);
  return p;
}

}  // namespace

bool HeapKeepReserve() {
  std::set_new_handler(OnRefused);
  bool given = false;
  if (endingReserve == nullptr) {
    endingReserve = Touched(kEndingReserveBytes);
    if (endingReserve == nullptr) return false;
    given = true;
  }
  if (reserve == nullptr) {
    reserve = Touched(kReserveBytes);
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
