// The idle pass on a text of a million lines with the cursor on the last line: the full count
// after a command whose effect on the line numbers is not known (a walk over the whole text,
// polling the keyboard on every line), and a whole pass that finds nothing changed on the
// screen with the numbers kept.
#include <benchmark/benchmark.h>

#include <cstring>

#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "screen/window_draw.h"
#include "text/line.h"
#include "text/line_numbers.h"
#include "text/window.h"

namespace {

constexpr int kLines = 1'000'000;

struct BigText {
  Headless pc;
  BigText() {
    pc.Install();
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    WindowRec* w = CurrentWindow;
    LineRec* last = w->CurLine;
    for (int i = 1; i < kLines; ++i) {
      LineRec* l = NewLine(60);
      std::memcpy(l->Text + 1, "The quick brown fox jumps over the lazy dog, again and again.", 60);
      l->Prev = last;
      l->Next = nullptr;
      last->Next = l;
      last = l;
    }
    w->CurLine = last;
    w->TopLine = last;
    w->CursorRow = 1;
  }
};

void BM_RecountLineNumbers(benchmark::State& state) {
  BigText t;
  for (auto _ : state) {
    ForgetLineNumbers();
    CountLineNumbers();
    benchmark::DoNotOptimize(CurrentWindow->LineNo);
  }
  state.counters["lines"] = CurrentWindow->LineNo;
}
BENCHMARK(BM_RecountLineNumbers)->Unit(benchmark::kMillisecond);

void BM_IdlePassNothingChanged(benchmark::State& state) {
  BigText t;
  IdlePass();
  for (auto _ : state) benchmark::DoNotOptimize(IdlePass());
}
BENCHMARK(BM_IdlePassNothingChanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
