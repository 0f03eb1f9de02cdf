// Several texts at once: each open text has a window of its own in the ring (at most
// kMaxTexts), and the state of its file (name, form, changes, its table of extra characters)
// goes with it. The file state of the current text is the file commands' globals; a text that
// is not current keeps its own in its record, and a switch of windows exchanges the two, so a
// switch costs a copy of records, never a walk of a text.
#pragma once

#include <cstdint>
#include <string>

#include "text/window.h"

void InitOpenTexts();  // the first text's window is the only one (after the first window made)

// The file state of the window's text is made the globals' (the current text's own, or
// another's for a moment: asking about it, an emergency copy).
void BindText(WindowRec* w);
// Whether the text of w has unsaved changes.
bool TextOfWindowChanged(const WindowRec* w);
// The window whose text is the host file `name` names (a DOS path, however it names it), other
// than `except`; nullptr when no other text is that file.
WindowRec* WindowOfFile(const std::string& name, const WindowRec* except);
// A new window for a text, made current, its text empty and without a file; the prompt of the
// open command will offer `offered`. nullptr (after the message) when nine texts are open or
// memory is short.
WindowRec* NewTextWindow(const std::string& offered);
// The current window and its (empty) text go; `to` (or, when it is nullptr or gone, the window
// shown before, else the previous text) becomes current.
void CloseTextWindow(WindowRec* to);
// What the open command decided for the window it ran in, done once its box is gone.
enum class OpenEnd { Stay, CloseWindow, GoToOther };
void EndOpenInWindow(OpenEnd end, WindowRec* other);
// The header line of a band: "[2/3] name" with the changed mark.
std::string TextTitle(const WindowRec* w);

// The commands: ^K E (open a file in a window of its own), ^K N and F6 (the next window),
// Alt-1 .. Alt-9 (window n), ^K O (two bands, or one again).
void OpenTextCommand();
void NextTextCommand();
void GotoTextCommand(int32_t n);
void BandsCommand();
