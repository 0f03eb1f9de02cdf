// Opening 100 MB of UTF-8 prose (Russian and English lines of 40-80 characters) through the
// headless machine: plain, and with a "…" every four lines (a character the editor's set lacks,
// which the text lends a code to). YORLA_BENCH_MB sets the size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/file_access.h"
#include "files/file_manager.h"
#include "files/text_file.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "text/window.h"

namespace {

int64_t TextBytes() {
  const char* mb = std::getenv("YORLA_BENCH_MB");
  return (mb != nullptr ? std::atoll(mb) : 100) * 1'000'000;
}

struct Utf8Files {
  std::string Dir, Dos;
  int64_t Bytes = 0;
  Utf8Files() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ybXXXXXX").string();
    Dir = mkdtemp(pattern.data());
    Dos = "C:";
    for (char c : Dir) Dos += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    for (bool ellipses : {false, true}) {
      std::mt19937 rng(1);
      std::string text;
      const int64_t want = TextBytes();
      for (int64_t line = 0; static_cast<int64_t>(text.size()) < want; ++line) {
        int len = 40 + static_cast<int>(rng() % 41);
        for (int i = 0; i < len; ++i) {
          unsigned r = rng() % 100;
          if (r < 15) {
            text += ' ';
          } else if (r < 55) {
            text += static_cast<char>('a' + rng() % 26);
          } else {
            text += "\xd0";  // а-п
            text += static_cast<char>(0xb0 + rng() % 16);
          }
        }
        if (ellipses && line % 4 == 0) text += "…";
        text += '\n';
      }
      std::ofstream(Dir + (ellipses ? "/ellipses.txt" : "/plain.txt"), std::ios::binary) << text;
      Bytes = static_cast<int64_t>(text.size());
    }
  }
  ~Utf8Files() { std::filesystem::remove_all(Dir); }
};

Utf8Files& TheFiles() {
  static Utf8Files files;
  return files;
}

void BM_OpenUtf8(benchmark::State& state, const char* name) {
  Utf8Files& f = TheFiles();
  for (auto _ : state) {
    state.PauseTiming();
    {
      HeadlessConfig config;
      config.StartDir = f.Dir;
      config.ProgramDir = YORLA_BUILD_DIR;
      Headless pc(config);
      pc.Install();
      DosGetCurDir(0, LoggedDir);
      InitGlobals();
      SplitWindow(22, 1);
      SelectWindow(2);
      state.ResumeTiming();
      ReadTextFile(f.Dos + "\\" + name);
      state.PauseTiming();
      if (ReadStoppedEarly) state.SkipWithError("the text was not read whole");
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK_CAPTURE(BM_OpenUtf8, Plain, "PLAIN.TXT")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_OpenUtf8, EllipsisEvery4Lines, "ELLIPSES.TXT")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
