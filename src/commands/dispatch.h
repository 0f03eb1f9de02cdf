// The control-key dispatcher: a code runs the command of its row in the key tables; ^K, ^Q and
// ^O read a second key first.
#pragma once

#include <cstdint>

void RunControlCommand(uint8_t code);  // codes 1..31 and 127
