// Saving and reading a large text through the DOS calls as the editor makes them: one write for
// the characters of each line and one for its line end, then the replacement put in place; and
// reading back in 512-byte pieces.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos_setup.h"
#include "platform/pc.h"

namespace {

struct TempDos {
  std::string Dir;
  TempDos() {
    char tmpl[] = "/tmp/dosbenchXXXXXX";
    Dir = mkdtemp(tmpl);
    DosConfigure(Dir, Dir, Dir + "/none", {});
  }
  ~TempDos() {
    DosConfigure("/", "/", "/", {});
    std::filesystem::remove_all(Dir);
  }
};

void SaveText(int64_t bytes) {
  std::string line = "The quick brown fox jumps over the lazy dog, again and again ";
  DosHandle h = kNoHandle;
  std::string temp;
  if (DosCreateBeside("TEXT.TXT", h, temp) != 0) abort();
  int32_t done = 0;
  for (int64_t written = 0; written < bytes; written += static_cast<int64_t>(line.size()) + 2) {
    DosWrite(h, line.data(), static_cast<int32_t>(line.size()), done);
    DosWrite(h, "\r\n", 2, done);
  }
  DosWrite(h, "\x1a\x1a", 2, done);
  if (DosClose(h) != 0 || DosReplace(temp, "TEXT.TXT") != 0) abort();
}

void BM_Save(benchmark::State& state) {
  TempDos dos;
  for (auto _ : state) SaveText(state.range(0) << 20);
  state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}
BENCHMARK(BM_Save)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Read512(benchmark::State& state) {
  TempDos dos;
  SaveText(state.range(0) << 20);
  char buf[512];
  for (auto _ : state) {
    DosHandle h = kNoHandle;
    DosOpen("TEXT.TXT", kOpenReadWrite, h);
    int32_t done = 0;
    int64_t total = 0;
    while (DosRead(h, buf, sizeof buf, done) == 0 && done > 0) total += done;
    DosClose(h);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}
BENCHMARK(BM_Read512)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
