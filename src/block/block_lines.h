// Line-level pieces of the block commands: a detached chain of line copies, and taking a line
// out of its text.
#pragma once

#include "text/line.h"

// Copies linked to each other but to no text: First->Prev and Last->Next are nullptr.
struct LineChain {
  LineRec* First = nullptr;
  LineRec* Last = nullptr;
};

// Copies the lines from begin through end (each with the same capacity, characters and flags;
// kInBlock dropped unless keepInBlock). False when memory ran short: nothing is left allocated.
bool CopyLines(const LineRec* begin, const LineRec* end, bool keepInBlock, LineChain& chain);
void FreeChain(LineChain& chain);
// Links the whole chain after line; the chain is empty afterwards.
void LinkChainAfter(LineRec* line, LineChain& chain);
// The only line of a text, and blank: a copy goes into it instead of below it.
bool IsLoneBlankLine(const LineRec* line);
// Puts the chain's first copy into the lone blank line `line`, already grown to its capacity,
// links the rest after it and releases that first copy; the chain is empty afterwards.
void MergeChainInto(LineRec* line, LineChain& chain);
// Takes line out of its text: its neighbours are linked to each other, every reference moves
// off it (UnlinkLineRefs) and it is released. The only line of a text is blanked instead (its
// flags cleared) and stays; false in that case.
bool TakeLineOut(LineRec* line);
// Where the block lies from line, a line outside it: -1 above, +1 below, 0 in another text.
// Walks both ways at once, so a block near the line is found near it.
int BlockSide(const LineRec* line);
