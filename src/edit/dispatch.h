// The control-key dispatcher and the ^K, ^Q, ^O prefix commands.
#pragma once

#include <cstdint>
#include <string>

extern uint8_t PromptSaveArea[80][2];  // screen row 1 while a prefix prompt is shown

void RunControlCommand(uint8_t code);  // codes 1..31 and 127
uint8_t ReadPrefixCommand(const std::string& prompt);
void CtrlKCommand();
void CtrlQCommand();
void CtrlOCommand();
