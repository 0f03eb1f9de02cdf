// Spelling marks: the unknown words of the visible rows drawn in an attribute of their own.
// Lines are checked in idle time, a row at a time; a line is checked again when it changes.
#pragma once

#include <cstdint>

#include "text/window.h"

// Whether the marks show, and in what attribute.
struct SpellMarksRec {
  bool SpellMarksOn = false;  // ^O S; off at start unless saved on
  // 0Ch: light red in colour, bright on a monochrome adapter; on the CGA graphics path, which
  // tells attributes only by inversion, 3Ch: the word is drawn inverted.
  uint8_t SpellMarkAttr = 0x0C;
};

extern SpellMarksRec SpellMarks;

void InitSpellMarks();  // off, nothing checked: SpellMarks = SpellMarksRec{}
// Turns the marks on or off; turning them on loads the dictionaries and stays off when there
// are none (the message said why).
void SetSpellMarks(bool on);
void ToggleSpellMarks();
// The checker's verdicts changed (a word ignored or added): every line is checked again.
void ForgetSpellMarks();

// Sets SpellMarkAttr in attrs[1..80] over the unknown words of `line` as shown by `w`, when the
// line has been checked as it now stands.
void MarkSpellCells(const WindowRec* w, const LineRec* line, uint8_t* attrs);
// Idle work: checks the visible lines not checked as they stand, one at a time; false when a key
// arrived first.
bool CheckSpellRows();
