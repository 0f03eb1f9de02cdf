// Row 1: the file header (the file's name, its form when not the editor's own, the changed mark),
// and a note that says what a command did ("Saved: 42 lines"): shown in the message colours
// without a beep or "Press ESC", it stays until the next key, which puts the file header back.
#pragma once

#include <cstdint>
#include <string>

void ShowFileHeader();

void InitRowNote();  // no note, no mark (called by InitGlobals)
void ShowRowNote(const std::string& text);
// The next key has come: the header is shown again where the note stood.
void ClearRowNote();
bool RowNoteShown();
std::string RowNoteText();  // what the note standing says; "" for none

// Keeps the header's changed mark in step with TextChanged (the main loop calls it after each
// command); the header is not drawn over a note.
void KeepChangedMark();

// ShowFileHeader says whether the header it drew carries the mark.
void NoteHeaderMark(bool marked);

// "Saved: N lines" for a text of n lines ("Saved: 1 line").
std::string SavedNote(int64_t lines);
