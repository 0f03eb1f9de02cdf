// The list of the keys, made from the command table: the help screen shows it, --help prints
// it, and the README's and the manual page's key lists are this list in their forms.
#pragma once

#include <string>
#include <vector>

#include "commands/command_table.h"

// One line of the list: the keys a user types and what the command does.
struct KeyListRow {
  std::string Keys;         // "^K B, F7"; for a command only the menus have, "ESC F D"
  std::string Description;  // the command table's
};

struct KeyListGroup {
  std::string Title;  // "Blocks and markers"
  std::vector<KeyListRow> Rows;
};

// The keys column and the descriptions of a line of 80 columns: two blanks, the keys, two
// blanks, the description.
constexpr size_t kKeysWidth = 16;
constexpr size_t kDescriptionWidth = 60;

// The groups in order, each command once, in the order of the table; groups without a row are
// left out.
std::vector<KeyListGroup> KeyList();

// "  ^K B, F7          mark the cursor line ..." (the keys padded to kKeysWidth).
std::string KeyListLine(const KeyListRow& row);

// The key list as --help prints it: a line of how keys are written, then each group's title
// and its lines.
std::vector<std::string> KeyListText();
// The README's form (a Markdown table) and the manual page's (the body of its KEYS section).
std::string KeyListMarkdown();
std::string KeyListManual();

// All --help prints: the command line's usage, then the key list.
std::vector<std::string> HelpText();
