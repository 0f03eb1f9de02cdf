// Window drawing and the idle-time work that keeps the view current.
#pragma once

#include <cstdint>

#include "text/window.h"

bool PutRow(const uint8_t* text, int32_t row, uint8_t attribute);  // text[1..80]
bool PutRowCells(const uint8_t* text, const uint8_t* attrs, int32_t row);  // one attribute a cell
void FlushRow(int32_t row);
void ComposeRow(const WindowRec* w, const LineRec* line, uint8_t* text, uint8_t& attribute);
void DrawWindow(WindowRec* w);
void DrawWindowFull(WindowRec* w);
void RefreshWindows();
void KeepCursorVisible();
void CountLineNumbers();
void MarkBlockLines();
