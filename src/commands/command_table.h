// Every command of the editor once: its name, what it does in a user's words, the procedure that
// runs it and what it may do to the text. The control keys, the prefix keys, the PC keys that
// stand for control keys (keys/command_keys.h) and the menus' items all name rows of this table
// by their Command.
#pragma once

#include <cstdint>
#include <span>

#include "keys/command_keys.h"

// The groups of the help screen and the key lists, in the order they are shown.
enum class CommandGroup : uint8_t {
  General,  // the keys the main loop handles itself: the menus, the help, the interrupt
  Moving, Editing, Blocks, Files, Find, Layout, Spelling, Undo, Windows,
};
constexpr int kCommandGroups = 10;
const char* CommandGroupTitle(CommandGroup group);  // "Moving", "Blocks and markers" ...

// CommandRow::Properties: bits.
constexpr uint8_t kKeepsLineNumbers = 1;  // keeps every window's line number and the text's
                                          // ends itself (or leaves them alone); after any other
                                          // command the idle pass counts them afresh
constexpr uint8_t kChangesText = 2;       // may change the lines of the text

struct CommandRow {
  Command Id;                // the row's own position in the table
  const char* Name;          // as the code names the command: "CopyBlock"
  const char* Description;   // one line a user understands: "copy the block below the cursor"
  CommandGroup Group;
  void (*Run)();             // the command; nullptr for one that takes a marker number
  void (*RunNumbered)(int32_t n);  // ^K 1..9, ^Q 1..9: with the marker number 1..9
  uint8_t Properties;        // kKeepsLineNumbers, kChangesText
};

// A key the main loop handles itself, outside the key tables: for the key lists only.
struct OtherKeyRow {
  const char* Keys;  // "ESC, F10"
  const char* Description;
  CommandGroup Group;
};
std::span<const OtherKeyRow> OtherKeys();

std::span<const CommandRow> CommandTable();  // every row, in the order of Command
const CommandRow& CommandOf(Command id);
bool KeepsLineNumbers(Command id);
bool ChangesText(Command id);
// Runs the command (n: the marker number of a numbered one).
void RunCommand(Command id, int32_t n = 0);

// The printing markers the Layout menu puts into the text.
constexpr uint8_t kUnderlineMarker = 19, kBoldMarker = 2, kEnlargedMarker = 3,
                  kNewPageMarker = 23;
