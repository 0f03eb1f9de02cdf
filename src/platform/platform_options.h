// What the platform's own options mean for the virtual PC (the options themselves come off the
// command line through SplitCommandLine, command_line.h).
#pragma once

#include <string>

// The printer target for a --printer path ("" when none was given): the default lpt1.prn and
// relative paths lie in the start directory.
std::string PrinterTarget(const std::string& printerOption, const std::string& startDir);
