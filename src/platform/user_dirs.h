// The user's own directories on the host: the home directory and the base directories of
// configuration, data and state (the XDG variables, each counting only as an absolute path).
#pragma once

#include <string>

// $HOME when it is an absolute path, else the home directory of the user's entry in the
// password file; "" when neither is known.
std::string UserHome();

// The base directory `variable` names (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME) when it
// is an absolute path, else `underHome` below the home directory (".config", ".local/share",
// ".local/state"); "" when there is no home directory either.
std::string UserBaseDir(const char* variable, const char* underHome);
