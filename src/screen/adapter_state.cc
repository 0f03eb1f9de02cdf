// The display state that the screen output reads on every write, kept apart from the
// detection and font loading that set it (adapter.cc).
#include "screen/adapter.h"

uint8_t DisplayMode = 0;
uint8_t StartVideoMode = 0;
uint16_t StartCursorShape = 0;
const uint8_t* SavedVector1F = nullptr;
uint8_t GraphicsGlyphs[1024];
