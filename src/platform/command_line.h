// The program's command line: the platform's own options come off it before the program sees
// its parameters. Both hosts use this.
#pragma once

#include <string>
#include <vector>

constexpr const char* kVersionText = "Yorla 1.05";

struct CommandLine {
  bool Help = false;         // --help
  bool Version = false;      // --version
  std::string PrinterPath;   // --printer=PATH; "" when not given
  std::vector<std::string> Params;  // the rest, in order, for the program
  std::string Error;         // an option the platform does not know or a --printer without a path
};

// Splits the arguments after the program name. Options start with "--"; a lone "--" ends them,
// and everything after it is a parameter.
CommandLine SplitCommandLine(const std::vector<std::string>& args);
CommandLine SplitCommandLine(int argc, const char* const* argv);  // argv[0] is the program

// The text --help prints, one line each.
std::vector<std::string> UsageText();
