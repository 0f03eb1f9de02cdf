// The journals of unsaved changes: while an open text of a file has changes not saved, what
// the undo history records of them (the lines a step replaced, as they stand after it) is kept
// in a file of its own for that text (each text's journal independent of the others'), so that
// a crash loses at most about two seconds of typing. The changes are gathered as the commands
// end and handed to the journal's store in the idle pass; the store writes and syncs them in the
// background.
#pragma once

#include <cstdint>
#include <string>

#include "text/line.h"

// The current text now stands as its file on disk (opened, saved, or made new): the journal
// kept for it so far is removed, a new one begins with the next change.
void JournalBeginText();
// The text begun is one recovered from the journal at the host path `path`: the text's own
// journal takes its place (`sameName`: at the same name), and it goes once that is made.
void JournalAdopt(const std::string& path, bool sameName);
// No journal is kept for the current text from now on (cleared to a text with no file), and one
// kept so far is removed.
void JournalEndText();
// Every text was saved or abandoned on the way out: every text's journal is removed.
void JournalDiscard();

// A fresh start of the program: no journal is kept yet, those left open by an earlier run in
// this process are let go of and stay.
void InitJournal();

// The undo history's side. A step (done, undone or done again) has put the lines between above
// and below (nullptr: the text's start, its end) in place of `removed` lines; `any` is a line of
// the step's text. Called for each region after the whole step.
void JournalNoteRegion(LineRec* above, LineRec* below, int32_t removed, LineRec* any);
void JournalEndStep();  // the step's regions are all noted
// After each command: the cursor line, when its number is kept, becomes the line a step finds
// its place from, so that the first change after a jump walks no more than a step next to the
// last one (a place found from the text's start walks to it).
void JournalCommandEnded();
// Lines walked so far to find the places of steps in the text (for the tests and benchmarks).
uint64_t JournalLinesWalked();
// The text changed in a way the history could not follow: the journal takes the whole text.
void JournalLost();

// The idle pass: what gathered for each text goes to the store, each into its text's journal.
void JournalIdle();
