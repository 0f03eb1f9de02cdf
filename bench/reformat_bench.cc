// How long ^B takes on a paragraph of 10,000 lines (lines of 20 to 120 characters, so that
// words move both up and down; and the same paragraph once more, already reformatted), and on a
// paragraph that starts as one line of 30,000 characters. Margins 1 and 75; the command is called
// directly on a headless machine, so the figures are its own cost, without the idle pass.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "edit/reformat.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

constexpr int64_t kBigHeap = int64_t{1} << 30;
constexpr int kParagraphLines = 10000;
constexpr int kLongLine = 30000;

void StartEditor(Headless& pc) {
  pc.Install();
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
  CurrentWindow->LeftMargin = 1;
  CurrentWindow->RightMargin = 75;
}

// Words of 1 to 11 letters, English and Russian, with single blanks.
std::string WordsOfLength(std::mt19937& random, int length) {
  std::string s;
  while (static_cast<int>(s.size()) < length) {
    if (!s.empty()) s += ' ';
    const int n = std::uniform_int_distribution<int>(1, 11)(random);
    const bool russian = random() % 2 == 0;
    for (int i = 0; i < n; ++i) {
      s += static_cast<char>(russian ? 224 + random() % 18 : 'a' + random() % 26);
    }
  }
  return s;
}

// Replaces the window's text by the lines, followed by one blank line; the cursor on line 1.
void SetText(const std::vector<std::string>& lines) {
  WindowRec* w = CurrentWindow;
  LineRec* p = w->CurLine;
  while (p->Prev != nullptr) p = p->Prev;
  while (p != nullptr) {
    LineRec* next = p->Next;
    FreeLine(p);
    p = next;
  }
  LineRec* first = nullptr;
  LineRec* last = nullptr;
  for (size_t k = 0; k <= lines.size(); ++k) {
    const std::string s = k < lines.size() ? lines[k] : "";
    LineRec* line = NewLine(static_cast<int32_t>(s.size()));
    for (size_t i = 0; i < s.size(); ++i) line->Text[i + 1] = static_cast<uint8_t>(s[i]);
    line->Prev = last;
    line->Next = nullptr;
    if (last != nullptr) last->Next = line;
    if (first == nullptr) first = line;
    last = line;
  }
  w->TopLine = first;
  w->CurLine = first;
  w->CursorRow = 1;
  w->CursorCol = 1;
}

std::vector<std::string> MixedParagraph() {
  std::mt19937 random(15);
  std::vector<std::string> lines;
  for (int i = 0; i < kParagraphLines; ++i) {
    lines.push_back(WordsOfLength(random, std::uniform_int_distribution<int>(20, 120)(random)));
  }
  return lines;
}

// The lines of the current text up to the first blank one.
std::vector<std::string> ParagraphNow() {
  std::vector<std::string> lines;
  for (const LineRec* p = CurrentWindow->TopLine; p != nullptr && !IsBlankLine(p); p = p->Next) {
    lines.emplace_back(reinterpret_cast<const char*>(p->Text) + 1,
                       static_cast<size_t>(LastNonBlank(p)));
  }
  return lines;
}

void RunReformat(benchmark::State& state, const std::vector<std::string>& lines) {
  for (auto _ : state) {
    state.PauseTiming();
    SetText(lines);
    state.ResumeTiming();
    ReformatParagraph();
  }
  if (Messages.LastMessage != 0) state.SkipWithError("the reformat stopped with a message");
}

void BM_Reformat10000Lines(benchmark::State& state) {
  Headless pc({.HeapCapacity = kBigHeap});
  StartEditor(pc);
  RunReformat(state, MixedParagraph());
}
BENCHMARK(BM_Reformat10000Lines)->Unit(benchmark::kMillisecond);

void BM_Reformat10000LinesAgain(benchmark::State& state) {  // nothing to move any more
  Headless pc({.HeapCapacity = kBigHeap});
  StartEditor(pc);
  SetText(MixedParagraph());
  ReformatParagraph();
  WindowRec* w = CurrentWindow;
  while (w->TopLine->Prev != nullptr) w->TopLine = w->TopLine->Prev;
  const std::vector<std::string> reformatted = ParagraphNow();
  RunReformat(state, reformatted);
  state.counters["lines"] = static_cast<double>(reformatted.size());
}
BENCHMARK(BM_Reformat10000LinesAgain)->Unit(benchmark::kMillisecond);

void BM_ReformatOneLineOf30000(benchmark::State& state) {
  Headless pc({.HeapCapacity = kBigHeap});
  StartEditor(pc);
  std::mt19937 random(30);
  RunReformat(state, {WordsOfLength(random, kLongLine)});
}
BENCHMARK(BM_ReformatOneLineOf30000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
