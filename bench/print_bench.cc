// Background printing: how many bytes of a file a second reach the printer file, for plain
// text and for Russian text printed as 24-pin bit images, by print steps alone and by whole
// turns of the main loop (a keyboard poll, which runs the step, and an idle pass).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/main_loop.h"
#include "keys/keyboard.h"
#include "platform/headless/headless.h"
#include "print/printer_fonts.h"
#include "print/printing.h"

namespace {

constexpr int kLines = 20'000;  // about 1 MB of text; a tenth of it for the bit images

std::string MakeDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ypXXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

struct PrintRig {
  std::string Dir = MakeDir();
  Headless Pc{{.StartDir = Dir, .PrinterPath = Dir + "/out.prn"}};
  int64_t Size = 0;

  explicit PrintRig(bool russian) {
    std::string line = russian ? std::string(40, '\xe0') + " " + std::string(9, '\x80')
                               : "Line of the file printed in the background, 50 b";
    std::ofstream out(Dir + "/job.txt", std::ios::binary);
    for (int i = 0; i < (russian ? kLines / 10 : kLines); ++i) out << line << "\r\n";
    out << "\x1a\x1a";
    out.close();
    Size = static_cast<int64_t>(std::filesystem::file_size(Dir + "/job.txt"));
    Pc.Install();
    InitGlobals();
    Printer.DownloadFonts = !russian;
    Printer.Pins24 = true;
    if (russian) LoadPrinterFont();
  }
  ~PrintRig() { std::filesystem::remove_all(Dir); }

  void Start() {
    DosHandle h = kNoHandle;
    if (DosOpen("JOB.TXT", kOpenRead, h) != 0) std::abort();
    StartPrintJob(h, Size);
  }
};

void Run(benchmark::State& state, bool russian, bool mainLoop) {
  PrintRig rig(russian);
  for (auto _ : state) {
    rig.Start();
    while (PrintJob.Printing) {
      if (mainLoop) {
        if (!PollKeyboard()) IdlePass();
      } else {
        PrintStep();
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * rig.Size);
}

void BM_PrintStepsText(benchmark::State& s) { Run(s, false, false); }
void BM_PrintStepsRussian24(benchmark::State& s) { Run(s, true, false); }
void BM_MainLoopText(benchmark::State& s) { Run(s, false, true); }
BENCHMARK(BM_PrintStepsText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintStepsRussian24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainLoopText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
