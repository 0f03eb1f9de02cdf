// The records of the undo history, shared by its two halves: regions.cc (the lines of a step)
// and history.cc (the steps, their memory, the commands).
#pragma once

#include <cstdint>

#include "block/markers.h"
#include "text/line.h"
#include "text/window.h"

// LineRec::UndoMark of a noted line that the command freed: the history keeps the record.
constexpr uint16_t kUndoAdopted = kUndoMarkBits >> kUndoMarkShift;

// One line of a region in one of the region's two states.
struct UndoLine {
  LineRec* Line;
  // While the region is open: the line's buffer as the command found it (nullptr for a line
  // noted as taken out unchanged). Once closed: for a kept line that changed, the buffer of the
  // state the text is not in; else nullptr.
  uint8_t* Text;
  int32_t Size;
  uint16_t Flags;
  bool Kept;  // the line is in both states (the same record)
};

// Consecutive lines of one text that a step replaced: the lines between Above and Below.
struct UndoRegion {
  UndoRegion* Next;    // the next region of the step, in the order they were noted
  UndoRegion* Prev;
  WindowRec* Window;   // a window on the region's text
  LineRec* Above;      // the line before the region, untouched; nullptr at the text's start
  LineRec* Below;      // the line after it, untouched; nullptr at the text's end
  UndoLine* Lines[2];  // [0] before the step, [1] after it, in text order
  int32_t Count[2];
  uint16_t Id;         // the UndoMark of its noted lines while it is open
  bool Open;           // noted, not yet closed by UndoEnd
};

// The cursor and scroll position of one window.
struct UndoWindowView {
  WindowRec* Window;
  LineRec* TopLine;
  LineRec* CurLine;
  int32_t CursorRow, CursorCol, FirstCol, LineNo;
};

// What a step restores besides the lines: the windows, the block, the markers.
struct UndoView {
  UndoWindowView* Windows;
  int32_t WindowCount;
  WindowRec* Current;
  LineRec* BlockBegin;
  LineRec* BlockEnd;
  bool BlockHidden;
  MarkerRec Markers[kMarkerCount + 1];
};

struct UndoStep {
  UndoRegion* First;  // regions in the order they were noted
  UndoRegion* Last;
  UndoView Before, After;
  bool Typing;  // the step of a typed run
};

// Memory of the history: n bytes when the memory reserve leaves them, dropping the oldest steps
// to make room; nullptr (and the history given up) when even that is not enough.
void* UndoAlloc(int64_t n);
void UndoFree(void* p, int64_t n);
void UndoGiveUp();  // drops every step and the one being recorded (memory, or a lost line)
// A step names more separate runs of lines at once than their marks can tell apart: the history
// is given up, and the message is shown once the command is done.
void UndoOutOfMarks();

// Regions (regions.cc).
UndoRegion* NoteRegion(UndoStep* step, LineRec* first, LineRec* last, bool copy);
bool CloseRegions(UndoStep* step);          // false when the text is not what was noted
// Opens again the closed region r, the only one of the step (a typed run that goes on).
void ReopenRegion(UndoStep* step, UndoRegion* r);
void FreeRegion(UndoRegion* r, int state);  // the text is in `state` (0 before, 1 after)
void FreeOpenRegion(UndoRegion* r);         // a region given up before it was closed
// Puts the text into `state`; true when a line linked in carries the block flag.
bool ApplyRegion(UndoRegion* r, int state);
void UnlinkRegion(UndoStep* step, UndoRegion* r);
