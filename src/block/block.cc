// The block's ends and its visibility; InitGlobals gives them their start values.
#include "block/block.h"

LineRec* BlockBegin = nullptr;
LineRec* BlockEnd = nullptr;
bool BlockHidden = true;
