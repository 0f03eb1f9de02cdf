// Reading the headless screen in whole-program tests.
#pragma once

#include <string>

class Headless;

// All 25 rows as "NN|<80 characters>|" lines, for failure messages: code 0 as a blank, other
// control codes as '.', codes from 127 up as '#'.
std::string ScreenDump(const Headless& pc);
// The first row (1-25) whose text contains `text`, or 0 when none does.
int RowOf(const Headless& pc, const std::string& text);
inline bool ScreenHas(const Headless& pc, const std::string& text) { return RowOf(pc, text) != 0; }
