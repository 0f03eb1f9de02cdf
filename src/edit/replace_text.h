// Replacing a stretch of a line by other text, as one editing step.
#pragma once

#include <cstdint>
#include <string>

#include "text/line.h"

// Puts `text` in the place of the `count` characters from column `col` of `line`; what follows
// moves along. The line is not reflowed. False, with the line-too-long message and the line
// unchanged, when the line would pass the line limit or memory is short.
bool ReplaceLineText(LineRec* line, int32_t col, int32_t count, const std::string& text);
