// The nine line markers; InitGlobals clears them.
#include "block/markers.h"

MarkerRec MarkerTable[kMarkerCount + 1] = {};
