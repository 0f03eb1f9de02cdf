// Cells at explicit screen positions in the current write colour, framed boxes that keep the
// cells they cover (one box at a time), and the colours of boxes, menus and prompts.
#pragma once

#include <cstdint>
#include <string>

constexpr int kBoxSaveRows = 21;
constexpr int kBoxSaveCols = 81;

// The cell writer: the colours of boxes, menus and prompts, where the next cell goes and in what
// colour, and the cells the box on the screen covers.
struct CellWriterRec {
  uint8_t MenuAttr = 0x13;
  uint8_t HighlightAttr = 0x34;
  uint8_t MenuFrameAttr = 0x04;
  uint8_t DialogAttr = 0x0B;
  uint8_t PromptAttr = 0x07;
  uint8_t BoxFrameAttr = 0x04;
  int32_t WritePos = 0;      // cell index (row - 1) * 80 + (col - 1) of the next write
  uint8_t WriteAttr = 0x07;  // attribute of PutChar and PutString; PromptAttr at start
  uint8_t BoxSaveArea[kBoxSaveRows][kBoxSaveCols][2] = {};
};

extern CellWriterRec CellWriter;

// Start values of the colours, the write position and colour and the box save area:
// CellWriter = CellWriterRec{}.
void InitCells();

void SetWritePos(int32_t col, int32_t row);
void PutChar(uint8_t ch);
void PutString(const std::string& s);
void SaveCells(uint8_t* buffer, int32_t n);  // n cells from WritePos, 2 bytes each
void RestoreCells(const uint8_t* buffer, int32_t n);
void DrawBox(int32_t col, int32_t row, int32_t width, int32_t height);
void RemoveBox(int32_t col, int32_t row, int32_t width, int32_t height);
