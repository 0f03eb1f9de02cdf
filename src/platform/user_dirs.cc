// The user's own directories on the host.
#include "platform/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

std::string UserHome() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* pw = getpwuid(getuid());
  // The path is copied because getpwuid's record is static storage that a later call may
  // overwrite.
  return pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/' ? std::string(pw->pw_dir)
                                                                         : std::string();
}

std::string UserBaseDir(const char* variable, const char* underHome) {
  const char* base = std::getenv(variable);
  if (base != nullptr && base[0] == '/') return base;
  const std::string home = UserHome();
  // Without the empty check an unknown home would give "/.config", a directory at the root; with
  // home "/home/u" the result is "/home/u/.config".
  return home.empty() ? std::string() : home + "/" + underHome;
}
