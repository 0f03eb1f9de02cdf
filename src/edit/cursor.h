// Cursor movement and scrolling on CurrentWindow.
#pragma once

#include <cstdint>

constexpr int32_t MaxCursorCol = 32766;  // ^D never moves the cursor past this column

bool IsWordChar(uint8_t ch);  // WordChars: apostrophe, digits, Latin and Russian letters, and
                             // the letters a text lends codes to
int CharClass(uint8_t ch);    // 1 blank, 2 word character, 3 other

void LineNoUp();
void LineNoDown();
void StepUp();
void StepDown();
void StepForward();
bool AtTextEnd();
void CursorLineToBottom();

void CharLeft();
void CharRight();
void LineUp();
void LineDown();
void ScrollUp();
void ScrollDown();
void PageUp();
void PageDown();
void LineStart();
void LineEnd();
void LineStartOrEnd();
void TextTop();
void TextBottom();
void WordLeft();
void WordRight();
