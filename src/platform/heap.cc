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
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_state.h"

namespace {

constexpr int64_t kGranule = 4;
constexpr int64_t kWideAlign = 8;
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block comes from the system on its own, so that a block used after
// it was given back, or beyond its end, is caught.
constexpr int64_t kMaxClassBytes = 0;
#else
constexpr int64_t kMaxClassBytes = 64 * 1024;
#endif
constexpr int64_t kClassCount = kMaxClassBytes / kGranule + 1;
constexpr int64_t kChunkBytes = 4 * 1024 * 1024;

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
  std::vector<FreeBlock*> FreeLists = std::vector<FreeBlock*>(kClassCount, nullptr);
  std::vector<char*> Chunks;  // every chunk taken from the system
  CarveRec Wide;              // blocks of a multiple of 8 bytes, aligned to 8
  CarveRec Narrow;            // the other sizes, aligned to 4
  std::unordered_set<void*> Large;  // blocks above kMaxClassBytes
};

HeapState heap;

int64_t Rounded(int64_t n) { return (n + kGranule - 1) / kGranule * kGranule; }

void PushFree(void* p, int64_t size) {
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
    char* chunk = static_cast<char*>(std::malloc(kChunkBytes));
    if (chunk == nullptr) {
      // The system has no more: the reserve goes, for the message and what follows it.
      HeapReleaseReserve();
      return nullptr;
    }
    // The rest of the old chunk stays usable for blocks of exactly its size.
    if (carve.Left >= kGranule && AlignedForItsSize(carve.Next, carve.Left)) {
      PushFree(carve.Next, carve.Left);
    }
    heap.Chunks.push_back(chunk);
    carve.Next = chunk;
    carve.Left = kChunkBytes;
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
    p = std::malloc(size);
    if (p == nullptr) {
      HeapReleaseReserve();
      return nullptr;
    }
    try {
      heap.Large.insert(p);
    } catch (const std::bad_alloc&) {
      std::free(p);
      return nullptr;
    }
  } else if (FreeBlock* b = heap.FreeLists[size / kGranule]; b != nullptr) {
    heap.FreeLists[size / kGranule] = b->Next;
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
  } else {
    PushFree(p, size);
  }
}

int64_t HeapMaxAvail() { return heap.Capacity > heap.InUse ? heap.Capacity - heap.InUse : 0; }

int64_t PcHeapCapacity() { return heap.Capacity; }
void PcSetHeapCapacity(int64_t bytes) { heap.Capacity = bytes > 0 ? bytes : kDefaultHeapCapacity; }
int64_t PcHeapInUse() { return heap.InUse; }

void PcHeapReleaseAll() {
  for (char* chunk : heap.Chunks) std::free(chunk);
  for (void* p : heap.Large) std::free(p);
  heap.Chunks.clear();
  heap.Large.clear();
  heap.FreeLists.assign(kClassCount, nullptr);
  heap.Wide = CarveRec{};
  heap.Narrow = CarveRec{};
  heap.InUse = 0;
}
