// The one block of whole lines of the program.
#pragma once

#include "text/line.h"

extern LineRec* BlockBegin;  // first line of the block, or nullptr
extern LineRec* BlockEnd;    // last line of the block, or nullptr
extern bool BlockHidden;     // the block is not shown (and not usable)
