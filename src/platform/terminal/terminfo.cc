// The terminfo look-up. <term.h> defines a macro for every capability name, so it comes last
// and nothing of it leaves this file.
#include "platform/terminal/terminfo.h"

#include <cstring>

#include <curses.h>
#include <term.h>

namespace {

bool HasString(const char* name) {
  char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<char*>(-1) && s[0] != '\0';
}

// Terminal types that stand for "no real terminal here".
bool IsGenericType(const std::string& term) { return term == "dumb" || term == "unknown"; }

}  // namespace

bool ReadTerminalCaps(const char* term, TerminalCaps& caps, std::string& error) {
  caps = TerminalCaps{};
  std::string name = term != nullptr ? term : "";
  if (name.empty()) {
    error = "TERM is not set: the screen cannot be drawn without knowing the terminal "
            "(try TERM=xterm-256color)";
    return false;
  }
  const std::string refused = "the terminal \"" + name +
                              "\" cannot move its cursor, so it cannot show the editor's screen "
                              "(run yorla in a terminal such as xterm, the Linux console or tmux)";
  if (IsGenericType(name)) {
    error = refused;
    return false;
  }
  int status = 0;
  // Not the terminal's file: the size comes from the terminal itself, never from the entry.
  if (setupterm(name.c_str(), -1, &status) != OK) {
    if (status == 0 || status == -1) return true;  // unknown type or no database: xterm-like
    error = refused;
    return false;
  }
  bool usable = HasString("cup") && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  if (usable) {
    caps.AltScreen = HasString("smcup");
    caps.Colours = tigetnum("colors") >= 8;
    caps.InsertDelete = (HasString("ich") || HasString("ich1")) &&
                        (HasString("dch") || HasString("dch1"));
    caps.ScrollRegion = HasString("csr") && HasString("ri");
    caps.ColumnMove = HasString("hpa");
  }
  del_curterm(cur_term);
  if (!usable) {
    error = refused;
    return false;
  }
  return true;
}
