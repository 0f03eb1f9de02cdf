// Line records: a text is a doubly linked list of lines on the heap, each with a space-filled
// buffer whose capacity grows in 16-byte steps. A line has no stored length: its content ends
// at its last non-blank position.
#pragma once

#include <cstdint>

constexpr int32_t kMaxLineSize = 32751;  // the largest capacity a line can have
// The most characters a line holds: what reading a file takes, so every line the editing
// commands make can be read back.
constexpr int32_t kMaxLineChars = 32750;
constexpr uint16_t kInBlock = 0x0001;    // Flags bit 0: the line lies in the marked block
constexpr uint16_t kSoftBreak = 0x0002;  // Flags bit 1: ended by word wrap, paragraph goes on
// Memory that must stay free after a line allocation, so dialogs and saving still work.
constexpr int32_t kNewLineReserve = 4128;  // for a new line (4096 + record and rounding)
constexpr int32_t kGrowLineReserve = 4096;  // beyond the rounded buffer when a line grows

struct LineRec {
  LineRec* Next;   // following line; nullptr for the last line
  LineRec* Prev;   // preceding line; nullptr for the first line
  uint8_t* Text;   // Size + 1 bytes; characters at 1..Size, position 0 unused
  int16_t Size;    // capacity: a multiple of 16, minus 1 (15, 31, ..., 32751); 16 bits hold it
  uint16_t Flags;  // kInBlock, kSoftBreak
  // Unique for the run (wraps after 2^32 lines): tells a live line from a freed one that left
  // its address to a new line, so a stale reference (a marker) is never taken for a new line.
  uint32_t Serial;
};
// Every line of a text costs a record: 32 bytes, a heap block of its own without padding.
static_assert(sizeof(LineRec) == 32, "a line record takes 32 bytes");

LineRec* NewLine(int32_t n);             // capacity >= n, all blanks; nullptr when memory is short
bool GrowLine(LineRec* line, int32_t n);  // true when Size >= n afterwards
void FreeLine(LineRec* line);
bool InsertLineAfterCursor(int32_t n);  // new CurLine after the cursor line of CurrentWindow
void UnlinkLineRefs(LineRec* line);      // moves windows, block ends and markers off the line
void ClearBlockFlags();
void RecountCursorRows();
void AutoIndentLine();
int32_t NextTextId();

// Helpers on the space-filled buffer.
int32_t LastNonBlank(const LineRec* line);  // 0 for a blank line
bool IsBlankLine(const LineRec* line);

extern int32_t TextIdCounter;     // next value NextTextId hands out (0..32766)
extern uint32_t LineSerialCounter;  // next LineRec::Serial
