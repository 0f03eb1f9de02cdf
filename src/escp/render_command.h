// The yorla-render command: its command line and the work it does, apart from main() so that the
// tests can run it.
#pragma once

#include <string>
#include <vector>

#include "escp/page.h"

namespace escp {

struct RenderRequest {
  int Pins = 0;  // 9 or 24; 0 = guessed from the stream (GuessPins)
  Paper PaperSize = Paper::A4;
  std::string PngDir;  // "" = no PNG pages
  std::string In;      // the captured printer stream
  std::string Out;     // the PDF
  bool Help = false;
  std::string Error;   // what is wrong with the command line
};

RenderRequest ParseRenderArgs(const std::vector<std::string>& args);  // after the program name
std::vector<std::string> RenderUsage();

// Renders the request with the built-in font `font8x16`; warnings and errors go to `messages`,
// one a line. The exit code: 0 done, 1 a file could not be read or written, 2 a bad command line.
int RunRender(const RenderRequest& request, const uint8_t* font8x16,
              std::vector<std::string>& messages);

}  // namespace escp
