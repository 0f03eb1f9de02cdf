// The prompt of the ^K, ^Q and ^O prefixes on screen row 1 and the read of the second key.
#include <string>

#include "edit/second_key.h"
#include "keys/keyboard.h"
#include "print/printing.h"
#include "screen/window_draw.h"
#include "ui/dialogs.h"

uint8_t PromptSaveArea[80][2];

namespace {

constexpr int32_t kPromptRow = 1;
constexpr int32_t kPromptCells = 80;
constexpr int32_t kPromptLastCol = 50;  // the column before the menu bar's right frame

constexpr uint8_t kExtendedPair = 0;  // first code of an untranslated extended key
constexpr uint8_t kAbortCode = 255;     // ReadPrefixKey's answer after Ctrl-U

}  // namespace

uint8_t ReadPrefixKey() {
  for (;;) {
    DropMouseCode();  // a click while a command waits for its second key does nothing
    if (!KeyQueueEmpty()) break;  // typed already
    RefreshWindows();
    if (Keyboard.AbortFlag) {
      ReportAbort();
      return kAbortCode;
    }
    // The redraw's own polls may have brought the key: the keys behind it stay in the BIOS
    // buffer for the command (a Ctrl-U among them is not taken here as if it were for it).
    if (MouseCodeWaiting()) continue;
    if (!KeyQueueEmpty() || PollKeyboard()) {
      if (MouseCodeWaiting()) continue;
      break;
    }
    // A Ctrl-U taken by that poll ends the wait at the flag test above, without a key.
    if (!Keyboard.AbortFlag) WaitForKeyOrPrinter();
  }
  // A paste ends the prefix as Ctrl-U would, and stays in the queue to be inserted.
  if (Keyboard.KeyQueue[Keyboard.KeyQueueTail] == kPasteCode) return kAbortCode;
  uint8_t k = TakeCode();
  if ((k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z')) return k % 32;
  return k;
}

uint8_t ReadSecondKey() {
  const uint8_t code = ReadPrefixKey();
  if (code != kExtendedPair) return code;
  if (!KeyQueueEmpty()) TakeCode();  // the scan code of the pair
  return kNoSecondKey;
}

uint8_t ReadPrefixCommand(const std::string& prompt) {
  SetWritePos(1, kPromptRow);
  SaveCells(&PromptSaveArea[0][0], kPromptCells);
  CellWriter.WriteAttr = CellWriter.HighlightAttr;
  PutString(prompt);
  const int32_t blanks = kPromptLastCol - static_cast<int32_t>(prompt.size());
  if (blanks > 0) {
    SetWritePos(static_cast<int32_t>(prompt.size()) + 1, kPromptRow);
    CellWriter.WriteAttr = CellWriter.MenuAttr;
    PutString(std::string(static_cast<size_t>(blanks), ' '));
  }
  uint8_t code = ReadSecondKey();
  // The second key selects by its Latin letter in either layout (^K then ы is ^K S).
  const uint8_t latin = LatinKeyLetter(code);
  if (latin != code) code = latin >= 'A' && latin <= 'Z' ? latin % 32 : latin;
  SetWritePos(1, kPromptRow);
  RestoreCells(&PromptSaveArea[0][0], kPromptCells);
  return code;
}
