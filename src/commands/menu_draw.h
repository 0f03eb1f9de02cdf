// Drawing the menu bar and the drop-downs, for the menu runner.
#pragma once

#include <cstdint>

// Title k on row 3; highlighted, its leading blanks stay in the menu colour.
void DrawMenuTitle(int32_t k, bool highlighted);
// Column of the first non-blank character of title k: where its drop-down's items start.
int32_t TitleTextCol(int32_t k);
// Item i of the open drop-down on row 4 + i, padded to the drop-down's width.
void DrawMenuItem(int32_t i, bool highlighted);
// The drop-down of CurrentTitle, drawn over the cells it saves, with its first item highlighted.
void OpenDropDown();
// The item of the open drop-down at screen cell (col, row), 1-based; 0 for none.
int32_t MenuItemAt(int32_t col, int32_t row);

// What the menu reads next: a key, as WaitCommandKey gives it, or the left button going down or
// up (the other buttons, drags and the wheel do nothing in the menu).
struct MenuInput {
  uint8_t Key = 0;        // the key; 0 for a click
  bool Click = false;     // the left button went down or up at (Col, Row)
  bool Released = false;  // it came up
  int32_t Col = 0;        // the cell, 1-based
  int32_t Row = 0;
};
MenuInput WaitMenuInput();
