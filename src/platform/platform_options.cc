/*
 * Sorts the command line into the platform's own options and the remaining arguments, which go to
 * Params in their order. PrinterTarget separately turns a printer path into the place to write to.
 */
#include "platform/platform_options.h"

namespace {
constexpr const char kPrinterOption[] = "--printer=";
constexpr const char kDefaultPrinterFile[] = "lpt1.prn";
}  // namespace

PlatformOptions TakePlatformOptions(const std::vector<std::string>& args) {
  PlatformOptions o;
  const std::string printer = kPrinterOption;
  for (const std::string& a : args) {
    if (a == "--help") {
      o.Help = true;
    } else if (a == "--version") {
      // A repeated --printer= replaces the earlier path, and an argument shorter than the prefix
      // cannot match it.
      o.Version = true;
    } else if (a.compare(0, printer.size(), printer) == 0) {
      o.PrinterPath = a.substr(printer.size());
    } else {
      o.Params.push_back(a);
    }
  }
  return o;
}

std::string PrinterTarget(const std::string& printerOption, const std::string& startDir) {
  std::string path = printerOption.empty() ? kDefaultPrinterFile : printerOption;
  // The default name stands in for an empty option, so path[0] exists here.
  if (path[0] == '/' || startDir.empty()) return path;
  return startDir.back() == '/' ? startDir + path : startDir + "/" + path;
}
