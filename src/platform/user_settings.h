// The settings file of the running user, for a program file the user does not own: the
// settings room (src/settings/) asks here and never reads the environment or host paths itself.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/yorla/settings, where XDG_CONFIG_HOME counts only as an absolute path; else
// ~/.config/yorla/settings.
std::string HostUserSettingsPath();

// The running user owns the program file (C:\YORLA\YORLA.EXE): settings are saved into it.
bool HostUserOwnsProgramFile();

constexpr int kNoUserSettings = 1003;  // the user has no settings file
constexpr int kUserSettingsNotAFile = 1004;  // something else than a regular file stands there
// Reads the user's settings file whole, at most maxBytes + 1 bytes (a longer file is damaged
// anyway); opened without waiting, so a FIFO in its place holds nothing up. 0, kNoUserSettings,
// kUserSettingsNotAFile or a DOS result code.
int HostReadUserSettings(std::string& bytes, size_t maxBytes);
// Writes the file whole: a new file beside it (missing directories made, the user's own ones
// private), put in its place by rename, so an old file stays whole when the write fails. 0 or
// a DOS result code.
int HostWriteUserSettings(const std::string& bytes);
