// Display adapter detection, video modes and the screen font.
#pragma once

#include <cstdint>

constexpr int32_t kFontFileSize = 5336;

extern uint8_t DisplayMode;     // 0 none, 1 CGA graphics, 2 EGA text, 3 VGA text
extern uint8_t StartVideoMode;  // video mode at start
extern uint16_t StartCursorShape;  // BIOS cursor shape found at start, restored at exit
extern const uint8_t* SavedVector1F;
extern uint8_t GraphicsGlyphs[1024];  // the table vector 1Fh points to in mode 1

void DetectAdapter();
void LoadScreenFont();
void RestoreVideo();
