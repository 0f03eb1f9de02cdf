// The display state that the screen output reads on every write, kept apart from the
// detection and font loading that set it (adapter.cc).
#include "screen/adapter.h"

DisplayRec Display;

void InitDisplay() { Display = DisplayRec{}; }
