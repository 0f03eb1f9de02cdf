// How long a paste takes to go into the text: pastes of many short lines and of one long line,
// inserted by InsertPaste on a headless machine (the decoding of the terminal's bytes aside).
#include <benchmark/benchmark.h>

#include <string>

#include "edit/paste.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "platform/pc_state.h"
#include "text/window.h"

namespace {

constexpr int64_t kBigHeap = int64_t{1} << 30;

std::string Lines(int64_t n) {
  std::string text;
  for (int64_t i = 0; i < n; ++i) {
    if (i > 0) text += '\r';
    text += "    an indented line of a pasted program, number " + std::to_string(i);
  }
  return text;
}

void PasteLines(benchmark::State& state) {
  const std::string text = Lines(state.range(0));
  Headless pc({.HeapCapacity = kBigHeap});
  pc.Install();
  for (auto _ : state) {
    state.PauseTiming();
    PcHeapReleaseAll();  // the text of the round before
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    state.ResumeTiming();
    InsertPaste(text);
    benchmark::DoNotOptimize(CurrentWindow->CurLine);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(PasteLines)->Arg(200)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void PasteOneLongLine(benchmark::State& state) {
  const std::string text(static_cast<size_t>(state.range(0)), 'x');
  Headless pc({.HeapCapacity = kBigHeap});
  pc.Install();
  for (auto _ : state) {
    state.PauseTiming();
    PcHeapReleaseAll();  // the text of the round before
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    state.ResumeTiming();
    InsertPaste(text);
    benchmark::DoNotOptimize(CurrentWindow->CursorCol);
  }
}
BENCHMARK(PasteOneLongLine)->Arg(32750)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
