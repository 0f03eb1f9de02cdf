// How long the long-distance cursor commands take in a text of a million lines, and typing at
// the end of a very long line. The commands are called directly on a headless machine, so the
// figures are the commands' own cost, without the idle pass that follows them. The text's ends
// and the line number are kept, as the idle pass leaves them after opening a file;
// BM_TextBottomUnknown is ^Q C right after a command whose effect on them is not known.
#include <benchmark/benchmark.h>

#include <string>

#include "edit/cursor.h"
#include "edit/enter_char.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "text/line.h"
#include "text/line_numbers.h"
#include "text/window.h"

namespace {

constexpr int32_t kMillion = 1000000;
constexpr int32_t kLongLine = 30000;
constexpr int64_t kBigHeap = int64_t{1} << 30;

struct Text {
  LineRec* First = nullptr;
  LineRec* Last = nullptr;
};

// The editor on a headless machine, its editing window showing a text of n lines ("line 1" ...).
Text MakeEditor(Headless& pc, int32_t n) {
  pc.Install();
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
  Text text;
  text.First = CurrentWindow->CurLine;
  text.Last = text.First;
  for (int32_t i = 2; i <= n; ++i) {
    const std::string s = "line " + std::to_string(i);
    LineRec* line = NewLine(static_cast<int32_t>(s.size()));
    for (size_t k = 0; k < s.size(); ++k) line->Text[k + 1] = static_cast<uint8_t>(s[k]);
    line->Prev = text.Last;
    line->Next = nullptr;
    text.Last->Next = line;
    text.Last = line;
  }
  CountWindowLines(CurrentWindow, false);  // what the idle pass after opening does
  return text;
}

void CursorToTop(const Text& text) {
  WindowRec* w = CurrentWindow;
  w->TopLine = text.First;
  w->CurLine = text.First;
  w->CursorRow = 1;
  w->CursorCol = 1;
  w->LineNo = 1;
}

void CursorToBottom(const Text& text) {
  WindowRec* w = CurrentWindow;
  w->CurLine = text.Last;
  w->LineNo = w->LineCount;
  CursorLineToBottom();
}

void BM_TextBottom(benchmark::State& state) {  // ^Q C from the first line
  Headless pc({.HeapCapacity = kBigHeap});
  const Text text = MakeEditor(pc, kMillion);
  for (auto _ : state) {
    state.PauseTiming();
    CursorToTop(text);
    state.ResumeTiming();
    TextBottom();
  }
  if (CurrentWindow->CurLine != text.Last) state.SkipWithError("not at the end");
}
BENCHMARK(BM_TextBottom)->Unit(benchmark::kMicrosecond);

void BM_TextBottomUnknown(benchmark::State& state) {  // the same, the ends to be walked to
  Headless pc({.HeapCapacity = kBigHeap});
  const Text text = MakeEditor(pc, kMillion);
  for (auto _ : state) {
    state.PauseTiming();
    CursorToTop(text);
    ForgetLineNumbers();
    state.ResumeTiming();
    TextBottom();
  }
  if (CurrentWindow->CurLine != text.Last) state.SkipWithError("not at the end");
}
BENCHMARK(BM_TextBottomUnknown)->Unit(benchmark::kMillisecond);

void BM_TextTop(benchmark::State& state) {  // ^Q R from the last line
  Headless pc({.HeapCapacity = kBigHeap});
  const Text text = MakeEditor(pc, kMillion);
  for (auto _ : state) {
    state.PauseTiming();
    CursorToBottom(text);
    state.ResumeTiming();
    TextTop();
  }
  if (CurrentWindow->CurLine != text.First) state.SkipWithError("not at the start");
}
BENCHMARK(BM_TextTop)->Unit(benchmark::kMicrosecond);

void BM_PageDown(benchmark::State& state) {  // ^C, page after page through the text
  Headless pc({.HeapCapacity = kBigHeap});
  const Text text = MakeEditor(pc, kMillion);
  CursorToTop(text);
  for (auto _ : state) {
    if (CurrentWindow->TopLine->Next == nullptr) CursorToTop(text);
    PageDown();
  }
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);

void BM_TypeAtEndOfLongLine(benchmark::State& state) {  // a letter behind 30,000 characters
  Headless pc({.HeapCapacity = kBigHeap});
  MakeEditor(pc, 1);
  WindowRec* w = CurrentWindow;
  w->WordWrap = false;
  w->Overwrite = false;
  GrowLine(w->CurLine, kLongLine);
  for (int32_t i = 1; i <= kLongLine; ++i) w->CurLine->Text[i] = 'a';
  w->CursorCol = kLongLine + 1;
  for (auto _ : state) {
    if (w->CursorCol > kLongLine + 1000) {  // start again behind the 30,000 characters
      state.PauseTiming();
      for (int32_t i = kLongLine + 1; i <= w->CurLine->Size; ++i) w->CurLine->Text[i] = ' ';
      w->CursorCol = kLongLine + 1;
      state.ResumeTiming();
    }
    EnterChar('x');
  }
}
BENCHMARK(BM_TypeAtEndOfLongLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
