// Showing numbered messages on row 1 and reporting errors.
#include "ui/messages.h"

#include "frame/keyboard.h"
#include "platform/pc.h"
#include "ui/dialogs.h"

std::string MessageFilePath;
uint8_t LastMessage = 0;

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

void ReportError(uint8_t n) {
  EmptyKeyQueue();
  ShowMessage(n);
}

bool ShowMessage(int n) { return ShowMessageWith(n, ""); }

bool ShowMessageWith(int n, const std::string& detail) {
  LastMessage = static_cast<uint8_t>(n);
  if (n == 0) return false;
  WriteAttr = HighlightAttr;
  Beep();
  std::string text = MessageText(n);
  if (!detail.empty()) text += " " + detail;
  std::string line = text + kPressEsc + std::string(80, ' ');
  line.resize(kMessageWidth);
  uint8_t saved[kScreenCols * 2];
  SetWritePos(1, 1);
  SaveCells(saved, kScreenCols);
  PutString(line);
  WaitForEscape();
  SetWritePos(1, 1);
  RestoreCells(saved, kScreenCols);
  return true;
}
