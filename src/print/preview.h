// ^K P: the pages of the text as File: Print would print them, shown on the terminal.
#pragma once

#include <string>
#include <vector>

// The printer's bytes for the text being edited: the same stream File: Print sends for it (the
// download when Download printer is on, else the printer font loaded for bit images; the
// printing markers; the pins of the Options menu), made in memory and sent nowhere.
std::vector<uint8_t> PreviewStream();
// Shows the pages (page 1 first; PgDn, PgUp, Home, End; ESC back) and then the editor's screen
// as it was. Not while a file is being printed (message 215); without the program that draws
// them, message 216 and nothing else.
void PreviewCommand();
