// How long the block commands take on a block of 100,000 lines in a text of a million, and how
// long the idle pass takes to mark a block of a million lines for the screen. The commands are
// called directly on a headless machine, without the idle pass that follows them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "block/block.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "screen/window_draw.h"
#include "text/line.h"
#include "text/window.h"

namespace {

constexpr int32_t kMillion = 1000000;
constexpr int32_t kBlockLines = 100000;
constexpr int64_t kBigHeap = int64_t{4} << 30;

// The editor on a headless machine, its editing window showing a text of n lines ("line 1" ...);
// the lines by number, 1-based.
std::vector<LineRec*> MakeEditor(Headless& pc, int32_t n) {
  pc.Install();
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
  std::vector<LineRec*> lines{nullptr, CurrentWindow->CurLine};
  for (int32_t i = 2; i <= n; ++i) {
    const std::string s = "line " + std::to_string(i);
    LineRec* line = NewLine(static_cast<int32_t>(s.size()));
    for (size_t k = 0; k < s.size(); ++k) line->Text[k + 1] = static_cast<uint8_t>(s[k]);
    line->Prev = lines.back();
    line->Next = nullptr;
    lines.back()->Next = line;
    lines.push_back(line);
  }
  return lines;
}

void CursorOn(LineRec* line) {
  WindowRec* w = CurrentWindow;
  w->TopLine = line;
  w->CurLine = line;
  w->CursorRow = 1;
  w->CursorCol = 1;
}

void Mark(LineRec* begin, LineRec* end) {
  Block.BlockBegin = begin;
  Block.BlockEnd = end;
  Block.BlockHidden = false;
}

// Takes n lines after line out of the text without the commands (between the timed runs).
void DropAfter(LineRec* line, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    LineRec* gone = line->Next;
    line->Next = gone->Next;
    if (gone->Next != nullptr) gone->Next->Prev = line;
    FreeLine(gone);
  }
}

void BM_CopyBlock(benchmark::State& state) {  // ^K C of lines 400,001-500,000 below line 900,000
  Headless pc({.HeapCapacity = kBigHeap});
  const std::vector<LineRec*> lines = MakeEditor(pc, kMillion);
  Mark(lines[400001], lines[500000]);
  for (auto _ : state) {
    CursorOn(lines[900000]);
    CopyBlock();
    state.PauseTiming();
    DropAfter(lines[900000], kBlockLines);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyBlock)->Unit(benchmark::kMillisecond);

void BM_MoveBlock(benchmark::State& state) {  // ^K V of 100,000 lines, down and back up again
  Headless pc({.HeapCapacity = kBigHeap});
  const std::vector<LineRec*> lines = MakeEditor(pc, kMillion);
  Mark(lines[400001], lines[500000]);
  bool down = true;
  for (auto _ : state) {
    CursorOn(down ? lines[900000] : lines[400000]);
    MoveBlock();
    down = !down;
  }
  if (Block.BlockBegin->Prev != CurrentWindow->CurLine)
    state.SkipWithError("the block did not move");
}
BENCHMARK(BM_MoveBlock)->Unit(benchmark::kMillisecond);

void BM_DeleteBlock(benchmark::State& state) {  // ^K Y of 100,000 lines
  Headless pc({.HeapCapacity = kBigHeap});
  const std::vector<LineRec*> lines = MakeEditor(pc, kMillion);
  for (auto _ : state) {
    state.PauseTiming();
    Mark(lines[400001], lines[500000]);
    CursorOn(lines[900000]);
    CopyBlock();  // the lines to delete: a fresh copy below line 900,000
    Mark(lines[900000]->Next, lines[900001]->Prev);
    state.ResumeTiming();
    DeleteBlock();
  }
  if (lines[900000]->Next != lines[900001]) state.SkipWithError("the block is still there");
}
BENCHMARK(BM_DeleteBlock)->Unit(benchmark::kMillisecond);

void BM_MarkBlockEnd(benchmark::State& state) {  // ^K K on the last line, begin on line 1
  Headless pc({.HeapCapacity = kBigHeap});
  const std::vector<LineRec*> lines = MakeEditor(pc, kMillion);
  Mark(lines[1], nullptr);
  for (auto _ : state) {
    CursorOn(lines[kMillion]);
    MarkBlockEnd();
  }
  if (Block.BlockHidden) state.SkipWithError("the block is not shown");
}
BENCHMARK(BM_MarkBlockEnd)->Unit(benchmark::kMillisecond);

void BM_MarkBlockLines(benchmark::State& state) {  // the idle pass marks 1,000,000 lines
  Headless pc({.HeapCapacity = kBigHeap});
  const std::vector<LineRec*> lines = MakeEditor(pc, kMillion);
  Mark(lines[1], lines[kMillion]);
  for (auto _ : state) {
    state.PauseTiming();
    ClearBlockFlags();
    state.ResumeTiming();
    MarkBlockLines();
  }
  if ((lines[kMillion]->Flags & kInBlock) == 0) state.SkipWithError("not marked");
}
BENCHMARK(BM_MarkBlockLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
