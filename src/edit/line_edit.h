// Line editing: delete, split, join, Return, Tab and literal characters.
#pragma once

#include <cstdint>

#include "text/line.h"

// The cursor column plus the characters joined may reach this: the joined line then holds
// kMaxLineChars, what reading it back takes.
constexpr int32_t MaxJoinedLength = kMaxLineChars + 1;
constexpr int32_t kStartTabSize = 8;

extern int32_t TabSize;  // start value 8

void InitLineEditing();  // TabSize := 8; called by InitGlobals

bool JoinNextLine();
void DeleteChar();
void Backspace();
void DeleteWord();
void DeleteLine();
void DeleteToLineEnd();
void OpenLine();
void ReturnKey();
void TabKey();
void InsertLiteral();
// Indents the cursor line as the line above it (its first non-blank column, or the left margin
// when that line is blank), the cursor at the indent; a line that cannot take the indent is
// reported and its text stays as it was.
void AutoIndentLine();
