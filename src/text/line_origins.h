// The bytes a line of a UTF-8 text was read from, kept only for the lines a save would not
// give back from their characters alone: lines with tabs (shown as blanks), with trailing
// blanks (a line holds no length), with characters shown as the substitute. While such a line
// still holds what its bytes give, a save writes the bytes; once it is changed, its characters.
#pragma once

#include <string>

#include "text/line.h"

void KeepLineOrigin(const LineRec* line, std::string bytes);
// The bytes `line` was read from, or nullptr when none are kept.
const std::string* LineOrigin(const LineRec* line);
// Called as a line record goes; cheap while nothing is kept.
void ForgetLineOrigin(const LineRec* line);
void ForgetAllLineOrigins();
size_t LineOriginCount();
