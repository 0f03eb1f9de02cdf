// Line numbers and the ends of each text, kept up to date by the commands that know what they
// did to the text, so that no key has to walk it. A command that does not know leaves every
// window to the idle recount (CountLineNumbers), which walks the text once.
#pragma once

#include <cstdint>

#include "text/line.h"
#include "text/window.h"

// Around one command of the main loop: the command's effect is not known until it says so.
void BeginCommand();
void NoteCommandKeptLineNumbers();
// A command that did not say so: every window of the text it began in and of the current one
// is recounted (a command that changed another text as well calls ForgetLineNumbers).
void EndCommand();

void ForgetLineNumbers();  // every window and text is recounted in the idle pass

// Line `added` was linked in after `line` of CurrentWindow's text; `line` removed from it (its
// own links still name its former neighbours). The cursor's LineNo stays the caller's job.
void NoteLineAdded(const LineRec* line, LineRec* added);
void NoteLinesAdded(const LineRec* line, LineRec* last, int32_t n);  // n lines, `last` the last
void NoteLineRemoved(const LineRec* line);

// Before w's cursor goes to `target`, a line of its text at or after the cursor line (before
// it, `backward`): LineNo follows by counting the lines between.
void StepLineNoTo(WindowRec* w, const LineRec* target, bool backward);

// w's cursor line lies at or after `from`, whose number is fromNo: LineNo is counted from there.
void CountLineNoFrom(WindowRec* w, const LineRec* from, int32_t fromNo);

// The first and last line of w's text, walking only when they are not kept.
LineRec* FirstLineOf(WindowRec* w);
LineRec* LastLineOf(WindowRec* w);

// Counts w's line number and its text's ends by walking, polling the keyboard at every line
// with `poll`; false (nothing stored) when a code arrived on the way.
bool CountWindowLines(WindowRec* w, bool poll);

// The check: every kept number and end against a full count. Run after each command while
// CheckLineNumbers is set (debug builds and the tests set it); each disagreement counts.
bool LineNumbersAgree();
extern bool CheckLineNumbers;
extern int32_t LineNumberFaults;
