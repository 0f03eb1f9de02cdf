// Line editing: delete, split, join, Return, Tab and literal characters.
#pragma once

#include <cstdint>

constexpr int32_t MaxJoinedLength = 32751;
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
