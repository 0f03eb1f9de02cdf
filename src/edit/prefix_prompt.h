// The prompt of the ^K, ^Q and ^O prefixes on screen row 1 and the read of the second key.
#pragma once

#include <cstdint>
#include <string>

extern uint8_t PromptSaveArea[80][2];  // screen row 1 while a prefix prompt is shown

// Shows the prompt, waits for the second key and takes the prompt away: the key's code, a
// letter folded to its control code (in either layout), 255 after ^U.
uint8_t ReadPrefixCommand(const std::string& prompt);
