// Aliases in a large directory: 30,000 long names that share their first characters, as a
// directory of numbered chapters or exported mails has. Measured: the first listing of a fresh
// run (every alias handed out), opening one file by its alias as the start file is opened, and a
// whole save of a small text there (backup name, new file beside, replace).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos_setup.h"
#include "platform/pc.h"

namespace {

struct BigDir {
  std::string Dir;
  explicit BigDir(int names) {
    char tmpl[] = "/tmp/dosaliasXXXXXX";
    Dir = mkdtemp(tmpl);
    char name[64];
    for (int i = 0; i < names; ++i) {
      snprintf(name, sizeof name, "/chapter %05d of the book.txt", i);
      close(open((Dir + name).c_str(), O_CREAT | O_WRONLY, 0644));
    }
  }
  ~BigDir() {
    DosConfigure("/", "/", "/", {});
    std::filesystem::remove_all(Dir);
  }
};

void BM_FirstListing(benchmark::State& state) {
  BigDir dir(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DosConfigure(dir.Dir, dir.Dir, dir.Dir + "/none", {});
    DosFindArea dta;
    benchmark::DoNotOptimize(DosFindFirst("*.*", 0, dta));
  }
}
BENCHMARK(BM_FirstListing)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_StartFileByHostName(benchmark::State& state) {
  BigDir dir(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The command line names the file; it is handed over by its alias and opened.
    DosConfigure(dir.Dir, dir.Dir, dir.Dir + "/none", {"chapter 12345 of the book.txt"});
    DosHandle h = kNoHandle;
    if (DosOpen(DosParam(1), kOpenRead, h) != 0) abort();
    DosClose(h);
  }
}
BENCHMARK(BM_StartFileByHostName)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_SaveInTheDirectory(benchmark::State& state) {
  BigDir dir(static_cast<int>(state.range(0)));
  DosConfigure(dir.Dir, dir.Dir, dir.Dir + "/none", {"chapter 12345 of the book.txt"});
  std::string name = DosParam(1);
  for (auto _ : state) {
    std::string backup = DosDerivedName(name, "BAK");
    DosHandle h = kNoHandle;
    std::string temp;
    if (DosCreateBeside(name, h, temp) != 0) abort();
    int32_t done = 0;
    DosWrite(h, "text\r\n\x1a\x1a", 8, done);
    if (DosClose(h) != 0 || DosReplace(temp, name) != 0) abort();
    benchmark::DoNotOptimize(backup);
  }
}
BENCHMARK(BM_SaveInTheDirectory)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
