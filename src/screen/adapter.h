// Display adapter detection, video modes and the screen font.
#pragma once

#include <cstdint>

constexpr int32_t kFontFileSize = 5336;

// The display as the program found it and set it up: the adapter's path, the video mode and
// cursor shape to restore at the end, and the graphics mode's glyph table.
struct DisplayRec {
  // 0 none, 1 CGA graphics, 2 EGA text, 3 VGA text; 0 (the text path) until LoadScreenFont has
  // found the adapter.
  uint8_t DisplayMode = 0;
  uint8_t StartVideoMode = 0;              // video mode at start
  uint16_t StartCursorShape = 0;           // BIOS cursor shape found at start, restored at exit
  const uint8_t* SavedVector1F = nullptr;  // vector 1Fh as found, restored at exit
  uint8_t GraphicsGlyphs[1024] = {};       // the table vector 1Fh points to in mode 1
};

extern DisplayRec Display;

void InitDisplay();  // Display = DisplayRec{}

void DetectAdapter();
void LoadScreenFont();
void RestoreVideo();
