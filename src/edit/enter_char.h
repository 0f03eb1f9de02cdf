// Character entry with word wrap.
#pragma once

#include <cstdint>

void EnterChar(uint8_t ch);
