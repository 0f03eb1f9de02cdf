// Memory set aside for the moments the system has no more to give.
//
// The reserve is taken from the system at start and touched, so it is memory the process
// really has. When an allocation is refused - a block of the heap, or any other (a name, a
// directory listing, a file buffer) - the reserve goes back to the system and the allocation is
// tried again, so the message that follows, the dialogs, a save and the emergency file still
// get what they need. It is set aside again once memory can be had.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/pc.h"

namespace {

constexpr size_t kReserveBytes = 4 * 1024 * 1024;

void* reserve = nullptr;

// operator new's handler: gives the reserve back so that the allocation can succeed, or says
// that there is nothing more.
void OnRefused() {
  if (!HeapReleaseReserve()) throw std::bad_alloc();
}

}  // namespace

bool HeapKeepReserve() {
  std::set_new_handler(OnRefused);
  if (reserve != nullptr) return true;
  reserve = std::malloc(kReserveBytes);
  if (reserve == nullptr) return false;
  std::memset(reserve, 0, kReserveBytes);
  return true;
}

bool HeapReleaseReserve() {
  if (reserve == nullptr) return false;
  std::free(reserve);
  reserve = nullptr;
  return true;
}
