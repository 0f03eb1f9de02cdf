// The heap of the virtual PC: blocks of n bytes against a capacity.
//
// The accounting is that of one contiguous heap without fragmentation: the largest free block
// is the capacity less the bytes in use. Sizes are counted in 4-byte units, the heap's
// granularity. The memory itself comes without per-block headers (a text of millions of lines
// is millions of small blocks, and the caller always gives the size back when it frees): every
// size up to kMaxClassBytes has a free list of its own, fed by released blocks and carved from
// large chunks; larger blocks come from the system one by one.
//
// A block whose size is a multiple of 8 is aligned to 8, as anything holding a pointer needs;
// the others (a line record of 28 bytes) are aligned to 4. They are carved from chunks of their
// own, so the two kinds never share a free list with a different alignment.
//
// The largest free block is also what the system can really give: the room left in the
// chunks, and what the process's limits (address space, data) still allow beyond what it has
// mapped, less room kept for everything outside the heap (names, listings, dialogs). That room is
// measured whenever the heap takes memory from the system or gives it back, and after a refusal
// it is none until the system gives memory again (HeapNoteSystemRoom). So the line reserve's test
// refuses before the system does, and its kilobytes are memory that can be had.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/system_room.h"

namespace {

constexpr int64_t kGranule = 4;
constexpr int64_t kWideAlign = 8;
// GCC says AddressSanitizer is on with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define YORLA_HEAP_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YORLA_HEAP_UNDER_ASAN 1
#endif
#endif
#if defined(YORLA_HEAP_UNDER_ASAN)
// Under AddressSanitizer every block comes from the system on its own, so that a block used after
// it was given back, or beyond its end, is caught.
constexpr int64_t kMaxClassBytes = 0;
#else
constexpr int64_t kMaxClassBytes = 64 * 1024;
#endif
constexpr int64_t kClassCount = kMaxClassBytes / kGranule + 1;
constexpr int64_t kChunkBytes = 4 * 1024 * 1024;
constexpr int64_t kSmallestChunk = 64 * 1024;  // near the limit chunks get smaller, down to this
constexpr int64_t kRoomForTheRest = 1024 * 1024;  // left to the allocations outside the heap

// The link a free block holds; packed, as a block of an odd multiple of 4 bytes is aligned to
// 4 only.
#pragma pack(push, 4)
struct FreeBlock {
  FreeBlock* Next;
};
#pragma pack(pop)

// The unused rest of the newest chunk of one kind.
struct CarveRec {
  char* Next = nullptr;
  int64_t Left = 0;
};

struct HeapState {
  int64_t Capacity = kDefaultHeapCapacity;
  int64_t InUse = 0;
  // Fixed, not allocated: the heap exists before anything can be allocated, also when nothing can.
  FreeBlock* FreeLists[kClassCount] = {};
  std::vector<char*> Chunks;  // every chunk taken from the system
  CarveRec Wide;              // blocks of a multiple of 8 bytes, aligned to 8
  CarveRec Narrow;            // the other sizes, aligned to 4
  std::unordered_set<void*> Large;  // blocks above kMaxClassBytes
  int64_t FreeBytes = 0;            // bytes on the free lists
  int64_t SystemLeft = kSystemRoomUnbounded;  // what the system can still give, as last measured
  bool Refused = false;             // the system refused memory and has not given any since
};

HeapState heap;

int64_t Rounded(int64_t n) { return (n + kGranule - 1) / kGranule * kGranule; }

// What the system can still give the heap, after the room kept for the rest of the program.
// Without limits the figures are looked at only every so often (the main loop looks each turn),
// so that a heap of blocks taken one by one from the system does not ask for each.
void MeasureSystem(bool look = false) {
  constexpr int kLooksSkipped = 256;
  static int skipped = 0;
  if (heap.Refused) {
    heap.SystemLeft = 0;
    return;
  }
  if (!look && heap.SystemLeft == kSystemRoomUnbounded && ++skipped < kLooksSkipped) return;
  skipped = 0;
  int64_t left = SystemRoomLeft();
  if (left != kSystemRoomUnbounded) {
    left -= kRoomForTheRest;
    if (left < kSmallestChunk) left = 0;  // too little for a chunk
  }
  heap.SystemLeft = left;
}

// The system said no: nothing more is counted on until it gives memory again, and the memory
// set aside goes, for the message and what follows it.
void NoteRefusal() {
  heap.Refused = true;
  heap.SystemLeft = 0;
  HeapReleaseReserve();
}

// Memory the system gives for n bytes, within the measured room; nullptr when there is none.
void* FromSystem(int64_t n) {
  if (n > heap.SystemLeft) return nullptr;
  void* p = std::malloc(static_cast<size_t>(n));
  if (p == nullptr) {
    NoteRefusal();
    return nullptr;
  }
  MeasureSystem();
  return p;
}

void PushFree(void* p, int64_t size) {
  heap.FreeBytes += size;
  auto* b = static_cast<FreeBlock*>(p);
  b->Next = heap.FreeLists[size / kGranule];
  heap.FreeLists[size / kGranule] = b;
}

// Whether a free block at p of `size` bytes may serve every request of that size.
bool AlignedForItsSize(const void* p, int64_t size) {
  return size % kWideAlign != 0 || reinterpret_cast<uintptr_t>(p) % kWideAlign == 0;
}

void* CarveBlock(int64_t size) {
  CarveRec& carve = size % kWideAlign == 0 ? heap.Wide : heap.Narrow;
  if (carve.Left < size) {
    // Near the limit the chunk is what the system can still give.
    MeasureSystem(true);
    int64_t bytes = kChunkBytes;
    if (heap.SystemLeft < bytes) bytes = heap.SystemLeft / kSmallestChunk * kSmallestChunk;
    if (bytes < size || bytes < kSmallestChunk) return nullptr;
    try {
      heap.Chunks.reserve(heap.Chunks.size() + 1);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    char* chunk = static_cast<char*>(FromSystem(bytes));
    if (chunk == nullptr) return nullptr;
    // The rest of the old chunk stays usable for blocks of exactly its size.
    if (carve.Left >= kGranule && AlignedForItsSize(carve.Next, carve.Left)) {
      PushFree(carve.Next, carve.Left);
    }
    heap.Chunks.push_back(chunk);
    carve.Next = chunk;
    carve.Left = bytes;
  }
  void* p = carve.Next;
  carve.Next += size;
  carve.Left -= size;
  return p;
}

}  // namespace

void* HeapAlloc(int32_t n) {
  if (n <= 0) return nullptr;
  int64_t size = Rounded(n);
  if (size > heap.Capacity - heap.InUse) return nullptr;
  void* p;
  if (size > kMaxClassBytes) {
    if (size > heap.SystemLeft) MeasureSystem();
    p = FromSystem(size);
    if (p == nullptr) return nullptr;
    try {
      heap.Large.insert(p);
    } catch (const std::bad_alloc&) {
      std::free(p);
      return nullptr;
    }
  } else if (FreeBlock* b = heap.FreeLists[size / kGranule]; b != nullptr) {
    heap.FreeLists[size / kGranule] = b->Next;
    heap.FreeBytes -= size;
    p = b;
  } else {
    p = CarveBlock(size);
    if (p == nullptr) return nullptr;
  }
  heap.InUse += size;
  return p;
}

void HeapFree(void* p, int32_t n) {
  if (p == nullptr || n <= 0) return;
  int64_t size = Rounded(n);
  heap.InUse -= size;
  if (size > kMaxClassBytes) {
    heap.Large.erase(p);
    std::free(p);
    MeasureSystem();
  } else {
    PushFree(p, size);
  }
}

int64_t HeapMaxAvail() {
  int64_t counted = heap.Capacity > heap.InUse ? heap.Capacity - heap.InUse : 0;
  int64_t inHand = heap.Wide.Left + heap.Narrow.Left + heap.FreeBytes;
  if (heap.SystemLeft >= counted - inHand) return counted;
  return inHand + heap.SystemLeft;
}

void HeapNoteSystemRoom(bool givenAgain) {
  if (givenAgain) heap.Refused = false;
  MeasureSystem(true);
}

int64_t PcHeapCapacity() { return heap.Capacity; }
void PcSetHeapCapacity(int64_t bytes) { heap.Capacity = bytes > 0 ? bytes : kDefaultHeapCapacity; }
int64_t PcHeapInUse() { return heap.InUse; }

void PcHeapReleaseAll() {
  for (char* chunk : heap.Chunks) std::free(chunk);
  for (void* p : heap.Large) std::free(p);
  heap.Chunks.clear();
  heap.Large.clear();
  std::fill(std::begin(heap.FreeLists), std::end(heap.FreeLists), nullptr);
  heap.Wide = CarveRec{};
  heap.Narrow = CarveRec{};
  heap.InUse = 0;
  heap.FreeBytes = 0;
  heap.Refused = false;
  MeasureSystem(true);
}
