// Pasted text: inserted as it stands.
#pragma once

#include <string>

// Inserts a pasted text (the editor's bytes, 13 at each line end, 9 for a tab) at the cursor of
// the current window: in insert mode whatever the mode, without word wrap, auto indent or the
// layout, tabs as blanks to the next tab stop. A line that would grow beyond the longest line a
// file may hold is left out with a message (once a paste), and the lines after it still go in.
// The cursor ends behind the text.
void InsertPaste(const std::string& text);
