// Find and replace through the headless machine on the generated prose of bench/file_texts.py
// (Russian and English lines of 40-80 characters, in the editor's own encoding):
//   FindLastLine/MB/U   ^Q F from the top for a word found only on the last line, with and
//                       without ignoring case;
//   RegexFind/MB/KIND   ^Q F with R from the top: "zebra", "[0-9]{4}-[0-9]{2}" (both found only
//                       on the last line), and for comparison plain "zebra";
//   RegexReplace/MB     ^Q A with GNR of "w(inter)" by "W\1": every "winter", through a group;
//   ReplaceAllGN/MB     ^Q A with GN of "winter" by "summer" (about 1,400 matches a megabyte),
//                       every match in one pass and one undo step (checked, untimed, by ^_).
// The texts are written once per run into a temporary directory (python3 is needed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "edit/cursor.h"
#include "files/file_manager.h"
#include "files/text_file.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "search/search.h"
#include "text/window.h"
#include "undo/undo.h"

namespace {

const char* const kLastLine = "The end of the text, with winter zebra stripes, 2027-01-03.";

// Generated texts by size in megabytes (of their UTF-8 form), with the last line added.
class Texts {
 public:
  Texts() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ysXXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    dos_ = "C:";
    for (char c : dir_) dos_ += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
  }
  ~Texts() { std::filesystem::remove_all(dir_); }

  const std::string& Dir() const { return dir_; }

  // The DOS name of the text of mb megabytes, made on first use.
  std::string Dos(int mb) {
    std::string name = "T" + std::to_string(mb) + ".TXT";
    if (!made_[mb]) {
      std::string own = dir_ + "/" + name;
      std::string cmd = "python3 '" YORLA_SOURCE_DIR "/bench/file_texts.py' '" YORLA_SOURCE_DIR
                        "/data/charset.txt' ";
      cmd += std::to_string(mb);
      cmd += " /dev/null '";
      cmd += own;
      cmd += "'";
      if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "bench/file_texts.py could not make the text (is python3 there?)\n");
        std::exit(1);
      }
      std::ofstream(own, std::ios::binary | std::ios::app) << kLastLine << "\n";
      made_[mb] = true;
    }
    return dos_ + "\\" + name;
  }

 private:
  std::string dir_, dos_;
  std::map<int, bool> made_;
};

Texts& TheTexts() {
  static Texts texts;
  return texts;
}

// A machine as after start-up, with the text of mb megabytes read into the editing window.
void Load(Headless& pc, int mb) {
  pc.Install();
  DosGetCurDir(0, LoggedDir);
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
  ReadTextFile(TheTexts().Dos(mb));
  TextTop();
}

// The text of the current window's last line that is not blank.
std::string LastLineText() {
  const LineRec* line = CurrentWindow->CurLine;
  while (line->Next != nullptr) line = line->Next;
  while (line->Prev != nullptr && LastNonBlank(line) == 0) line = line->Prev;
  return std::string(reinterpret_cast<const char*>(line->Text + 1),
                     static_cast<size_t>(LastNonBlank(line)));
}

HeadlessConfig Config() {
  HeadlessConfig config;
  config.StartDir = TheTexts().Dir();
  config.ProgramDir = YORLA_BUILD_DIR;
  return config;
}

void BM_FindLastLine(benchmark::State& state) {
  Headless pc(Config());
  Load(pc, static_cast<int>(state.range(0)));
  Search.SearchText = "zebra";
  Search.SearchOptions = state.range(1) != 0 ? "U" : "";
  WindowRec* w = CurrentWindow;
  LineRec* first = w->CurLine;
  for (auto _ : state) {
    w->TopLine = w->CurLine = first;  // back to the top without walking the text
    w->CursorCol = 1;
    w->CursorRow = 1;
    RunFind();
    if (Search.SearchFailed) state.SkipWithError("not found");
  }
  state.SetLabel(state.range(1) != 0 ? "U" : "case");
}
BENCHMARK(BM_FindLastLine)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RegexFind(benchmark::State& state) {
  Headless pc(Config());
  Load(pc, static_cast<int>(state.range(0)));
  const char* const patterns[] = {"zebra", "[0-9]{4}-[0-9]{2}", "zebra"};
  const char* const labels[] = {"R zebra", "R [0-9]{4}-[0-9]{2}", "plain zebra"};
  const auto kind = static_cast<size_t>(state.range(1));
  Search.SearchText = patterns[kind];
  Search.SearchOptions = kind < 2 ? "R" : "";
  WindowRec* w = CurrentWindow;
  LineRec* first = w->CurLine;
  for (auto _ : state) {
    w->TopLine = w->CurLine = first;
    w->CursorCol = 1;
    w->CursorRow = 1;
    RunFind();
    if (Search.SearchFailed || w->CurLine->Next == nullptr) state.SkipWithError("not found");
  }
  state.SetLabel(labels[kind]);
}
BENCHMARK(BM_RegexFind)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({100, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One replace through the text of mb megabytes, timed alone; its last line must then hold
// `want`, and one ^_ (untimed) must take the whole replace back.
struct ReplaceRun {
  const char* Find;
  const char* With;
  const char* Options;
  const char* Want;
};

void TimedReplace(benchmark::State& state, const ReplaceRun& run) {
  const int mb = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      Headless pc(Config());
      Load(pc, mb);
      Search.SearchText = run.Find;
      Search.ReplaceText = run.With;
      Search.SearchOptions = run.Options;
      const std::string before = LastLineText();
      state.ResumeTiming();
      RunReplace();
      state.PauseTiming();
      if (Search.SearchFailed || LastLineText().find(run.Want) == std::string::npos) {
        state.SkipWithError("not every match was replaced");
      }
      UndoCommand();
      if (LastLineText() != before) state.SkipWithError("^_ did not take the replace back");
    }
    state.ResumeTiming();
  }
}

void BM_RegexReplace(benchmark::State& state) {
  TimedReplace(state, {"w(inter)", "W\\1", "GNR", "Winter zebra"});
}
BENCHMARK(BM_RegexReplace)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReplaceAllGN(benchmark::State& state) {
  TimedReplace(state, {"winter", "summer", "GN", "summer zebra"});
}
BENCHMARK(BM_ReplaceAllGN)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
