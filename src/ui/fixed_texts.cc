// The file header, the menu hints, the cursor shape and the graphics-mode cursor.
#include <string>

#include "files/file_commands.h"
#include "files/text_form.h"
#include "platform/pc.h"
#include "screen/adapter.h"
#include "screen/output.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/row_note.h"

namespace {

constexpr size_t kHeaderWidth = 50;  // the header covers columns 1-50 of row 1
const std::string kChangedMark = "*";  // after the name while the text has unsaved changes
constexpr int32_t kHintCol = 58, kHintRow = 3;

void WriteHint(const std::string& hint) {
  WriteAttr = DialogAttr;
  SetWritePos(kHintCol, kHintRow);
  PutString(hint);
}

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
  std::string text = lead + (NoFile ? "<None>"
                                    : ShownPath(CurrentFileName, kHeaderWidth - lead.size() -
                                                                         form.size() - mark.size()));
  text += mark;
  text += form;
  NoteHeaderMark(marked);
  text.resize(kHeaderWidth, ' ');
  WriteAttr = DialogAttr;
  SetWritePos(1, 1);
  PutString(text);
}

void ShowMenuHint() { WriteHint("ESC for pulldown menu"); }

void ShowMenuExitHint() { WriteHint("  ESC to exit menu   "); }

uint16_t GetCursorShape() {
  int col = 0, row = 0;
  uint16_t shape = 0;
  BiosGetCursor(col, row, shape);
  return shape;
}

void SetCursorShape(uint16_t shape) { BiosSetCursorShape(shape); }

void PlaceGraphicsCursor() {
  if (Display.DisplayMode != 1 || WindowRing == nullptr) return;
  const WindowRec* w = WindowRing->Next;
  ShowBlockCursor(w->CursorCol - w->FirstCol, w->TopRow + w->CursorRow - 1);
}
