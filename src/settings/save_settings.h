// Writing the settings back into the program file, where the program starts from them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"

// Where the search for the markers starts: the start of the file, as the settings block lies in
// the program file's first page, ahead of the code.
constexpr int64_t kSettingsSearchStart = 0;

// The command of the Options item "Save settings": writes both regions of the settings block
// over the places behind their markers in the program file, when the running user owns it;
// else the user's own settings file (settings/own_settings.h). Reports its own errors; the
// settings in memory stay as they are.
void SaveSettings();
// The menu item: asks "Save settings (Y/N)?" first (a stray ESC, O, S must not rewrite the
// program for everyone using it); Y, in either layout, saves.
void SaveSettingsCommand();

// Looks in the open file from `start` for the nine characters of `marker` (length byte first)
// and yields the position just behind them, or -1 after showing message 207 and closing the
// file. Ticks on the speaker for every candidate it meets.
int64_t FindMarker(DosHandle file, int64_t start, const uint8_t* marker);
