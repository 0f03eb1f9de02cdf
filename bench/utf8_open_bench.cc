// Opening 100 MB of UTF-8 prose (Russian and English lines of 40-80 characters) through the
// headless machine: plain, and with a "…" every four lines (a character the editor's set lacks,
// which the text lends a code to); beside it the same plain text in the editor's own form (CR LF
// ends, one byte a Russian letter) opened, and both forms written and saved with the backup copy.
// A plain copy of the file's bytes by write(2) is the disk's own figure beside them.
// YORLA_BENCH_MB sets the size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "files/file_access.h"
#include "files/file_manager.h"
#include "files/text_file.h"
#include "files/text_form.h"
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
  int64_t Bytes = 0, PlainBytes = 0, OwnBytes = 0;  // the file with ellipses, plain, own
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
      (ellipses ? Bytes : PlainBytes) = static_cast<int64_t>(text.size());
      if (ellipses) continue;
      std::string own;
      int32_t line = 0, col = 0;
      if (!Utf8ToOwn(text, own, line, col)) std::abort();
      std::ofstream(Dir + "/own.txt", std::ios::binary) << own;
      OwnBytes = static_cast<int64_t>(own.size());
    }
  }
  int64_t BytesOf(const std::string& name) const {
    return name == "OWN.TXT" ? OwnBytes : name == "PLAIN.TXT" ? PlainBytes : Bytes;
  }
  ~Utf8Files() { std::filesystem::remove_all(Dir); }
};

Utf8Files& TheFiles() {
  static Utf8Files files;
  return files;
}

HeadlessConfig Config() {
  HeadlessConfig config;
  config.StartDir = TheFiles().Dir;
  config.ProgramDir = YORLA_BUILD_DIR;
  return config;
}

// A machine with the editor's state as at its start, and the text window selected.
void Prepare(Headless& pc) {
  pc.Install();
  DosGetCurDir(0, LoggedDir);
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
}

void BM_OpenUtf8(benchmark::State& state, const char* name) {
  Utf8Files& f = TheFiles();
  for (auto _ : state) {
    state.PauseTiming();
    {
      Headless pc(Config());
      Prepare(pc);
      state.ResumeTiming();
      ReadTextFile(f.Dos + "\\" + name);
      state.PauseTiming();
      if (ReadStoppedEarly) state.SkipWithError("the text was not read whole");
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * f.BytesOf(name));
}
BENCHMARK_CAPTURE(BM_OpenUtf8, Plain, "PLAIN.TXT")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_OpenUtf8, EllipsisEvery4Lines, "ELLIPSES.TXT")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_OpenUtf8, OwnForm, "OWN.TXT")->Unit(benchmark::kMillisecond)->Iterations(5);

// The text written whole to a new file beside it, which then takes the name OUT.TXT (the save's
// writing); with `backup`, the file copied to its backup first, as a save of the file does.
void BM_Save(benchmark::State& state, const char* name, bool backup) {
  Utf8Files& f = TheFiles();
  Headless pc(Config());
  Prepare(pc);
  const std::string file = f.Dos + "\\" + name;
  ReadTextFile(file);
  // The text takes the file's form as an open gives it.
  FileForm = LastReadForm;
  FileLayout = LastReadLayout;
  LineRec* first = CurrentWindow->TopLine;
  while (first->Prev != nullptr) first = first->Prev;
  for (auto _ : state) {
    if (backup && CopyFileData(file, f.Dos + "\\OUT.BAK", CopyStep::ReplaceEntry, CopyTalk::Quiet) < 0) {
      state.SkipWithError("no backup");
    }
    if (!WriteLines(f.Dos + "\\OUT.TXT", first, nullptr)) state.SkipWithError("not written");
  }
  state.SetBytesProcessed(state.iterations() * f.BytesOf(name));
}
BENCHMARK_CAPTURE(BM_Save, WriteOwn, "OWN.TXT", false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Save, WriteUtf8, "PLAIN.TXT", false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Save, WithBackupOwn, "OWN.TXT", true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Save, WithBackupUtf8, "PLAIN.TXT", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The disk's figure: the UTF-8 file's bytes written to a new file in pieces of 1 MB and closed.
void BM_DiskWrite(benchmark::State& state) {
  Utf8Files& f = TheFiles();
  std::ifstream in(f.Dir + "/plain.txt", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string path = f.Dir + "/disk.txt";
  for (auto _ : state) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t at = 0; at < bytes.size(); at += 1 << 20) {
      const size_t n = std::min<size_t>(1 << 20, bytes.size() - at);
      if (write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) state.SkipWithError("write");
    }
    close(fd);
  }
  state.SetBytesProcessed(state.iterations() * f.PlainBytes);
}
BENCHMARK(BM_DiskWrite)->Unit(benchmark::kMillisecond)->Iterations(5);


}  // namespace

BENCHMARK_MAIN();
