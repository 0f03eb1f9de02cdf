// The ESC/P renderer on a long print job: interpreting the stream, and drawing its sheets into
// a PDF and a PNG. Ten pages of full 80-column lines with bold and underline, and one of 9-pin
// bit-image lines, as the editor prints Russian text without download.
#include <benchmark/benchmark.h>

#include <string>

#include "escp/cairo_pages.h"
#include "escp/interpreter.h"
#include "platform/rom_glyphs.h"

namespace {

std::string LongJob() {
  std::string s = "\x1b@";
  for (int page = 0; page < 10; ++page) {
    for (int line = 0; line < 60; ++line) {
      s += "\x1b" "EBold\x1b" "F \x1b-\x01under\x1b-";
      s += '\0';
      for (int i = 0; i < 68; ++i) s += static_cast<char>('a' + (i + line) % 26);
      s += "\r\n";
    }
    s += "\x0c";
  }
  for (int line = 0; line < 60; ++line) {
    int columns = 70 * 11;
    s += "\x1bL";
    s += static_cast<char>(columns & 0xFF);
    s += static_cast<char>(columns >> 8);
    for (int i = 0; i < columns; ++i) s += static_cast<char>(i % 11 == 0 ? 0 : 0x7E ^ (i & 0x11));
    s += "\r\n";
  }
  return s + "\x0c";
}

escp::Options Opt() {
  escp::Options o;
  o.Font8x16 = RomFont8x16;
  return o;
}

void BM_Interpret(benchmark::State& state) {
  std::string job = LongJob();
  for (auto _ : state) {
    escp::Document doc = escp::Interpret(job, Opt());
    benchmark::DoNotOptimize(doc.Pages.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * job.size());
}
BENCHMARK(BM_Interpret)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state) {
  escp::Document doc = escp::Interpret(LongJob(), Opt());
  for (auto _ : state) {
    std::vector<uint8_t> pdf;
    std::string error;
    escp::WritePdf(doc, escp::Paper::A4, pdf, error);
    benchmark::DoNotOptimize(pdf.size());
    state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
  }
}
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

void BM_Png(benchmark::State& state) {
  escp::Document doc = escp::Interpret(LongJob(), Opt());
  std::string path = "/tmp/yorla-escp-bench.png";
  for (auto _ : state) {
    std::string error;
    escp::WritePng(doc.Pages[0], doc.Font8x16, escp::kPngDpi, path, error);
  }
}
BENCHMARK(BM_Png)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
