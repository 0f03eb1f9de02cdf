// Bytes the terminal host writes for the common steps of editing, with the real program on the
// headless machine and the terminal writer on its screen: one typed character, one cursor move
// down, and a one-line scroll of the editing window (Ctrl-X on its bottom row). The counter
// "bytes" is the figure; the time is that of computing the update.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/charset.h"
#include "platform/headless/headless.h"
#include "platform/terminal/screen_writer.h"
#include "support/start_settings.h"

namespace {

TerminalFrame FrameOf(const Headless& pc) {
  TerminalFrame f;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      int i = ((row - 1) * kScreenCols + col - 1) * 2;
      f.Cells[i] = pc.Char(col, row);
      f.Cells[i + 1] = pc.Attr(col, row);
    }
  }
  f.CursorCol = pc.CursorCol();
  f.CursorRow = pc.CursorRow();
  f.CursorVisible = (pc.CursorShape() & kCursorHidden) == 0 && f.CursorCol < kScreenCols &&
                    f.CursorRow < kScreenRows;
  return f;
}

// Without its support files (a build without them, a wrong directory) the program stops at a
// message or ends: the benchmark says so and stops instead of waiting for a cursor that never
// moves.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr,
               "terminal_bytes: %s; are the support files built beside the program (make build)?\n",
               what);
  std::exit(1);
}

bool ShowsText(const Headless& pc) {
  if (pc.Ended()) return false;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (pc.RowText(row).find("Line 1 of a letter") != std::string::npos) return true;
  }
  return false;
}

// One step: the writer as it was after the frame before, and the frame after the step.
struct Step {
  ScreenWriter Before;
  TerminalFrame After;
  std::string Bytes;
};

struct Session {
  std::filesystem::path Dir;
  Step Typed, Down, Scroll;

  Session() {
    Dir = std::filesystem::temp_directory_path() /
          ("yorla-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(Dir);
    {
      std::ofstream out(Dir / "letter.txt", std::ios::binary);
      for (int i = 1; i <= 200; ++i) {
        out << "Line " << i << " of a letter that goes on, as letters do, to the end.\r\n";
      }
    }
    StartSettings settings{WithoutKeyboardChart()};  // the window of 21 rows down to row 25
    Headless pc({.Args = {"letter.txt"}, .StartDir = Dir.string()});
    pc.Start();
    pc.Enter();  // the title box
    pc.Settle();
    if (!ShowsText(pc)) Fail("the letter never showed");
    ScreenWriter w;
    w.Charset = kCharsetUnicode;
    w.TerminalCols = kScreenCols;  // measured on an 80 x 25 terminal, as the figures compared
    RenderFrame(w, FrameOf(pc));
    for (int i = 0; i < 10; ++i) pc.Ctrl('D');  // into the line
    pc.Settle();
    RenderFrame(w, FrameOf(pc));
    auto step = [&](Step& s, auto action) {
      s.Before = w;
      action();
      pc.Settle();
      s.After = FrameOf(pc);
      s.Bytes = RenderFrame(w, s.After);
    };
    step(Typed, [&] { pc.Type("x"); });
    step(Down, [&] { pc.Ctrl('X'); });
    for (int moves = 0; pc.CursorRow() < kScreenRows - 1; ++moves) {
      if (pc.Ended() || moves > kScreenRows) Fail("the cursor never reached the bottom row");
      pc.Ctrl('X');
      pc.Settle();
      RenderFrame(w, FrameOf(pc));
    }
    step(Scroll, [&] { pc.Ctrl('X'); });
    if (std::getenv("YORLA_BENCH_SHOW")) {
      for (const Step* s : {&Typed, &Down, &Scroll}) {
        for (char c : s->Bytes) std::fprintf(stderr, (c >= 32 && c < 127) ? "%c" : "<%02X>", static_cast<unsigned char>(c));
        std::fprintf(stderr, "\n");
      }
    }
    pc.Finish();
  }
  ~Session() { std::filesystem::remove_all(Dir); }
};

Session& TheSession() {
  static Session s;
  return s;
}

void Run(benchmark::State& state, const Step& s) {
  for (auto _ : state) {
    ScreenWriter w = s.Before;
    benchmark::DoNotOptimize(RenderFrame(w, s.After));
  }
  state.counters["bytes"] = static_cast<double>(s.Bytes.size());
}

void BM_TypedCharacter(benchmark::State& state) { Run(state, TheSession().Typed); }
void BM_CursorDown(benchmark::State& state) { Run(state, TheSession().Down); }
void BM_ScrollOneLine(benchmark::State& state) { Run(state, TheSession().Scroll); }
BENCHMARK(BM_TypedCharacter);
BENCHMARK(BM_CursorDown);
BENCHMARK(BM_ScrollOneLine);

}  // namespace
BENCHMARK_MAIN();
