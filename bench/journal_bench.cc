// The journal of unsaved changes: what a typed key costs with the journal kept and without it,
// in a text of 100 MB (the character entered, its undo step, and the idle pass's hand-over of
// the step's record to the journal's writer; the writer's own thread writes and syncs), as the
// median of repetitions; and the bytes the writer puts on disk while a typist types steadily
// into that text (a key every 100 ms for a minute of the virtual clock, as a fast typist),
// against the bytes typed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "edit/enter_char.h"
#include "files/file_commands.h"
#include "files/files_fixture.h"
#include "frame/main_loop.h"
#include "journal/journal.h"
#include "platform/headless/headless.h"
#include "platform/journal_store.h"
#include "text/line.h"
#include "text/line_numbers.h"
#include "text/window.h"

namespace {

constexpr int64_t kTextBytes = int64_t{100} << 20;
constexpr int32_t kLineChars = 60;
constexpr int64_t kBigHeap = int64_t{4} << 30;
const char kLine[] = "The quick brown fox jumps over the lazy dog, again and again.";

// A headless machine in a fresh directory, its editing window holding a 100 MB text of the file
// BIG.TXT there (on disk a sparse file of that size: the journal only looks at its stamp), with
// the cursor in the middle of a line in the middle of the text.
struct BigText {
  std::string Dir = MakeTempDir();
  Headless Pc{{.StartDir = Dir, .HeapCapacity = kBigHeap}};
  explicit BigText(bool journal) {
    setenv("XDG_STATE_HOME", (Dir + "/state").c_str(), 1);
    const std::string file = Dir + "/big.txt";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      (void)!ftruncate(fd, kTextBytes);
      close(fd);
    }
    Pc.Install();
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    WindowRec* w = CurrentWindow;
    LineRec* last = w->CurLine;
    LineRec* middle = last;
    const int64_t lines = kTextBytes / (kLineChars + 2);
    for (int64_t i = 1; i < lines; ++i) {
      LineRec* l = NewLine(kLineChars);
      std::memcpy(l->Text + 1, kLine, kLineChars);
      l->Prev = last;
      l->Next = nullptr;
      last->Next = l;
      last = l;
      if (i == lines / 2) middle = l;
    }
    w->CurLine = middle;
    w->TopLine = middle;
    w->CursorRow = 1;
    w->CursorCol = 20;
    w->WordWrap = false;
    w->Overwrite = true;  // typed over, the line keeps its length however many keys come
    CurrentFileName = DosPathOf(file);
    NoFile = !journal;
    TextChanged = false;
    JournalBeginText();
  }
  ~BigText() {
    JournalEndText();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

// One typed key as the main loop runs it: the command, then the idle pass's journal step.
void TypeKey(uint8_t ch) {
  BeginCommand();
  EnterChar(ch);
  EndCommand();
  JournalIdle();
}

void BM_TypedKey(benchmark::State& state) {
  BigText t(state.range(0) != 0);
  uint8_t ch = 'a';
  int64_t n = 0;
  for (auto _ : state) {
    TypeKey(ch);
    ch = ch == 'z' ? 'a' : ch + 1;
    // Every 40 keys the cursor goes back along the line.
    if (++n % 40 == 0) {
      state.PauseTiming();
      CurrentWindow->CursorCol = 20;
      state.ResumeTiming();
    }
  }
  if (std::memcmp(CurrentWindow->CurLine->Text + 20, kLine + 19, 40) == 0) {
    state.SkipWithError("the keys typed nothing");
  }
  state.SetLabel(state.range(0) != 0 ? "journal on" : "journal off");
}
BENCHMARK(BM_TypedKey)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("median", [](const std::vector<double>& v) {
      std::vector<double> s = v;
      std::sort(s.begin(), s.end());
      return s[s.size() / 2];
    })
    ->ReportAggregatesOnly(true);

// A minute of steady typing: 600 keys, the writer given the time between them (100 ms each) to
// write and sync as it would; the bytes on disk against the bytes typed.
void BM_BytesPerMinute(benchmark::State& state) {
  BigText t(true);
  for (auto _ : state) {
    const int64_t before = JournalStoreBytesWritten();
    const int64_t syncs = JournalStoreSyncCount();
    for (int i = 0; i < 600; ++i) {
      TypeKey(static_cast<uint8_t>('a' + i % 26));
      if (i % 40 == 39) CurrentWindow->CursorCol = 20;
      usleep(100 * 1000);
    }
    JournalStoreDrain();
    state.counters["bytes_per_minute"] = static_cast<double>(JournalStoreBytesWritten() - before);
    state.counters["syncs_per_minute"] = static_cast<double>(JournalStoreSyncCount() - syncs);
    state.counters["keys"] = 600;
  }
}
BENCHMARK(BM_BytesPerMinute)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
