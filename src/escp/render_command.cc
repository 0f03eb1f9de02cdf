// yorla-render: a captured printer stream to a PDF, and to one PNG per sheet.
#include "escp/render_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "escp/cairo_pages.h"
#include "escp/interpreter.h"

namespace escp {

namespace {

// "--name VALUE" or "--name=VALUE": true when args[i] is the option; i moves past its value.
bool OptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
                 std::string& value, std::string& error) {
  const std::string& a = args[i];
  if (a.rfind(name + "=", 0) == 0) {
    value = a.substr(name.size() + 1);
    return true;
  }
  if (a != name) return false;
  if (i + 1 >= args.size()) {
    error = name + " needs a value";
    return true;
  }
  value = args[++i];
  return true;
}

}  // namespace

RenderRequest ParseRenderArgs(const std::vector<std::string>& args) {
  RenderRequest r;
  std::vector<std::string> files;
  bool options = true;
  for (size_t i = 0; i < args.size() && r.Error.empty(); ++i) {
    const std::string& a = args[i];
    std::string value;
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
      if (value == "a4") {
        r.PaperSize = Paper::A4;
      } else if (value == "letter") {
        r.PaperSize = Paper::Letter;
      } else if (r.Error.empty()) {
        r.Error = "--paper takes a4 or letter, not \"" + value + "\"";
      }
    } else if (OptionValue(args, i, "--png", value, r.Error)) {
      r.PngDir = value;
      if (r.PngDir.empty() && r.Error.empty()) r.Error = "--png needs a directory";
    } else {
      r.Error = "unknown option " + a;
    }
  }
  if (r.Error.empty() && !r.Help) {
    if (files.size() != 2) {
      r.Error = "expected IN.prn and OUT.pdf";
    } else {
      r.In = files[0];
      r.Out = files[1];
    }
  }
  return r;
}

std::vector<std::string> RenderUsage() {
  return {
      "Usage: yorla-render [--pins 9|24] [--paper a4|letter] [--png DIR] IN.prn OUT.pdf",
      "Prints a captured ESC/P printer stream (such as Yorla's lpt1.prn) as PDF pages:",
      "one page per sheet the printer would have ejected (a form feed or a full page).",
      "",
      "  --pins 9|24          the printer's print head: the units of line spacing, bit",
      "                       images and downloaded characters (default: 24 when the",
      "                       stream holds 24-pin images or downloads, else 9)",
      "  --paper a4|letter    the sheet size (default a4)",
      "  --png DIR            also write each page as DIR/page-001.png, ... (180 dots",
      "                       per inch); DIR is made when it is missing",
      "  --help               show this text and end",
  };
}

int RunRender(const RenderRequest& request, const uint8_t* font8x16,
              std::vector<std::string>& messages) {
  std::ifstream in(request.In, std::ios::binary);
  if (!in) {
    messages.push_back(request.In + ": " + std::strerror(errno));
    return 1;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    messages.push_back(request.In + ": cannot be read");
    return 1;
  }
  Options opt;
  opt.Pins = request.Pins != 0 ? request.Pins
                               : GuessPins(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           bytes.size());
  opt.PaperSize = request.PaperSize;
  opt.Font8x16 = font8x16;
  Document doc = Interpret(bytes, opt);
  for (const std::string& w : doc.Warnings) messages.push_back("warning: " + w);
  std::string error;
  std::string title = request.In.substr(request.In.find_last_of('/') + 1);
  if (!WritePdf(doc, request.PaperSize, request.Out, error, title)) {
    messages.push_back(request.Out + ": " + error);
    return 1;
  }
  if (!request.PngDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(request.PngDir, ec);  // an existing one is fine
    for (size_t i = 0; i < doc.Pages.size(); ++i) {
      std::string path = request.PngDir + "/" + PngName(static_cast<int>(i));
      if (!WritePng(doc.Pages[i], doc.Font8x16, kPngDpi, path, error)) {
        messages.push_back(path + ": " + error);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace escp
