// The heap: capacity, largest free block, rounding, refusal, reuse and release.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/pc.h"

namespace {

// On an empty heap the largest free block is the whole capacity, here at least 1 GiB (1 << 30
// bytes), so both counts are 64-bit.
TEST(Heap, DefaultCapacityHoldsHundredsOfMegabytes) {
  Headless pc;
  EXPECT_GE(pc.HeapCapacity(), int64_t{1} << 30);
  EXPECT_EQ(HeapMaxAvail(), pc.HeapCapacity());
}

// Every case gets a fresh heap of 40000 bytes, so the drop in the largest free block is exactly
// what one request costs: the size rounded up to a multiple of four, with no header counted.
// Asking for 1 leaves 39996, asking for 41 leaves 39956.
TEST(Heap, LargestFreeBlockFollowsAllocationsInFourByteUnits) {
  struct Case {
    int32_t Ask;
    int64_t Counted;
  } cases[] = {{1, 4}, {8, 8}, {28, 28}, {40, 40}, {41, 44}, {4096, 4096}, {32752, 32752}};
  for (const Case& c : cases) {
    Headless pc({.HeapCapacity = 40000});
    void* p = HeapAlloc(c.Ask);
    ASSERT_NE(p, nullptr) << c.Ask;
    EXPECT_EQ(HeapMaxAvail(), 40000 - c.Counted) << c.Ask;
    // The caller passes the size it asked for, not the rounded one; the heap must round it the
    // same way again, or freeing 41 would give back 41 of the 44 bytes counted.
    HeapFree(p, c.Ask);
    EXPECT_EQ(HeapMaxAvail(), 40000) << c.Ask;
  }
}

TEST(Heap, RefusesWhatExceedsTheLargestFreeBlock) {
  Headless pc({.HeapCapacity = 1024});
  void* a = HeapAlloc(1000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HeapMaxAvail(), 24);
  // One byte too many: 24 are left of 1024 after the first block, and a refusal is a null pointer
  // that leaves the count alone, as the next request for exactly 24 shows.
  EXPECT_EQ(HeapAlloc(25), nullptr);
  void* b = HeapAlloc(24);  // exactly what is left
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(HeapMaxAvail(), 0);
  EXPECT_EQ(HeapAlloc(1), nullptr);
  HeapFree(a, 1000);
  EXPECT_EQ(HeapMaxAvail(), 1000);
  EXPECT_NE(HeapAlloc(1000), nullptr);
  EXPECT_EQ(HeapAlloc(0), nullptr);
  EXPECT_EQ(HeapAlloc(-5), nullptr);
}

TEST(Heap, CapacityCanBeChangedBetweenSteps) {
  Headless pc;
  pc.SetHeapCapacity(5000);
  void* p = HeapAlloc(1000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(HeapMaxAvail(), 4000);
  // The live block stays counted in full, and the free size stops at 0 instead of going to 800 -
  // 1000 = -200.
  pc.SetHeapCapacity(800);  // now less than is in use
  EXPECT_EQ(HeapMaxAvail(), 0);
  EXPECT_EQ(HeapAlloc(8), nullptr);
  EXPECT_EQ(pc.HeapInUse(), 1000);
}

TEST(Heap, ReleasedBlocksAreReusedAndLiveBlocksNeverOverlap) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer every block is the system's own: no free lists to reuse";
#endif
  Headless pc;
  // Sizes of line records and buffers, others, and one block above the size classes; a block
  // of a multiple of 8 bytes is aligned to 8 whatever came before it.
  const int32_t sizes[] = {28, 40, 16, 12, 32, 48, 4096, 32752, 100000};
  std::vector<std::pair<uint8_t*, int32_t>> live;
  for (int round = 0; round < 50; ++round) {
    for (int32_t n : sizes) {
      auto* p = static_cast<uint8_t*>(HeapAlloc(n));
      ASSERT_NE(p, nullptr);
      // Sizes such as 28 and 12 are promised only 4-byte alignment; 40 or 4096 must start on a
      // multiple of 8 even right after one of those.
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % (n % 8 == 0 ? 8 : 4), 0u) << n;
      // Each block is filled with its own index modulo 256, so blocks allocated one after another
      // differ although the 450 blocks repeat the values.
      std::memset(p, static_cast<int>(live.size() & 0xFF), n);
      live.push_back({p, n});
    }
  }
  for (size_t i = 0; i < live.size(); ++i) {
    auto [p, n] = live[i];
    ASSERT_EQ(p[0], i & 0xFF);
    ASSERT_EQ(p[n - 1], i & 0xFF) << "block " << i << " was overwritten";
  }
  uint8_t* freed = live[7].first;
  HeapFree(freed, live[7].second);
  // Index 7 is the 32752-byte block of the first round. Getting the same address back also makes
  // its entry in the list live again, so the loop below frees it once.
  EXPECT_EQ(HeapAlloc(live[7].second), freed);  // the same size gets the released block
  for (size_t i = 0; i < live.size(); ++i) HeapFree(live[i].first, live[i].second);
  EXPECT_EQ(pc.HeapInUse(), 0);
}

// The 5000 bytes are deliberately not freed: the first host goes out of scope holding them, and
// the second must still count from zero.
TEST(Heap, ANewMachineStartsWithAnEmptyHeap) {
  {
    Headless pc({.HeapCapacity = 100000});
    ASSERT_NE(HeapAlloc(5000), nullptr);
    EXPECT_EQ(pc.HeapInUse(), 5000);
  }
  Headless pc({.HeapCapacity = 100000});
  EXPECT_EQ(pc.HeapInUse(), 0);
  EXPECT_EQ(HeapMaxAvail(), 100000);
}

}  // namespace
