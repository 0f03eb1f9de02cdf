// The status box: line, column, insert, word wrap and keyboard layout.
#pragma once

#include "text/window.h"

void DrawStatusBox();  // the frame at columns 51-80, rows 1-4 with its divider
void ShowStatus(WindowRec* w);
