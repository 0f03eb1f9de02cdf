// Reading and writing a text file of 10 MB (prose lines of 40-80 characters in the editor's own
// encoding) through the headless machine: the editor's 512-byte read pieces and one write per
// line, without a terminal in the way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/file_manager.h"
#include "files/text_file.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "text/window.h"

namespace {

constexpr int64_t kTextBytes = 10'000'000;

// The text is built once in a fresh temporary directory, which goes away with the object. The
// fixed seed gives the same sequence of random numbers in every run.
struct Files {
  std::string Dir, Dos;
  int64_t Bytes = 0;
  Files() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ybXXXXXX").string();
    Dir = mkdtemp(pattern.data());
    Dos = "C:";
    // The DOS spelling of the directory: /tmp/ybaB3x becomes C:\TMP\YBAB3X.
    for (char c : Dir) Dos += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    std::mt19937 rng(1);
    std::string text;
    // The size is checked only before a line is added, so the text can end up to 81 bytes over
    // kTextBytes; Bytes keeps the real size for the throughput figures.
    while (static_cast<int64_t>(text.size()) < kTextBytes) {
      int len = 40 + static_cast<int>(rng() % 41);
      for (int i = 0; i < len; ++i) {
        unsigned r = rng() % 100;
        // Of 100 draws, 15 give a space, 40 a Latin letter and 45 a Russian one: 25 from codes
        // 161-175, 20 from 224-241.
        if (r < 15) {
          text += ' ';
        } else if (r < 55) {
          text += static_cast<char>('a' + rng() % 26);
        } else {
          text += static_cast<char>(r < 80 ? 161 + rng() % 15 : 224 + rng() % 18);  // Russian
        }
      }
      text += "\r\n";
    }
    std::ofstream(Dir + "/text.txt", std::ios::binary) << text;
    Bytes = static_cast<int64_t>(text.size());
  }
  ~Files() { std::filesystem::remove_all(Dir); }
};

Files& TheFiles() {
  // Built on the first call and shared by both benchmarks.
  static Files files;
  return files;
}

void Prepare(Headless& pc) {
  pc.Install();
  DosGetCurDir(0, LoggedDir);
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
}

HeadlessConfig Config() {
  HeadlessConfig config;
  config.StartDir = TheFiles().Dir;
  config.ProgramDir = YORLA_BUILD_DIR;
  return config;
}

void BM_ReadTextFile(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    state.PauseTiming();
    {
      Headless pc(Config());
      Prepare(pc);
      state.ResumeTiming();
      ReadTextFile(f.Dos + "\\TEXT.TXT");
      // Paused before the block closes, so that tearing down the machine is not timed; the timer
      // must run again before the next round's PauseTiming.
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK(BM_ReadTextFile)->Unit(benchmark::kMillisecond);

void BM_WriteLines(benchmark::State& state) {
  Files& f = TheFiles();
  Headless pc(Config());
  Prepare(pc);
  // Read once, outside the loop: each round writes the same lines to the same file name.
  ReadTextFile(f.Dos + "\\TEXT.TXT");
  LineRec* first = CurrentWindow->TopLine;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteLines(f.Dos + "\\OUT.TXT", first, nullptr));
  }
  state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK(BM_WriteLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
