// The note on row 1 and the header's changed mark.
#include "ui/row_note.h"

#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

// The row-1 note and what the header shows.
struct RowNoteState {
  bool Shown = false;        // a note stands on row 1 until the next key
  std::string Text;          // what it says
  bool HeaderMarked = false;  // the header last drawn showed the changed mark
};
RowNoteState Note;

// The note's cells: as many as a message takes with its "Press ESC".
constexpr int32_t kNoteWidth = 49;

}  // namespace

void InitRowNote() { Note = RowNoteState{}; }

void ShowRowNote(const std::string& text) {
  // Set off by a blank, as the messages' texts are.
  std::string line = " " + text.substr(0, kMessageTextRoom) + std::string(kNoteWidth, ' ');
  line.resize(kNoteWidth);
  WriteAttr = HighlightAttr;
  SetWritePos(1, 1);
  PutString(line);
  Note.Shown = true;
  Note.Text = text;
}

void ClearRowNote() {
  if (!Note.Shown) return;
  Note.Shown = false;
  ShowFileHeader();
}

bool RowNoteShown() { return Note.Shown; }

std::string RowNoteText() { return Note.Shown ? Note.Text : std::string(); }

void KeepChangedMark() {
  if (Note.Shown || Note.HeaderMarked == TextChanged) return;
  ShowFileHeader();
}

// ShowFileHeader tells what it drew.
void NoteHeaderMark(bool marked) { Note.HeaderMarked = marked; }

std::string SavedNote(int64_t lines) {
  return "Saved: " + std::to_string(lines) + (lines == 1 ? " line" : " lines");
}
