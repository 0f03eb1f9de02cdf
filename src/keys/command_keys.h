// The commands of the editor by name, and their keys: the single control keys, the second keys
// after the ^K, ^Q and ^O prefixes, and the PC keys the keyboard turns into the codes of those
// keys. What each command is and does is the command table's (commands/command_table.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Every command once, in the order of the command table's rows.
enum class Command : uint8_t {
  // Moving
  CharLeft, CharRight, WordLeft, WordRight, LineUp, LineDown, PageUp, PageDown, ScrollUp,
  ScrollDown, LineStart, LineEnd, LineStartOrEnd, TextTop, TextBottom, GotoLine, GotoColumn,
  // Editing
  ReturnKey, OpenLine, TabKey, InsertLiteral, DeleteChar, Backspace, DeleteWord, DeleteLine,
  DeleteToLineEnd, ToggleCase, ToggleInsert, ToggleWordWrap, ToggleAutoIndent,
  // Blocks and markers
  MarkBlockBegin, MarkBlockEnd, ToggleBlockHidden, CopyBlock, MoveBlock, DeleteBlock,
  GotoBlockBegin, GotoBlockEnd, SetMarker, GotoMarker, AskSetMarker, AskGotoMarker,
  // Files
  SaveFile, SaveAndOpen, OpenAnotherFile, CloseFile, SaveAs, ReadBlockFile, WriteBlock,
  DirectoryList, ChangeLoggedDir, CopyFile, RenameFile, EraseFile, QuitEditor,
  // Find and replace
  Find, Replace, RepeatSearch,
  // Layout and printing
  ReformatParagraph, CentreLine, AskLeftMargin, AskRightMargin, AskTabSize, UnderlineMarker,
  BoldMarker, EnlargedMarker, NewPageMarker, Print, Preview, ToggleDownload, TogglePins,
  ToggleKeyboardDisplay, SaveSettings,
  // Spelling
  CheckWord, NextMisspelling, ToggleSpellMarks,
  // Undo
  Undo, Redo,
  // Windows
  OpenText, NextText, Bands,
};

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

std::span<const KeyRow> ControlKeys();
std::span<const PrefixRow> PrefixKeys();
std::span<const PcKeyRow> PcKeys();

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
