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
// Flags bits 2-15: while a command that may change the line runs, the undo history's mark on it
// (0 otherwise). A command that sets a line's flags keeps these bits; a copy never takes them.
constexpr uint16_t kUndoMarkBits = 0xFFFC;
constexpr int kUndoMarkShift = 2;
// Memory that must stay free after a line allocation, so dialogs and saving still work.
constexpr int32_t kNewLineReserve = 4128;  // for a new line (4096 + record and rounding)
constexpr int32_t kGrowLineReserve = 4096;  // beyond the rounded buffer when a line grows

// Every line of a text costs a record: 28 bytes, packed to 4-byte alignment so that no padding
// rounds it up to 32 (the heap hands out blocks in 4-byte steps); a million lines save 4 MB.
#pragma pack(push, 4)
struct LineRec {
  LineRec* Next;   // following line; nullptr for the last line
  LineRec* Prev;   // preceding line; nullptr for the first line
  uint8_t* Text;   // Size + 1 bytes; characters at 1..Size, position 0 unused
  int16_t Size;    // capacity: a multiple of 16, minus 1 (15, 31, ..., 32751); 16 bits hold it
  uint16_t Flags;  // kInBlock, kSoftBreak, the undo mark (kUndoMarkBits)
};
#pragma pack(pop)
static_assert(sizeof(LineRec) == 28, "a line record takes 28 bytes");

inline uint16_t UndoMarkOf(const LineRec* line) { return line->Flags >> kUndoMarkShift; }
inline void SetUndoMark(LineRec* line, uint16_t mark) {
  line->Flags = static_cast<uint16_t>((line->Flags & ~kUndoMarkBits) | (mark << kUndoMarkShift));
}

LineRec* NewLine(int32_t n);             // capacity >= n, all blanks; nullptr when memory is short
bool GrowLine(LineRec* line, int32_t n);  // true when Size >= n afterwards
int32_t CapacityFor(int32_t n);  // the Size a line made or grown for n characters gets
void FreeLine(LineRec* line);
bool InsertLineAfterCursor(int32_t n);  // new CurLine after the cursor line of CurrentWindow
void UnlinkLineRefs(LineRec* line);      // moves windows, block ends and markers off the line
void ClearBlockFlags();
void RecountCursorRows();
int32_t NextTextId();

// Helpers on the space-filled buffer.
int32_t LastNonBlank(const LineRec* line);  // 0 for a blank line
bool IsBlankLine(const LineRec* line);

extern int32_t TextIdCounter;     // next value NextTextId hands out (0..32766)
extern uint64_t LinesMade;  // line records made in the run: no text has more lines
void InitLineCounts();      // both at 0, as at start-up
