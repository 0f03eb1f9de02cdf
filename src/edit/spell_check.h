// The spelling commands: the word at the cursor (^Q N), the next misspelling (^Q L) and the
// spelling box they open.
#pragma once

#include <cstdint>
#include <string>

#include "spell/spell_words.h"
#include "text/line.h"

void CheckWordAtCursor();
void FindNextMisspelling();

// The search of ^Q L: from column `from` of `line` on, the next word the checker does not know;
// `line`, `from` (behind the word) and `down` (lines passed) follow it. False at the end of the
// text or after ^U; the keyboard is polled every few kilobytes.
bool NextMisspelling(LineRec*& line, int32_t& down, int32_t& from, SpellWordRec& word);

// The suggestion (or typed text) with the case pattern of the word it replaces: a capital first
// letter, or all capitals.
std::string KeepCasePattern(const std::string& word, const std::string& replacement);
