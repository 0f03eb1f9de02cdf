// The spelling commands: the word at the cursor (^Q N), the next misspelling (^Q L) and the
// spelling box they open.
#pragma once

#include <string>

void CheckWordAtCursor();
void FindNextMisspelling();

// The suggestion (or typed text) with the case pattern of the word it replaces: a capital first
// letter, or all capitals.
std::string KeepCasePattern(const std::string& word, const std::string& replacement);
