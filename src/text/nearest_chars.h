// The nearest the editor's character set comes to a character it lacks, for a text or a printer
// that can hold only the set's characters: "..." for "…", "(c)" for "©", "-" for "–", plain
// letters for accented ones.
#pragma once

#include <string>

// Appends the codes that stand in for `ch` ("?" when nothing comes near). A character the set
// has is its own code.
void AppendNearest(std::string& codes, char32_t ch);
