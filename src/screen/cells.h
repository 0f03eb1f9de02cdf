// Cells at explicit screen positions in the current write colour, framed boxes that keep the
// cells they cover (one box at a time), and the colours of boxes, menus and prompts.
#pragma once

#include <cstdint>
#include <string>

// Colour variables, set at start-up.
extern uint8_t MenuAttr;       // 13h
extern uint8_t HighlightAttr;  // 34h
extern uint8_t MenuFrameAttr;  // 04h
extern uint8_t DialogAttr;     // 0Bh
extern uint8_t PromptAttr;     // 07h
extern uint8_t BoxFrameAttr;   // 04h

extern int32_t WritePos;   // cell index (row - 1) * 80 + (col - 1) of the next write
extern uint8_t WriteAttr;  // attribute of PutChar and PutString

constexpr int kBoxSaveRows = 21;
constexpr int kBoxSaveCols = 81;
extern uint8_t BoxSaveArea[kBoxSaveRows][kBoxSaveCols][2];

// Start values of the colour variables, the write position and colour and the box save area.
void InitCells();

void SetWritePos(int32_t col, int32_t row);
void PutChar(uint8_t ch);
void PutString(const std::string& s);
void SaveCells(uint8_t* buffer, int32_t n);  // n cells from WritePos, 2 bytes each
void RestoreCells(const uint8_t* buffer, int32_t n);
void DrawBox(int32_t col, int32_t row, int32_t width, int32_t height);
void RemoveBox(int32_t col, int32_t row, int32_t width, int32_t height);
