// Settings of one's own: a user who does not own the program file keeps the settings block in a
// file of the user's (platform/user_settings.h says where), byte for byte as the program file
// holds it: the three markers, each followed by its region.
#pragma once

#include <string>

#include "settings/settings_block.h"

// The file's bytes for a block.
std::string OwnSettingsBytes(const SettingsData& block);
// Takes the file's bytes into `block` when they are well formed: the size of a block, the
// program's own markers and item text lengths, and switches and values the Options commands
// could have set. False (block untouched) otherwise.
bool ReadOwnSettings(const std::string& bytes, SettingsData& block);

// Start-up: the user's file, when the user does not own the program file, is applied over the
// settings block; a damaged one is reported (once, this start) and left alone.
void TakeOwnSettings();
// Save settings for a user who does not own the program file: the file written whole. Reports
// its own errors.
void SaveOwnSettings();
