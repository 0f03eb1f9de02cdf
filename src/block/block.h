// The one block of whole lines of the program: its marks, the commands on it, and finding the
// window whose text holds a line.
#pragma once

#include <cstdint>

#include "text/line.h"
#include "text/window.h"

constexpr int32_t kBusyMessageCells = 50;  // row 1 up to the menu bar's right frame

// The block: its two marks, whether it shows, and the cells a block command's busy text covers.
struct BlockRec {
  LineRec* BlockBegin = nullptr;  // first line of the block, or nullptr
  LineRec* BlockEnd = nullptr;    // last line of the block, or nullptr
  bool BlockHidden = true;        // the block is not shown: incomplete, or hidden by the user
  uint8_t BusyMessageArea[kBusyMessageCells][2] = {};  // row 1 under "Deleting block..."
};

extern BlockRec Block;

// Copies of block lines of another text, before they go into the current one, take the current
// text's codes for the characters they stand for (each text has its own extra characters). Set
// by the file commands, which know every text's table; nullptr: the codes go as they stand.
extern void (*ConvertCopiedLines)(LineRec* first, LineRec* last, const LineRec* source);
// The text that holds `line` is marked changed: a block moved or deleted out of another text
// changes that text, not only the current one. Set by the file commands, which keep every text's
// flag; nullptr: the one text there is, the current one.
extern void (*MarkTextOfLineChanged)(const LineRec* line);

void InitBlock();  // no block: Block = BlockRec{}

// Both marks are set and BlockEnd is BlockBegin or follows it in the same text.
bool BlockEndReachable();
// The first window, in ring order from CurrentWindow, whose text holds line; nullptr for none.
WindowRec* FindLineWindow(const LineRec* line, int32_t* number = nullptr);  // and its number

void MarkBlockBegin();     // ^K B, F7
void MarkBlockEnd();       // ^K K, F8
void ToggleBlockHidden();  // ^K H
void GotoBlockBegin();     // ^Q B
void GotoBlockEnd();       // ^Q K
void CopyBlock();          // ^K C: copies below the cursor line
void MoveBlock();          // ^K V: moves the block below the cursor line
void DeleteBlock();        // ^K Y
