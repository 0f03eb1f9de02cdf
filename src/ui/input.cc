// The dialogs: a yes/no question, line entry and number entry.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/pc.h"
#include "screen/adapter.h"
#include "screen/cells.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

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

  void Take() {
    BiosGetCursor(Col, Row, Shape);
    BiosSetCursorShape(Display.StartCursorShape);
  }
  void Restore() const {
    BiosSetCursorShape(Shape);
    BiosSetCursorPos(Col, Row);
  }
};

constexpr uint8_t kMoreLeft = 17, kMoreRight = 16;  // the marks of a field's hidden text

std::string RightAligned(int32_t n, int32_t width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", static_cast<int>(width), static_cast<int>(n));
  return buf;
}

}  // namespace

void InitDialogGlobals() {
  InitCells();
  Dialogs = DialogsRec{};
  Messages = MessagesRec{};
}

uint8_t AskYesNo(int32_t row, const std::string& question) {
  int32_t len = static_cast<int32_t>(question.size());
  int32_t left = 40 - len / 2;
  int32_t width = len + 5;
  int32_t top = row;
  int cursorCol = 0, cursorRow = 0;
  uint16_t shape = 0;
  BiosGetCursor(cursorCol, cursorRow, shape);
  int32_t cursorLine = cursorRow + 1;
  if (cursorLine >= row && cursorLine <= row + 2) top = cursorLine + 1;

  DrawBox(left, top, width, 3);
  SetWritePos(left + 2, top + 1);
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  PutString(question);
  uint8_t key;
  do {
    key = WaitCommandKey();
  } while (key != kEsc && key != 'N' && key != 'Y');
  RemoveBox(left, top, width, 3);
  return key;
}

namespace {

// The cells of a field that shows `text` from index `first`: blanks after its end, and the marks
// of more text beyond the field's ends.
std::string FieldCells(const std::string& text, size_t first, size_t width) {
  std::string cells = text.substr(std::min(first, text.size()), width);
  cells.resize(width, ' ');
  if (first > 0) cells.front() = static_cast<char>(kMoreLeft);
  if (first + width < text.size()) cells.back() = static_cast<char>(kMoreRight);
  return cells;
}

// The first index a field of `width` cells shows so that the insertion point (0-based) stays in
// view, a cell away from a mark; the field moves only as far as it must.
size_t FieldStart(size_t first, size_t insertAt, size_t length, size_t width) {
  if (length < width || width < 3) return 0;
  if (insertAt < first + 1) first = insertAt > 0 ? insertAt - 1 : 0;
  if (insertAt + 2 > first + width) first = insertAt + 2 - width;
  return std::min(first, length + 1 - width);
}

// Line entry in a field of `width` cells: at most `typeLimit` characters typed, a result cut to
// `resultLimit`. A text longer than the field scrolls (FieldStart), and so does one that fills it
// when more may be typed; a shorter one is drawn as it stands.
// How a line's keys are read.
enum class LineKeys {
  Typed,        // through the layout, as text is typed
  Plain,        // plain keys, upper-cased
  PlainLatin,   // plain keys as the Latin letters on them, upper-cased
};

std::string EnterLine(int32_t col, int32_t row, int32_t width, size_t typeLimit, size_t resultLimit,
                      const std::string& defaultText, LineKeys keys) {
  std::string text = defaultText;
  bool first = true;
  size_t pos = text.size() + 1;  // the insertion point, 1-based
  size_t shownFrom = 0;          // the text's first character in the field
  const size_t cells = static_cast<size_t>(std::max(width, 0));
  SavedCursor cursor;
  cursor.Take();

  uint8_t key;
  do {
    SetWritePos(col, row);
    if (text.size() < cells || (text.size() == cells && typeLimit <= cells)) {
      shownFrom = 0;
      PutString(text);
      if (text.size() < cells) PutString(std::string(cells - text.size(), ' '));
    } else {
      shownFrom = FieldStart(shownFrom, pos - 1, text.size(), cells);
      PutString(FieldCells(text, shownFrom, cells));
    }
    BiosSetCursorPos(col + static_cast<int32_t>(pos - shownFrom) - 2, row - 1);

    switch (keys) {
      case LineKeys::Typed: key = WaitTypedKey(); break;
      case LineKeys::Plain: key = UpCaseChar(WaitKey()); break;
      case LineKeys::PlainLatin: key = WaitCommandKey(); break;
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
    } else if (Dialogs.InputCharSet.test(key) && (text.size() < typeLimit || first)) {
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
  if (key == kEsc) return kEscString;
  if (text.size() > resultLimit) text.resize(resultLimit);
  return text;
}

}  // namespace

std::string InputLine(int32_t col, int32_t row, int32_t maxLen, const std::string& defaultText,
                      bool plainKeys, bool latinLetters) {
  const LineKeys keys = !plainKeys ? LineKeys::Typed : latinLetters ? LineKeys::PlainLatin : LineKeys::Plain;
  return EnterLine(col, row, maxLen, static_cast<size_t>(std::max(maxLen, 0)), kMaxInputText,
                   defaultText, keys);
}

std::string InputName(int32_t col, int32_t row, int32_t width, const std::string& dosDefault) {
  const std::string typed = EnterLine(col, row, width, kMaxPathLength, kMaxPathLength,
                                      DosShownName(dosDefault), LineKeys::Typed);
  return typed == kEscString ? typed : DosTypedName(typed);
}

std::string InputMask(int32_t col, int32_t row, int32_t width, const std::string& defaultText) {
  return EnterLine(col, row, width, kMaxPathLength, kMaxPathLength, defaultText, LineKeys::Plain);
}

std::string ShortenedPath(const std::string& path, size_t width) {
  if (path.size() <= width) return path;
  const bool dos = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
  const char sep = dos ? '\\' : '/';
  const std::string head = dos ? path.substr(0, 3)
                           : path.compare(0, 2, "~/") == 0 ? "~/"
                           : path[0] == '/' ? "/"
                                            : "";
  const std::string dots = "...";
  if (width <= head.size() + dots.size()) return path.substr(path.size() - width);
  std::string tail = path.substr(path.size() - (width - head.size() - dots.size()));
  // From the start of a name: no part of a name shown as if it were one.
  size_t at = tail.find(sep);
  if (at != std::string::npos && at > 0) tail.erase(0, at);
  return head + dots + tail;
}

std::string ShownPath(const std::string& dosPath, size_t width) {
  return ShortenedPath(DosShownName(dosPath), width);
}

bool InputNumber(int32_t& value, int32_t min, int32_t max, int32_t col, int32_t row,
                 const std::string& prompt, uint8_t* itemText) {
  SavedCursor cursor;
  cursor.Take();
  SetWritePos(col, row);
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  PutString(prompt);
  CellWriter.WriteAttr = CellWriter.DialogAttr;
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
      if (n < kDigitLimit) n = n * 10 + (key - '0');
    } else if (key == kBackspace || key == kLeft) {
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
