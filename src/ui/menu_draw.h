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
