// yorla-render: prints a captured printer stream to PDF (and PNG) pages, or through CUPS.
#include <cstdio>
#include <string>
#include <vector>

#include "escp/render_command.h"
#include "escp/tool/cups_job.h"
#include "escp/tool/pdf_job.h"
#include "escp/tool/preview.h"
#include "platform/render_program.h"
#include "platform/rom_glyphs.h"

// Turns the arguments into one request, passes it to one of four runners, then prints the messages
// that runner gathered to stderr and returns its code; the build fails if the two sheet-limit
// codes drift apart.
static_assert(escp::kExitTooManySheets == kRenderTooManySheets, "the editor reads this code");

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  escp::RenderRequest request = escp::ParseRenderArgs(args);
  if (request.Help) {
    for (const std::string& line : escp::RenderUsage()) std::printf("%s\n", line.c_str());
    return 0;
  }
  // Tested after Help, so a request with both set prints the usage and exits 0.
  if (!request.Error.empty()) {
    std::fprintf(stderr, "yorla-render: %s\n", request.Error.c_str());
    std::fprintf(stderr, "%s\n", escp::RenderUsage()[0].c_str());
    return 2;
  }
  std::vector<std::string> messages;
  // The first match wins: Print beats PrintTo, PrintTo beats Preview, and RunRender takes the
  // rest.
  int code = request.Print              ? RunPrint(request, RomFont8x16, messages)
             : !request.PrintTo.empty() ? RunPrintTo(request, RomFont8x16, messages)
             : request.Preview          ? RunPreview(request, RomFont8x16, messages)
                                        : escp::RunRender(request, RomFont8x16, messages);
  for (const std::string& m : messages) std::fprintf(stderr, "yorla-render: %s\n", m.c_str());
  return code;
}
