// What the virtual PC's screen shows, as one frame for the terminal writer.
#pragma once

#include "platform/terminal/screen_writer.h"

// Text modes: the cells at B800h and the cursor (hidden by shape 2000h or an off-screen
// position). Mode 6: each 8 x 8 cell as the character whose pattern it holds (grey on black),
// an inverted pattern as that character in reverse (black on grey), a pattern of no character
// as a blank; the graphics modes have no hardware cursor.
void CaptureFrame(TerminalFrame& f);
