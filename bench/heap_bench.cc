// The virtual PC's heap against the C library's allocator, on the allocation pattern of a large
// text: one line record and one buffer (a multiple of 16 bytes) per line, released with their
// sizes. Reports the resident memory each takes for the lines of a 100 MB text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pc.h"
#include "text/line.h"
#include "platform/pc_state.h"

namespace {

constexpr int kLines = 1'700'000;  // a 100 MB text of 40-80 character lines
constexpr int kRecordBytes = static_cast<int>(sizeof(LineRec));

int BufferBytes(int i) { return ((40 + (i * 37) % 41 + 16) / 16) * 16; }

long ResidentKb() {
  long kb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
      if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
    }
    std::fclose(f);
  }
  return kb;
}

void BM_VirtualHeapLines(benchmark::State& state) {
  PcReset(PcVgaMachine());
  std::vector<void*> blocks(2 * kLines);
  long grown = 0;
  for (auto _ : state) {
    long before = ResidentKb();
    for (int i = 0; i < kLines; ++i) {
      blocks[2 * i] = HeapAlloc(kRecordBytes);
      blocks[2 * i + 1] = HeapAlloc(BufferBytes(i));
      std::memset(blocks[2 * i], 0, kRecordBytes);
      std::memset(blocks[2 * i + 1], ' ', BufferBytes(i));
    }
    grown = std::max(grown, ResidentKb() - before);
    for (int i = 0; i < kLines; ++i) {
      HeapFree(blocks[2 * i], kRecordBytes);
      HeapFree(blocks[2 * i + 1], BufferBytes(i));
    }
  }
  state.counters["resident_MB"] = static_cast<double>(grown) / 1024;
  PcHeapReleaseAll();
}
BENCHMARK(BM_VirtualHeapLines)->Unit(benchmark::kMillisecond);

void BM_MallocLines(benchmark::State& state) {
  std::vector<void*> blocks(2 * kLines);
  long grown = 0;
  for (auto _ : state) {
    long before = ResidentKb();
    for (int i = 0; i < kLines; ++i) {
      blocks[2 * i] = std::malloc(kRecordBytes);
      blocks[2 * i + 1] = std::malloc(BufferBytes(i));
      std::memset(blocks[2 * i], 0, kRecordBytes);
      std::memset(blocks[2 * i + 1], ' ', BufferBytes(i));
    }
    grown = std::max(grown, ResidentKb() - before);
    for (int i = 0; i < 2 * kLines; ++i) std::free(blocks[i]);
  }
  state.counters["resident_MB"] = static_cast<double>(grown) / 1024;
}
BENCHMARK(BM_MallocLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
