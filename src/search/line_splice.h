// One replacement put into a line's space-filled buffer, for the replace that asks and for the
// replace through the text, which works on a copy of the line.
#pragma once

#include <cstdint>
#include <string>

#include "text/line.h"

// How a line gets the capacity for n characters: GrowLine for a line of the text.
using GrowFunction = bool (*)(LineRec* line, int32_t n);

// Puts `rep` in place of the len characters at column p of line, the characters behind them
// moved to follow it, the line grown through `grow` to what its text needs. Only the characters
// count towards the line limit, never the blanks behind the last of them; a match reaching into
// those blanks counts the replacement's own last character. False, the line unchanged, when the
// text would pass the limit or the line cannot grow.
bool SpliceMatch(LineRec* line, int32_t p, int32_t len, const std::string& rep, GrowFunction grow);
