// Splitting the command line into the platform's options and the program's parameters.
#include "platform/command_line.h"

namespace {

constexpr const char* kPrinterOption = "--printer=";

}  // namespace

CommandLine SplitCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  bool options = true;
  for (const std::string& a : args) {
    if (!options || a.size() < 2 || a.compare(0, 2, "--") != 0) {
      cl.Params.push_back(a);
      continue;
    }
    if (a == "--") {
      options = false;
    } else if (a == "--help") {
      cl.Help = true;
    } else if (a == "--version") {
      cl.Version = true;
    } else if (a.rfind(kPrinterOption, 0) == 0) {
      cl.PrinterPath = a.substr(std::string(kPrinterOption).size());
      if (cl.PrinterPath.empty() && cl.Error.empty()) cl.Error = "--printer needs a path: --printer=PATH";
    } else if (cl.Error.empty()) {
      cl.Error = "unknown option " + a;
    }
  }
  return cl;
}

CommandLine SplitCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return SplitCommandLine(args);
}

std::vector<std::string> UsageText() {
  return {
      "Usage: yorla [options] [file] [/C | /E | /V | /N]",
      "A text editor and word processor for Russian and English text.",
      "",
      "  file            the text file to edit (a Linux path or a DOS name such as C:\\TEXT\\A.TXT)",
      "  /C /E /V /N     display: CGA graphics, EGA, VGA, or none",
      "  --printer=PATH  send printer output to PATH (a file appended to, or a device such as",
      "                  /dev/usb/lp0); default lpt1.prn in the start directory",
      "  --printer=cups:QUEUE  print each job through CUPS on QUEUE (cups: alone: the default",
      "                  queue), rendered as a dot-matrix printer prints it",
      "  --help          show this text and end",
      "  --version       show the version and end",
      "",
      "Drive C: is the Linux root directory; C:\\YORLA\\ is the program's own directory.",
  };
}
