// The undo history: every change to the text is a step that ^_ takes back and ^^ does again.
//
// A command that changes the text brackets the change with UndoBegin and UndoEnd (UndoScope does
// both) and, before it touches them, names the lines it may change, replace or remove with
// UndoNoteLines; lines it links in between them need no naming. The history keeps the line
// records themselves: a line removed by a step stays with the step, a line a step changed keeps
// the buffer of its other state there, so a step costs what it changed, and undoing or redoing
// it swaps records and buffers instead of copying text. Nested brackets make one step of
// several changes (a replace-all without query). Each step also holds the cursors of the
// windows, the block marks and the markers before and after it.
//
// The history lives on the platform heap and takes only what the memory reserve of the lines
// leaves over; a line allocation that is short of memory drops the oldest steps first.
#pragma once

#include "text/line.h"

void InitUndoHistory();  // an empty history that forgets what it held (start, a fresh heap)

void UndoBegin();
void UndoNoteLines(LineRec* first, LineRec* last);  // consecutive lines, first..last, one text
// Lines the command takes out of the text unchanged (a block deleted or moved): their records
// stay with the step, so they are kept once and never copied. A line of them that stays must
// stay unchanged.
void UndoNoteRemovedLines(LineRec* first, LineRec* last);
void UndoEnd();

// Character entry: begins the step of a typed run, or goes on with the open one (same line,
// no other key in between, no pause of a second). Ended by UndoEnd like any other step.
void UndoTypedChar(LineRec* last);  // the cursor line up to `last` may change
void UndoEndRun();  // a key other than a typed character: the typed run ends

void UndoClear();      // an empty history; the text as it stands counts as saved
void UndoMarkSaved();  // the text as it stands has been saved
void UndoCommand();    // ^_: takes the last step back (a beep when there is none)
void RedoCommand();    // ^^: does the last undone step again (a beep when there is none)

// The text store's side.
bool UndoTakeFreedLine(LineRec* line);  // FreeLine: true when the history keeps the record
bool UndoReleaseOldest();  // memory for a line is short: false when nothing was left to drop

// Brackets one command's change.
struct UndoScope {
  UndoScope() { UndoBegin(); }
  ~UndoScope() { UndoEnd(); }
  UndoScope(const UndoScope&) = delete;
  UndoScope& operator=(const UndoScope&) = delete;
};
