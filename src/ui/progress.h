// Long work that shows how far it has come.
//
// A command that may run long (reading or writing a file, a search, a block command) opens a
// progress once its busy text is on the screen, reports its steps as it goes, and closes it at
// the end:
//
//   BeginProgress(32, 11, false);      // the cell after "Reading the file. Please wait"
//   for (...) StepProgress(done, total);
//   EndProgress();
//
// Each step asks the keyboard now and then, so the terminal is brought up to date while the
// work runs (the busy text shows at once). Once the work has run about a second, the percentage
// done shows a few times a second, and work that Ctrl-U can stop takes the keys from then on as
// a search takes them, so that Ctrl-U is noticed (AbortFlag); other work leaves them waiting.
// The percentage goes after the busy text, in its box, where it has room (col > 0), otherwise on
// the status box's lower frame. EndProgress puts back the cells it covered, so the screen is as
// it would have been without it.
#pragma once

#include <cstdint>

constexpr int32_t kProgressCells = 5;         // "  45%"
// Timer ticks (18.2 a second, BiosTickCount).
constexpr uint32_t kProgressDelayTicks = 18;  // about a second before the percentage shows
constexpr uint32_t kProgressEveryTicks = 4;   // then again every 0.22 s at most

// col, row: where the percentage goes (1-based); col 0 for the status box. ctrlUStops: the
// work stops at AbortFlag, so keys are taken while the percentage shows. Begun again inside a
// progress (a replace's searches), nothing new begins: the steps go on reporting to the outer
// one, and the inner EndProgress ends nothing.
void BeginProgress(int32_t col, int32_t row, bool ctrlUStops);
// done of total steps are done (bytes, lines); cheap enough to call for every line. A total of
// 0 or less (not counted yet) shows nothing, but the keyboard and the terminal are still looked
// at, so that the busy text shows.
void StepProgress(int64_t done, int64_t total);
void EndProgress();
// The work under way was begun as work that Ctrl-U stops (a part shared with work that it
// cannot stop, such as the copy a save makes of its file, asks this before it stops).
bool CtrlUStopsWork();
// For work whose total costs a count (a search through the rest of the text): true once the
// work has run long enough for its percentage to show (looked at every so many calls), so that
// the count is made only then.
bool ProgressDue();
// Work in parts (a save: the backup copy, then the lines): the steps reported from now on fill
// the percentages from `from` to `to` of the whole, so that it never goes back.
void ProgressPart(int from, int to);
