// What the undo history costs: a character typed into a text of a million lines of 90
// characters (about 100 MB) and into one of a thousand, one run of typing and a step for every
// character, and undo and
// redo of a 100,000-line block deletion in a text of a million lines. The commands are called
// directly on a headless machine, without the idle pass that follows them.
//
// The typing figures also build without the history (from a tree before it), for the figures
// beside each other: there the run and the one-step-a-key cases are the same typing.
#include <benchmark/benchmark.h>

#include <string>

#include "edit/enter_char.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "text/line.h"
#include "text/window.h"
#if __has_include("undo/undo.h")
#include "block/block.h"
#include "block/block_lines.h"
#include "undo/undo.h"
#define YORLA_UNDO 1
#endif

namespace {

constexpr int32_t kMillion = 1000000;
constexpr int32_t kLineChars = 90;
constexpr int32_t kBlockLines = 100000;
constexpr int32_t kLinesTypedOn = 1000;
constexpr int64_t kTypedChars = 64 * kLinesTypedOn;
constexpr int64_t kBigHeap = int64_t{2} << 30;

struct Text {
  LineRec* First = nullptr;
  LineRec* Middle = nullptr;
  LineRec* Last = nullptr;
};

// The editor on a headless machine, its editing window showing n lines of kLineChars letters.
Text MakeEditor(Headless& pc, int32_t n) {
  pc.Install();
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
  Text text;
  text.First = CurrentWindow->CurLine;
  text.Last = text.First;
  for (int32_t i = 2; i <= n; ++i) {
    LineRec* line = NewLine(kLineChars);
    for (int32_t k = 1; k <= kLineChars; ++k) line->Text[k] = static_cast<uint8_t>('a' + k % 26);
    line->Prev = text.Last;
    line->Next = nullptr;
    text.Last->Next = line;
    text.Last = line;
    if (i == n / 2) text.Middle = line;
  }
  WindowRec* w = CurrentWindow;
  w->WordWrap = false;
  w->Overwrite = false;
  w->TopLine = text.Middle;
  w->CurLine = text.Middle;
  w->CursorRow = 1;
  w->CursorCol = 1;
  return text;
}

// Characters typed into a text of state.range(0) lines, at the start of a line; every 64 the
// cursor moves on to the next line, 1,000 lines in all (from the middle of the big text, from the
// top of the small one). With stepEachKey every character ends the typed
// run first, as a pause of a second or a cursor move would: each one is a step of its own.
void TypeIntoBigText(benchmark::State& state, bool stepEachKey) {
  Headless pc({.HeapCapacity = kBigHeap});
  const Text text = MakeEditor(pc, static_cast<int32_t>(state.range(0)));
  WindowRec* w = CurrentWindow;
  if (state.range(0) <= kLinesTypedOn) {
    w->TopLine = text.First;
    w->CurLine = text.First;
  }
  int32_t typed = 0;
  for (auto _ : state) {
    if (++typed % 64 == 0) {
      state.PauseTiming();
      w->CurLine = w->CurLine->Next != nullptr ? w->CurLine->Next : text.First;
      w->TopLine = w->CurLine;
      w->CursorCol = 1;
#ifdef YORLA_UNDO
      UndoEndRun();
#endif
      state.ResumeTiming();
    }
#ifdef YORLA_UNDO
    if (stepEachKey) UndoEndRun();
#else
    (void)stepEachKey;
#endif
    EnterChar('x');
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TypeIntoBigTextOneRun(benchmark::State& state) { TypeIntoBigText(state, false); }
BENCHMARK(BM_TypeIntoBigTextOneRun)
    ->Arg(kMillion)->Arg(kLinesTypedOn)->Iterations(kTypedChars)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_TypeIntoBigTextStepEachKey(benchmark::State& state) { TypeIntoBigText(state, true); }
BENCHMARK(BM_TypeIntoBigTextStepEachKey)
    ->Arg(kMillion)->Arg(kLinesTypedOn)->Iterations(kTypedChars)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

#ifdef YORLA_UNDO
// A word typed into the middle of the big text, undone and redone: the cost is that of the line.
void BM_UndoRedoTypedWordInBigText(benchmark::State& state) {
  Headless pc({.HeapCapacity = kBigHeap});
  MakeEditor(pc, kMillion);
  UndoClear();
  for (char ch : std::string("word ")) EnterChar(static_cast<uint8_t>(ch));
  for (auto _ : state) {
    UndoCommand();
    RedoCommand();
  }
}
BENCHMARK(BM_UndoRedoTypedWordInBigText)->Unit(benchmark::kMicrosecond);

// A block of 100,000 lines out of the middle of a million, deleted once; then undone and redone.
struct DeletedBlock {
  Headless pc{{.HeapCapacity = kBigHeap}};
  Text text;
  DeletedBlock() {
    text = MakeEditor(pc, kMillion);
    Block.BlockBegin = text.Middle;
    LineRec* end = text.Middle;
    for (int32_t i = 1; i < kBlockLines; ++i) end = end->Next;
    Block.BlockEnd = end;
    Block.BlockHidden = false;
    CurrentWindow->CurLine = text.Middle->Prev;
    CurrentWindow->TopLine = text.Middle->Prev;
    UndoClear();
    DeleteBlock();
  }
};

void BM_UndoBlockDeletion(benchmark::State& state) {
  DeletedBlock setup;
  for (auto _ : state) {
    UndoCommand();
    state.PauseTiming();
    RedoCommand();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoBlockDeletion)->Unit(benchmark::kMillisecond);

void BM_RedoBlockDeletion(benchmark::State& state) {
  DeletedBlock setup;
  for (auto _ : state) {
    state.PauseTiming();
    UndoCommand();
    state.ResumeTiming();
    RedoCommand();
  }
}
BENCHMARK(BM_RedoBlockDeletion)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
