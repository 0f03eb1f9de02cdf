// The control-key dispatcher and the ^K, ^Q, ^O prefix commands.
#pragma once

#include <cstdint>

void RunControlCommand(uint8_t code);  // codes 1..31 and 127
void CtrlKCommand();
void CtrlQCommand();
void CtrlOCommand();
