// F1 in the editor: the key list over the whole screen, a page at a time, and afterwards the
// screen exactly as it was, the cursor's place and shape too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A line of a help page: a group's title or a key's row.
struct HelpLine {
  bool Title = false;
  std::string Text;  // the title ("Moving", "Moving (continued)"), or the row's keys
  std::string Description;  // a row's; "" for a title
};

// The key list in pages of `lines` lines each (the screen's rows less the head and the foot).
// A group goes on the page it begins on as far as it fits and goes on below its title again;
// a title never stands last on a page, and a blank line parts two groups on a page.
std::vector<std::vector<HelpLine>> HelpPages(int32_t lines);

// Shows the help until ESC or F1 (PgDn or ^C the next page, PgUp or ^R the one before; other
// keys do nothing). Keys typed ahead into the key queue come first, in their order. A paste
// closes it and stays waiting, to be typed into the text.
void ShowHelpScreen();
