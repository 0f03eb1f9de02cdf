// The file header on row 1, the note that stands in its place, and the header's changed mark.
#include "files/row_note.h"

#include "files/file_commands.h"
#include "files/text_form.h"
#include "platform/pc.h"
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

constexpr size_t kHeaderWidth = 50;  // the header covers columns 1-50 of row 1
const std::string kChangedMark = "*";  // after the name while the text has unsaved changes

}  // namespace

void ShowFileHeader() {
  const std::string lead = "File: ";
  // The form the text is saved in, when it is not the editor's own: kept in sight however long
  // the name is, and so is the end of the path, the file's own name. A legacy encoding shows
  // under its name.
  const std::string form = NoFile || FileForm != TextForm::Utf8 ? ""
                           : DosFileEncoding().empty() ? " UTF-8"
                                                       : " " + DosFileEncoding();
  const bool marked = TextChanged;
  const std::string mark = marked ? kChangedMark : "";
  // With several texts open: which one this is, and how many, after the name.
  const int32_t texts = TextCount();
  const std::string place = texts > 1 ? " [" + std::to_string(TextNumber(CurrentWindow)) + "/" +
                                            std::to_string(texts) + "]"
                                      : "";
  std::string text = lead + (NoFile ? "<None>"
                                    : ShownPath(CurrentFileName, kHeaderWidth - lead.size() -
                                                                     form.size() - mark.size() -
                                                                     place.size()));
  text += mark;
  text += form;
  text += place;
  NoteHeaderMark(marked);
  text.resize(kHeaderWidth, ' ');
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  SetWritePos(1, 1);
  PutString(text);
}

void InitRowNote() { Note = RowNoteState{}; }

void ShowRowNote(const std::string& text) {
  // Set off by a blank, as the messages' texts are.
  std::string line = " " + text.substr(0, kMessageTextRoom) + std::string(kNoteWidth, ' ');
  line.resize(kNoteWidth);
  CellWriter.WriteAttr = CellWriter.HighlightAttr;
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
