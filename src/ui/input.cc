// The dialogs: a yes/no question, line entry and number entry.
#include <cstdio>
#include <string>

#include "frame/main_loop.h"
#include "platform/pc.h"
#include "ui/dialogs.h"

namespace {

// Runs the modal dialogs as loops that show the current state, wait for a key and apply it, until
// an answer, Enter or ESC ends them. AskYesNo works inside a box from DrawBox, while the two entry
// dialogs write straight to the screen and borrow the hardware cursor through SavedCursor.
// InputLine paints in the WriteAttr already in force and filters typed characters by InputCharSet,
// so a caller sets both beforehand.
constexpr uint8_t kBackspace = 8, kEnter = 13, kDel = 127, kLeft = 19, kRight = 4;
constexpr size_t kMaxInputText = 80;
constexpr int32_t kNumberFieldWidth = 5;
constexpr int32_t kDigitLimit = 3276;  // a further digit would pass what 16 bits hold

// The hardware cursor as a dialog found it, put back when the dialog ends.
struct SavedCursor {
  int Col = 0;
  int Row = 0;
  uint16_t Shape = 0;

  // The old shape has to be read before StartCursorShape replaces it.
  void Take() {
    BiosGetCursor(Col, Row, Shape);
    BiosSetCursorShape(StartCursorShape);
  }
  void Restore() const {
    BiosSetCursorShape(Shape);
    BiosSetCursorPos(Col, Row);
  }
};

std::string RightAligned(int32_t n, int32_t width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", static_cast<int>(width), static_cast<int>(n));
  return buf;
}

}  // namespace

uint8_t AskYesNo(int32_t row, const std::string& question) {
  int32_t len = static_cast<int32_t>(question.size());
  // Centres the box on column 40: a question of 20 characters gives left 30 and width 25, so the
  // text fills columns 32 to 51 and the frame ends at 54.
  int32_t left = 40 - len / 2;
  int32_t width = len + 5;
  int32_t top = row;
  int cursorCol = 0, cursorRow = 0;
  uint16_t shape = 0;
  BiosGetCursor(cursorCol, cursorRow, shape);
  int32_t cursorLine = cursorRow + 1;
  // Moves the box below the cursor line if it would cover it. With row 10 and BIOS row 11, the
  // cursor line is 12, so top becomes 13.
  if (cursorLine >= row && cursorLine <= row + 2) top = cursorLine + 1;

  DrawBox(left, top, width, 3);
  SetWritePos(left + 2, top + 1);
  WriteAttr = PromptAttr;
  PutString(question);
  uint8_t key;
  do {
    key = WaitCommandKey();
  } while (key != kEsc && key != 'N' && key != 'Y');
  RemoveBox(left, top, width, 3);
  return key;
}

std::string InputLine(int32_t col, int32_t row, int32_t maxLen, const std::string& defaultText,
                      bool plainKeys, bool latinLetters) {
  std::string text = defaultText;
  // While this is true, a typed character replaces the whole default text; an editing key pressed
  // first keeps the default for editing.
  bool first = true;
  size_t pos = text.size() + 1;  // the insertion point, 1-based
  SavedCursor cursor;
  cursor.Take();

  uint8_t key;
  do {
    SetWritePos(col, row);
    PutString(text);
    int32_t blanks = maxLen - static_cast<int32_t>(text.size());
    // Blanks out what a longer text left behind after a deletion.
    if (blanks > 0) PutString(std::string(blanks, ' '));
    // BIOS positions count from 0, while col and pos count from 1: col 10 with pos 1 gives 9.
    BiosSetCursorPos(col + static_cast<int32_t>(pos) - 2, row - 1);

    if (!plainKeys) {
      key = WaitTypedKey();
    } else {
      key = latinLetters ? WaitCommandKey() : UpCaseChar(WaitKey());
    }
    if (key == kBackspace) {
      if (pos > 1) {
        text.erase(pos - 2, 1);
        --pos;
      }
    } else if (key == kDel) {
      if (pos <= text.size()) text.erase(pos - 1, 1);
    } else if (key == kLeft) {
      if (pos > 1) --pos;
    } else if (key == kRight) {
      if (pos <= text.size()) ++pos;
    } else if (InputCharSet.test(key) &&
               (static_cast<int32_t>(text.size()) < maxLen || first)) {
      if (first) {
        text.clear();
        pos = 1;
      }
      text.insert(pos - 1, 1, static_cast<char>(key));
      ++pos;
    }
    first = false;
  } while (key != kEnter && key != kEsc);

  cursor.Restore();
  // ESC has its own result, so the caller can tell it from an empty text confirmed with Enter.
  if (key == kEsc) return kEscString;
  if (text.size() > kMaxInputText) text.resize(kMaxInputText);
  return text;
}

// Edits a copy of value and stores it only when Enter confirms a number within min and max; ESC
// leaves value and itemText as they were.
bool InputNumber(int32_t& value, int32_t min, int32_t max, int32_t col, int32_t row,
                 const std::string& prompt, uint8_t* itemText) {
  SavedCursor cursor;
  cursor.Take();
  SetWritePos(col, row);
  WriteAttr = PromptAttr;
  PutString(prompt);
  WriteAttr = DialogAttr;
  int32_t fieldCol = col + static_cast<int32_t>(prompt.size());
  int32_t n = value;
  bool first = true;
  bool accepted = false;

  for (;;) {
    SetWritePos(fieldCol, row);
    PutString(RightAligned(n, kNumberFieldWidth));
    BiosSetCursorPos(fieldCol + kNumberFieldWidth - 2, row - 1);

    uint8_t key = WaitTypedKey();
    if (key >= '0' && key <= '9') {
      if (first) n = 0;
      // At 3275 a 9 still gives 32759; from 3276 on, further digits are ignored.
      if (n < kDigitLimit) n = n * 10 + (key - '0');
    } else if (key == kBackspace || key == kLeft) {
      // Integer division drops the last digit: 123 becomes 12.
      n /= 10;
    }
    first = false;
    if (key == kEsc) break;
    if (key == kEnter) {
      if (n > max || n < min) {
        Beep();
        continue;
      }
      accepted = true;
      break;
    }
  }

  if (accepted) {
    value = n;
    // The number goes just before the text's last character, which stays. With length 20, bytes 15
    // to 19 are written; the minimum length of 6 keeps the length byte at index 0 out of reach.
    if (itemText != nullptr && itemText[0] >= kNumberFieldWidth + 1) {
      std::string shown = RightAligned(n, kNumberFieldWidth);
      int last = itemText[0];
      for (int i = 0; i < kNumberFieldWidth; ++i) {
        itemText[last - kNumberFieldWidth + i] = static_cast<uint8_t>(shown[i]);
      }
    }
  }
  cursor.Restore();
  return accepted;
}
