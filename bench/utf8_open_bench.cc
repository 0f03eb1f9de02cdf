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
#include <map>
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

// Prose as bench/file_texts.py writes it for the peers: lines of 40-80 characters, each of
// English or of Russian words, ending in a full stop.
std::string Prose(int64_t want) {
  static const char* const kEnglish[] = {
      "the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog", "while", "old",
      "friends", "write", "long", "letters", "about", "gardens", "rivers", "winter", "evenings",
      "books", "music", "trains", "and", "the", "small", "town", "where", "they", "grew", "up",
      "together", "under", "tall", "trees", "near", "the", "quiet", "harbour"};
  static const char* const kRussian[] = {
      "в", "лесу", "родилась", "ёлочка", "в", "лесу", "она", "росла", "зимой", "и", "летом",
      "стройная", "зелёная", "была", "мы", "писали", "письма", "друзьям", "о", "реке", "о",
      "саде", "о", "долгих", "вечерах", "и", "старом", "городе", "где", "прошло", "детство",
      "под", "высокими", "деревьями", "у", "тихой", "гавани"};
  std::mt19937 rng(1);
  std::string text;
  while (static_cast<int64_t>(text.size()) < want) {
    const bool english = rng() % 2 == 0;
    const char* const* words = english ? kEnglish : kRussian;
    const size_t count = english ? std::size(kEnglish) : std::size(kRussian);
    const size_t target = 39 + rng() % 41;  // characters, and the full stop
    std::string line;
    size_t chars = 0;  // characters of line
    auto chars_of = [](const std::string& w) {
      size_t n = 0;
      for (char c : w) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      return n;
    };
    for (;;) {
      const std::string w = words[rng() % count];
      if (!line.empty() && chars + 1 + chars_of(w) > target) break;
      if (!line.empty()) {
        line += ' ';
        ++chars;
      }
      line += w;
      chars += chars_of(w);
    }
    text += line;
    text += ".\n";
  }
  return text;
}

// Prose of random characters: Latin and Cyrillic letters and blanks mixed character by character
// (the hardest text for a decoder's guesses), plain and with a "…" every four lines.
std::string MixedLetters(int64_t want, bool ellipses) {
  std::mt19937 rng(1);
  std::string text;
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
  return text;
}

struct Utf8Files {
  std::string Dir, Dos;
  std::map<std::string, int64_t> Bytes;  // of each file, by its DOS name
  void Write(const std::string& name, const std::string& text) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ofstream(Dir + "/" + lower, std::ios::binary) << text;
    Bytes[name] = static_cast<int64_t>(text.size());
  }
  // The text in the own form, as a conversion gives it (CR LF ends, the end marks).
  void WriteOwn(const std::string& name, const std::string& utf8) {
    std::string own;
    int32_t line = 0, col = 0;
    if (!Utf8ToOwn(utf8, own, line, col)) std::abort();
    Write(name, own);
  }
  Utf8Files() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ybXXXXXX").string();
    Dir = mkdtemp(pattern.data());
    Dos = "C:";
    for (char c : Dir) Dos += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    const int64_t want = TextBytes();
    const std::string mixed = MixedLetters(want, false);
    Write("PLAIN.TXT", mixed);
    WriteOwn("OWN.TXT", mixed);
    Write("ELLIPSES.TXT", MixedLetters(want, true));
    const std::string prose = Prose(want);
    Write("PROSE.TXT", prose);
    WriteOwn("PROSEOWN.TXT", prose);
  }
  int64_t BytesOf(const std::string& name) const { return Bytes.at(name); }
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
BENCHMARK_CAPTURE(BM_OpenUtf8, Prose, "PROSE.TXT")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_OpenUtf8, ProseOwnForm, "PROSEOWN.TXT")->Unit(benchmark::kMillisecond)->Iterations(5);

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
BENCHMARK_CAPTURE(BM_Save, ProseOwn, "PROSEOWN.TXT", true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Save, ProseUtf8, "PROSE.TXT", true)->Unit(benchmark::kMillisecond)->Iterations(5);

// The disk's figure: the UTF-8 prose's bytes written to a new file in pieces of 1 MB and closed.
void BM_DiskWrite(benchmark::State& state) {
  Utf8Files& f = TheFiles();
  std::ifstream in(f.Dir + "/prose.txt", std::ios::binary);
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
  state.SetBytesProcessed(state.iterations() * f.BytesOf("PROSE.TXT"));
}
BENCHMARK(BM_DiskWrite)->Unit(benchmark::kMillisecond)->Iterations(5);


}  // namespace

BENCHMARK_MAIN();
