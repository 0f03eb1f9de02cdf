// The key after a prefix (^K, ^Q, ^O) or after ^P, and the prefix's prompt.
#pragma once

#include <cstdint>
#include <string>

extern uint8_t PromptSaveArea[80][2];  // screen row 1 while a prefix prompt is shown

// The prefix's prompt on row 1 while its second key is read (ReadSecondKey); the key, a letter
// of either layout as the control code of its Latin letter.
uint8_t ReadPrefixCommand(const std::string& prompt);

// The key after a prefix: the windows kept current while none waits, a letter folded to its
// control code; 255 after Ctrl-U or when a paste comes instead.
uint8_t ReadPrefixKey();

constexpr uint8_t kNoSecondKey = 255;  // Ctrl-U, or a key that stands for nothing here

// ReadPrefixKey, except that an extended key the keyboard left as a pair (character 0 and its
// scan code) is taken whole and yields kNoSecondKey: its scan code must not go on to be typed.
uint8_t ReadSecondKey();
