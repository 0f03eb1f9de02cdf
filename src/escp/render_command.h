// The yorla-render command: its command line and the work it does, apart from main() so that the
// tests can run it.
#pragma once

#include <string>
#include <vector>

#include "escp/page.h"

namespace escp {

constexpr int kPrintAnswerSeconds = 30;  // how long printing waits for each exchange with CUPS
// The exit code of a job that has more sheets than --max-sheets: nothing was printed or written.
constexpr int kExitTooManySheets = 3;

struct RenderRequest {
  int Pins = 0;  // 9 or 24; 0 = guessed from the stream (GuessPins)
  Paper PaperSize = Paper::A4;
  bool PaperGiven = false;  // --paper was given (else printing takes the queue's own paper)
  std::string PngDir;  // "" = no PNG pages
  std::string In;      // the captured printer stream ("-" = standard input)
  std::string Out;     // the PDF (not when printing)
  bool Print = false;  // print the pages on a CUPS queue rather than write a PDF file
  std::string Queue;   // the queue printed on ("" = the default queue)
  std::string PrintTo; // print the pages into this PDF file, replaced whole ("" = not so)
  bool Preview = false;  // show the pages on the terminal, one at a time
  std::string Title;   // the document's title ("" = the input file's name)
  std::string KeepDir; // where a job the queue refuses is kept as a PDF ("" = not kept)
  std::string KeepLike;  // the file whose access the kept PDF gets ("" = a new file's)
  int TimeoutSeconds = kPrintAnswerSeconds;  // for each exchange with the CUPS server
  int MaxSheets = 0;   // a job of more sheets is neither printed nor written; 0 = no limit
  bool Help = false;
  std::string Error;   // what is wrong with the command line
};

RenderRequest ParseRenderArgs(const std::vector<std::string>& args);  // after the program name
std::vector<std::string> RenderUsage();

// The request's printer stream, read from its file or standard input; false with `error`.
bool ReadRenderInput(const RenderRequest& request, std::string& bytes, std::string& error);
// The options the request's stream is interpreted with (the pins guessed when not given).
Options RenderOptions(const RenderRequest& request, const std::string& bytes,
                      const uint8_t* font8x16);
// The title a PDF of the request carries.
std::string RenderTitle(const RenderRequest& request);

// Renders the request with the built-in font `font8x16`; warnings and errors go to `messages`,
// one a line. The exit code: 0 done, 1 a file could not be read or written, 2 a bad command line.
int RunRender(const RenderRequest& request, const uint8_t* font8x16,
              std::vector<std::string>& messages);

}  // namespace escp
