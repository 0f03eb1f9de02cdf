// Showing numbered messages on row 1 and reporting errors.
#include "ui/messages.h"

#include "keys/keyboard.h"
#include "platform/pc.h"
#include "ui/dialogs.h"

// Shows a numbered message, beeps, and blocks until ESC is read, then puts the screen back.
// ShowMessage and ReportError both end in ShowMessageWith, which borrows row 1, while
// ShowMessageBox draws a box for longer details. Both displays record the number in
// Messages.LastMessage and take their text from MessageText.
MessagesRec Messages;

namespace {

constexpr char kPressEscText[] = " - Press ESC ";
// The line ends two columns before the menu frame's edge.
constexpr int32_t kMessageWidth = kMessageTextRoom + static_cast<int32_t>(sizeof kPressEscText) - 1;
static_assert(kMessageWidth == 49);
const std::string kPressEsc = kPressEscText;

// Reads keys straight from the keyboard until the one just read is ESC with nothing behind it.
void WaitForEscape() {
  for (;;) {
    BiosKey key = BiosReadKey();
    if (key.Char == kEsc && !BiosKeyWaiting()) return;
  }
}

}  // namespace

void ShowMessageBox(int n, const std::string& detail) {
  Messages.LastMessage = static_cast<uint8_t>(n);
  Beep();
  constexpr int32_t kTop = 10, kInner = kScreenCols - 4;
  DrawBox(1, kTop, kScreenCols, 4);
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  SetWritePos(3, kTop + 1);
  std::string text = MessageText(n);
  // A text of blanks only makes the search return npos, so the erase empties it.
  text.erase(0, text.find_first_not_of(' '));
  PutString(text.substr(0, kInner));
  std::string line = detail;
  const size_t room = kInner - kPressEsc.size();
  // Three characters make way for the dots, so the cut detail and kPressEsc together fill kInner
  // exactly.
  if (line.size() > room) line = line.substr(0, room - 3) + "...";
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  SetWritePos(3, kTop + 2);
  PutString(line);
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  PutString(kPressEsc);
  WaitForEscape();
  RemoveBox(1, kTop, kScreenCols, 4);
}

void ReportError(uint8_t n) {
  EmptyKeyQueue();
  ShowMessage(n);
}

bool ShowMessage(int n) { return ShowMessageWith(n, ""); }

bool ShowMessageWith(int n, const std::string& detail) {
  // Set before the test for 0, so ShowMessage(0) clears the remembered number.
  Messages.LastMessage = static_cast<uint8_t>(n);
  if (n == 0) return false;
  CellWriter.WriteAttr = CellWriter.HighlightAttr;
  Beep();
  std::string text = MessageText(n);
  if (!detail.empty()) text += " " + detail;
  // The blanks fill a short line up to 49 cells; a 40-character text makes 53 with kPressEsc and
  // loses the last 4.
  std::string line = text + kPressEsc + std::string(80, ' ');
  line.resize(kMessageWidth);
  uint8_t saved[kScreenCols * 2];
  SetWritePos(1, 1);
  SaveCells(saved, kScreenCols);
  PutString(line);
  WaitForEscape();
  // PutString moved the write position, so it returns to the saved row's start before the restore.
  SetWritePos(1, 1);
  RestoreCells(saved, kScreenCols);
  return true;
}
