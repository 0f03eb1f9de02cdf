// The keys of the commands: the single control keys, the second keys after the ^K, ^Q and ^O
// prefixes, and the PC keys the keyboard turns into the codes of those keys. Every row names a
// row of the command table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "commands/command_table.h"

constexpr uint8_t kDelCode = 127;

// A code and the command it runs. A digit row of ^K or ^Q passes the digit (1..9) on as the
// marker number.
struct KeyRow {
  uint8_t Code;  // a control code 1..31 or 127; after a prefix, letters arrive as ^A..^Z
  Command Id;
};

// A prefix key: its prompt on row 1 and the table of its second keys.
struct PrefixRow {
  uint8_t Code;        // ^K, ^Q, ^O
  const char* Prompt;  // " <Ctrl-K> "
  std::span<const KeyRow> Keys;
};

// An extended key the keyboard translates: it stands for the command's first key (one code,
// or a prefix and its second key).
struct PcKeyRow {
  uint8_t Scan;
  const char* Name;  // as a user calls it: "Home", "Ctrl+Left"; nullptr: not listed (no
                     // terminal sends it)
  Command Id;
};

// A key the main loop handles itself, outside the tables: for the key lists only.
struct OtherKeyRow {
  const char* Keys;  // "ESC, F10"
  const char* Description;
  CommandGroup Group;
};

std::span<const KeyRow> ControlKeys();
std::span<const PrefixRow> PrefixKeys();
std::span<const PcKeyRow> PcKeys();
std::span<const OtherKeyRow> OtherKeys();

// The codes a PC key is translated into: First, then Second unless it is 0.
struct KeyCodes {
  uint8_t First = 0;
  uint8_t Second = 0;
};
KeyCodes CodesOfCommand(Command id);  // of its first key row; {0, 0} for a command without one
// The translation of the extended key of this scan code; nullptr for a key not translated.
const PcKeyRow* FindPcKey(uint8_t scan);

// The keys of each command as a user types them ("^K B", "F7", "^K 1..9"), the control keys
// first, then the prefixed ones, then the PC keys standing for them.
std::vector<std::string> KeyNamesOf(Command id);
