// Any bytes as a printer stream, for either print head and paper: the interpreter must end,
// every mark and bitmap must lie on its sheet with a size, every sheet must have the paper's
// size and stay within a sheet's bounds, each kind of warning must come once, and the sheets
// must draw into a PDF.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "escp/cairo_pages.h"
#include "escp/interpreter.h"
#include "platform/rom_glyphs.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_escp: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  escp::Options opt;
  opt.Pins = (data[0] & 1) ? 24 : 9;
  opt.PaperSize = (data[0] & 2) ? escp::Paper::Letter : escp::Paper::A4;
  opt.Font8x16 = RomFont8x16;
  escp::Document doc = escp::Interpret(data + 1, size - 1, opt);
  size_t marks = 0, image = 0;
  for (const escp::Page& p : doc.Pages) {
    Check(p.Width == escp::PaperWidth(opt.PaperSize), "sheet width");
    Check(p.Height == escp::PaperHeight(opt.PaperSize), "sheet height");
    for (const escp::Mark& m : p.Marks) {
      Check(m.X >= 0 && m.X < p.Width && m.Y >= 0 && m.Y < p.Height, "mark off its sheet");
      Check(m.W > 0 && m.H > 0, "mark without a size");
    }
    for (const escp::Bitmap& b : p.Images) {
      Check(b.Step > 0 && b.Pitch > 0 && b.X >= 0 && b.Y >= 0 && b.Y < p.Height,
            "bitmap off its sheet");
      Check(b.Bits.size() == b.RowBytes() * b.Rows, "bitmap of the wrong size");
      Check(b.X + (b.Columns - 1) * b.Step < p.Width, "bitmap wider than its sheet");
      image += b.Bits.size();
    }
    Check(p.Marks.size() <= escp::kMaxSheetMarks && image <= escp::kMaxSheetImageBytes,
          "a sheet over its bounds");
    image = 0;
    marks += p.Marks.size();
  }
  std::set<std::string> kinds(doc.Warnings.begin(), doc.Warnings.end());
  Check(kinds.size() == doc.Warnings.size(), "a warning given twice");
  if (marks < 20000 && doc.Pages.size() < 50) {
    std::vector<uint8_t> pdf;
    std::string error;
    Check(escp::WritePdf(doc, opt.PaperSize, pdf, error), "PDF not drawn");
    Check(pdf.size() > 5 && pdf[0] == '%', "PDF without its header");
  }
  return 0;
}
