// The platform's own command-line options, taken off before the program sees its parameters:
// --help, --version and --printer=PATH. Everything else is the program's, in order.
#pragma once

#include <string>
#include <vector>

struct PlatformOptions {
  bool Help = false;
  bool Version = false;
  std::string PrinterPath;  // "" = not given (the host's default target)
  std::vector<std::string> Params;
};

PlatformOptions TakePlatformOptions(const std::vector<std::string>& args);

// The printer target for a --printer path (or "" for none given): relative paths, and the
// default lpt1.prn, are in the start directory.
std::string PrinterTarget(const std::string& printerOption, const std::string& startDir);
