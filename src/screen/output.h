// Screen output: the two display paths (text screen memory, CGA graphics through the BIOS) and
// the shadow copy of what the window drawing last put on each row.
#pragma once

#include <cstdint>

#include "platform/pc.h"  // kMaxScreenRows

// The screen's rows are the edit area's to count (screen/edit_area.h): 25 or more.
constexpr int32_t ScreenCols = 80;
constexpr int32_t TextWidth = 80;

// What the screen output works with: the attributes of the text's lines, the shadow of the
// rows the window drawing last put on the screen, and the graphics block cursor.
struct ScreenOutputRec {
  uint8_t NormalAttr = 0x07;  // ordinary lines
  uint8_t BlockAttr = 0x70;   // lines in the block
  // (character, attribute) per cell; at start character 0 (nothing drawn) in NormalAttr.
  uint8_t ScreenShadow[kMaxScreenRows][ScreenCols][2] = {};
  uint16_t VideoSegment = 0xB800;  // the text screen's segment
  int32_t BlockCursorCol = 0;      // graphics block cursor, 0-based
  int32_t BlockCursorRow = 0;
};

extern ScreenOutputRec ScreenOutput;

void InitScreenOutput();  // ScreenOutput = ScreenOutputRec{}, the shadow's cells in NormalAttr

void PutCells(const uint8_t* source, int32_t offset, int32_t n);  // offset and n in bytes
void GetCells(uint8_t* destination, int32_t offset, int32_t n);
void ClearScreen();
void SetCursorPos(int32_t column, int32_t row);  // 0-based; outside the screen hides it
void ShowBlockCursor(int32_t column, int32_t row);  // graphics mode only, 0-based
bool IsInvertedAttr(uint8_t attr);  // 34h, 3Ch, 70h draw inverted in graphics mode
// Rows `from`..`to` (1-based) of ScreenShadow hold nothing drawn (character 0), so the window
// drawing puts each of them on the screen again.
void ForgetShadowRows(int32_t from, int32_t to);
