// What the terminal can do, from the terminfo database, read once at start.
//
// The writer's sequences are xterm's (ECMA-48); terminfo decides only whether each kind is used
// where terminals differ: the alternate screen, colours, inserting and deleting characters,
// the scroll region, the move to a column. A terminal type the database does not know is taken
// to be xterm-like, as nearly every terminal emulator is. A terminal that cannot move its
// cursor (TERM=dumb, a printing terminal) cannot show the screen and is refused.
#pragma once

#include <string>

struct TerminalCaps {
  bool AltScreen = true;     // smcup: the screen is kept and given back on leaving
  bool Colours = true;       // colors >= 8
  bool InsertDelete = true;  // ich and dch
  bool ScrollRegion = true;  // csr
  bool ColumnMove = true;    // hpa
};

// The capabilities of terminal type `term` (the value of TERM, nullptr when unset). False, with
// the reason for the user, for a terminal the editor cannot drive.
bool ReadTerminalCaps(const char* term, TerminalCaps& caps, std::string& error);
