// yorla-render: a captured printer stream to a PDF, and to one PNG per sheet.
#include "escp/render_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "escp/cairo_pages.h"
#include "escp/interpreter.h"

namespace escp {

namespace {

// "--name VALUE" or "--name=VALUE": true when args[i] is the option; i moves past its value.
bool OptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
                 std::string& value, std::string& error) {
  const std::string& a = args[i];
  // The '=' is part of the comparison, so "--keep" does not match "--keep-like=x" and the order of
  // the callers' tests does not matter. "--name=" gives an empty value without an error; callers
  // that need a text check for that.
  if (a.rfind(name + "=", 0) == 0) {
    value = a.substr(name.size() + 1);
    return true;
  }
  if (a != name) return false;
  // Returns true although there is no value: the option was recognized, and a false would send the
  // caller on to its "unknown option" message. Callers look at the error before they add their own
  // complaint about the empty value.
  if (i + 1 >= args.size()) {
    error = name + " needs a value";
    return true;
  }
  // The next argument is taken whatever it looks like: "--title --print" makes "--print" the
  // title.
  value = args[++i];
  return true;
}

}  // namespace

// Works in two steps: the loop collects options and file names until the first error, then the
// chain of checks below tests how they combine and assigns the files. In and Out are filled only
// when every check has passed, so a caller must look at Error and Help before using the rest.
RenderRequest ParseRenderArgs(const std::vector<std::string>& args) {
  RenderRequest r;
  std::vector<std::string> files;
  bool options = true;
  for (size_t i = 0; i < args.size() && r.Error.empty(); ++i) {
    const std::string& a = args[i];
    std::string value;
    // Only arguments with two dashes are options. A lone "-" therefore counts as a file name,
    // which is how standard input is named, and after "--" everything does.
    if (!options || a.size() < 2 || a[0] != '-' || a[1] != '-') {
      files.push_back(a);
    } else if (a == "--") {
      options = false;
    } else if (a == "--help") {
      r.Help = true;
    } else if (OptionValue(args, i, "--pins", value, r.Error)) {
      if (value == "9") {
        r.Pins = 9;
      } else if (value == "24") {
        r.Pins = 24;
      } else if (r.Error.empty()) {
        r.Error = "--pins takes 9 or 24, not \"" + value + "\"";
      }
    } else if (OptionValue(args, i, "--paper", value, r.Error)) {
      // Noted apart from the size, so that an explicit "a4" can be told from no choice at all.
      r.PaperGiven = true;
      if (value == "a4") {
        r.PaperSize = Paper::A4;
      } else if (value == "letter") {
        r.PaperSize = Paper::Letter;
      } else if (r.Error.empty()) {
        r.Error = "--paper takes a4 or letter, not \"" + value + "\"";
      }
    } else if (a == "--preview") {
      r.Preview = true;
    } else if (a.rfind("--print-to=", 0) == 0) {
      // 11 is the length of "--print-to=". This option has only the '=' form; without it the
      // argument ends up as an unknown option.
      r.PrintTo = a.substr(11);
      if (r.PrintTo.empty() && r.Error.empty()) r.Error = "--print-to needs a PDF file";
    } else if (a == "--print" || a.rfind("--print=", 0) == 0) {
      r.Print = true;
      // "--print=lp" has more than 7 characters and gives the queue "lp"; "--print" and "--print="
      // both leave the name empty, which stands for the default queue.
      r.Queue = a.size() > 7 ? a.substr(8) : "";
    } else if (OptionValue(args, i, "--title", value, r.Error)) {
      r.Title = value;
    } else if (OptionValue(args, i, "--timeout", value, r.Error)) {
      char* end = nullptr;
      long seconds = std::strtol(value.c_str(), &end, 10);
      // strtol stops at the first character it cannot use, so "30s" leaves `end` at the 's' and is
      // refused. An empty value needs its own test, because there `end` is already at the
      // terminator. A number too large for long comes back as the largest long and fails the range
      // test.
      if (value.empty() || *end != '\0' || seconds < 1 || seconds > 3600) {
        if (r.Error.empty()) {
          r.Error = "--timeout takes seconds from 1 to 3600, not \"" + value + "\"";
        }
      } else {
        r.TimeoutSeconds = static_cast<int>(seconds);
      }
    } else if (OptionValue(args, i, "--max-sheets", value, r.Error)) {
      char* end = nullptr;
      long sheets = std::strtol(value.c_str(), &end, 10);
      // The same parsing as for --timeout; the upper limit also keeps the cast to int from losing
      // anything.
      if (value.empty() || *end != '\0' || sheets < 1 || sheets > 1000000) {
        if (r.Error.empty()) {
          r.Error = "--max-sheets takes a number from 1 to 1000000, not \"" + value + "\"";
        }
      } else {
        r.MaxSheets = static_cast<int>(sheets);
      }
    } else if (OptionValue(args, i, "--keep-like", value, r.Error)) {
      r.KeepLike = value;
      if (r.KeepLike.empty() && r.Error.empty()) r.Error = "--keep-like needs a file";
    } else if (OptionValue(args, i, "--keep", value, r.Error)) {
      r.KeepDir = value;
      if (r.KeepDir.empty() && r.Error.empty()) r.Error = "--keep needs a directory";
    } else if (OptionValue(args, i, "--png", value, r.Error)) {
      r.PngDir = value;
      if (r.PngDir.empty() && r.Error.empty()) r.Error = "--png needs a directory";
    } else {
      r.Error = "unknown option " + a;
    }
  }
  // The first rule that is broken gives the message, so the order matters: the later branches rely
  // on the conflicts tested before them being ruled out. With --help none of the rules apply, so
  // it works without file names.
  if (r.Error.empty() && !r.Help && !r.KeepLike.empty() && r.KeepDir.empty()) {
    r.Error = "--keep-like goes with --keep";
  } else if (r.Error.empty() && !r.Help && r.Print && !r.PrintTo.empty()) {
    r.Error = "--print-to does not go with --print";
  } else if (r.Error.empty() && !r.Help && r.Preview && (r.Print || !r.PrintTo.empty())) {
    r.Error = "--preview does not go with --print or --print-to";
  } else if (r.Error.empty() && !r.Help && (r.Print || !r.PrintTo.empty() || r.Preview)) {
    if (!r.PngDir.empty()) {
      r.Error = "--png does not go with --print";
    } else if (!r.PrintTo.empty() && !r.KeepDir.empty()) {
      r.Error = "--keep goes with --print";
    } else if (files.size() != 1) {
      r.Error = "expected one IN.prn to print";
    } else {
      r.In = files[0];
    }
  } else if (r.Error.empty() && !r.Help) {
    // No printing or preview was asked for: this is the plain conversion, which needs both an
    // input and an output file.
    if (!r.KeepDir.empty()) {
      r.Error = "--keep goes with --print";
    } else if (files.size() != 2) {
      r.Error = "expected IN.prn and OUT.pdf";
    } else {
      r.In = files[0];
      r.Out = files[1];
    }
  }
  return r;
}

// One element per line, without line breaks. The text is not derived from ParseRenderArgs, so a
// change to the options there has to be repeated here.
std::vector<std::string> RenderUsage() {
  return {
      "Usage: yorla-render [--pins 9|24] [--paper a4|letter] [--png DIR] IN.prn OUT.pdf",
      "       yorla-render --print[=QUEUE] [--title TEXT] [--keep DIR] [--timeout SEC]",
      "                    [--keep-like FILE] [--max-sheets N]",
      "       yorla-render --print-to=OUT.pdf [--title TEXT] [--max-sheets N] IN.prn",
      "       yorla-render --preview [--title TEXT] [--pins 9|24] [--paper a4|letter]",
      "                    IN.prn",
      "                    [--pins 9|24] [--paper a4|letter] IN.prn",
      "Prints a captured ESC/P printer stream (such as Yorla's lpt1.prn) as PDF pages:",
      "one page per sheet the printer would have ejected (a form feed or a full page).",
      "IN.prn \"-\" is standard input.",
      "",
      "  --pins 9|24          the printer's print head: the units of line spacing, bit",
      "                       images and downloaded characters (default: 24 when the",
      "                       stream holds 24-pin images or downloads, else 9)",
      "  --paper a4|letter    the sheet size (default a4)",
      "  --png DIR            also write each page as DIR/page-001.png, ... (180 dots",
      "                       per inch); DIR is made when it is missing",
      "  --print[=QUEUE]      print the pages through CUPS on QUEUE (default: the",
      "                       default queue), on the queue's own paper unless --paper",
      "  --title TEXT         the job's and the PDF's title (default: IN.prn's name)",
      "  --keep DIR           keep a job the queue refuses as DIR/NAME.pdf (NAME from",
      "                       the title; never over an existing file)",
      "  --keep-like FILE     ... with the access (mode, group) of FILE",
      "  --print-to=FILE      print the pages into the PDF file FILE, replaced whole",
      "                       (written beside it and renamed), on the locale's paper",
      "                       unless --paper",
      "  --preview            show the pages on the terminal, one at a time (PgDn,",
      "                       PgUp, Home, End; ESC ends), as graphics where it shows",
      "                       sixel or kitty graphics, else as character cells",
      "  --timeout SEC        how long to wait for CUPS to answer (default 30); a",
      "                       server that does not answer in time refuses the job",
      "  --max-sheets N       a job of more than N sheets is neither printed nor",
      "                       written: exit code 3",
      "  --help               show this text and end",
  };
}

// Reads the whole stream into memory, because it is gone through twice: GuessPins may have to
// search it before Interpret can start. An empty input is no error and gives empty `bytes`.
bool ReadRenderInput(const RenderRequest& request, std::string& bytes, std::string& error) {
  if (request.In == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) {
      error = "standard input cannot be read";
      return false;
    }
    return true;
  }
  // Binary mode keeps the control codes and image bytes from being translated as text.
  std::ifstream in(request.In, std::ios::binary);
  if (!in) {
    error = request.In + ": " + std::strerror(errno);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = request.In + ": cannot be read";
    return false;
  }
  return true;
}

// A Pins of 0 means that no --pins was given, since the parser stores only 9 or 24; the stream
// itself then decides. The font is passed on as a pointer, so the glyphs must stay alive as long
// as the options are in use.
Options RenderOptions(const RenderRequest& request, const std::string& bytes,
                      const uint8_t* font8x16) {
  Options opt;
  opt.Pins = request.Pins != 0 ? request.Pins
                               : GuessPins(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           bytes.size());
  opt.PaperSize = request.PaperSize;
  opt.Font8x16 = font8x16;
  return opt;
}

std::string RenderTitle(const RenderRequest& request) {
  if (!request.Title.empty()) return request.Title;
  // Without a '/' find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is kept:
  // "out/lpt1.prn" and "lpt1.prn" both give "lpt1.prn". Standard input has no name to offer.
  return request.In == "-" ? "" : request.In.substr(request.In.find_last_of('/') + 1);
}

// Returns the exit code, 0 or 1, and leaves all output to the caller through `messages`. Interpret
// drives the drawing by calling `draw` for each sheet, so the PDF has to be begun before it and
// ended after it.
int RunRender(const RenderRequest& request, const uint8_t* font8x16,
              std::vector<std::string>& messages) {
  std::string bytes, error;
  if (!ReadRenderInput(request, bytes, error)) {
    messages.push_back(error);
    return 1;
  }
  Options opt = RenderOptions(request, bytes, font8x16);
  if (!request.PngDir.empty()) {
    std::error_code ec;
    // The overload with an error_code does not throw when the directory cannot be made; `ec` is
    // not looked at, and it is left to WritePng to report a path it cannot write.
    std::filesystem::create_directories(request.PngDir, ec);  // an existing one is fine
  }
  // Each sheet is drawn as the printer ejects it and then let go.
  PdfWriter pdf;
  BeginPdf(pdf, request.PaperSize, request.Out, RenderTitle(request));
  std::string pngError;
  size_t sheet = 0;
  PageSink draw = [&](const Page& page) {
    AddPdfPage(pdf, page, font8x16);
    // After the first PNG failure no more PNGs are tried, but the PDF still receives every page.
    // The message is kept in `pngError` because `error` is used again by EndPdf.
    if (!request.PngDir.empty() && pngError.empty()) {
      std::string path = request.PngDir + "/" + PngName(static_cast<int>(sheet));
      if (!WritePng(page, font8x16, kPngDpi, path, error)) pngError = path + ": " + error;
    }
    // Raised after the page is drawn, so PngName gets 0 for the first sheet.
    ++sheet;
  };
  // With a sink the document brings back warnings but no pages. They are added before the checks
  // below, so they reach the caller even when the run fails.
  Document doc = Interpret(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), opt, draw);
  for (const std::string& w : doc.Warnings) messages.push_back("warning: " + w);
  if (!EndPdf(pdf, error)) {
    messages.push_back(request.Out + ": " + error);
    return 1;
  }
  // Tested last: the PDF is already complete here, yet a missing PNG still makes the run fail.
  if (!pngError.empty()) {
    messages.push_back(pngError);
    return 1;
  }
  return 0;
}

}  // namespace escp
