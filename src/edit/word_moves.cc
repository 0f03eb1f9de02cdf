// Word-wise cursor movement: ^A knows word characters and the rest, ^F also tells blanks from
// other signs, so that a run of punctuation is a stop of its own.
#include <array>

#include "edit/cursor.h"
#include "text/extra_chars.h"
#include "text/window.h"

namespace {

struct CodeRange {
  uint8_t First;
  uint8_t Last;
};

// The codes that make up words: apostrophe, digits, Latin letters and the Russian letters of
// the program's own character set.
constexpr CodeRange kWordCharRanges[] = {
    {39, 39}, {48, 57}, {65, 90}, {97, 122}, {128, 175}, {224, 241},
};

constexpr std::array<bool, 256> MakeWordCharTable() {
  std::array<bool, 256> table{};
  for (const CodeRange& r : kWordCharRanges) {
    for (int c = r.First; c <= r.Last; ++c) table[c] = true;
  }
  return table;
}

constexpr std::array<bool, 256> kWordChars = MakeWordCharTable();

constexpr int kBlankClass = 1;
constexpr int kWordClass = 2;
constexpr int kOtherClass = 3;

// The character at the cursor; positions beyond the line's capacity read as blanks.
uint8_t CharAtCursor() {
  const WindowRec* w = CurrentWindow;
  if (w->CursorCol < 1 || w->CursorCol > w->CurLine->Size) return ' ';
  return w->CurLine->Text[w->CursorCol];
}

void LimitCursorToSize() {
  WindowRec* w = CurrentWindow;
  if (w->CursorCol > w->CurLine->Size) w->CursorCol = w->CurLine->Size;
}

}  // namespace

bool IsWordChar(uint8_t ch) {
  return kWordChars[ch] || IsExtraLatinLetter(ch) || IsExtraCyrillicLetter(ch);
}

int CharClass(uint8_t ch) {
  if (ch == ' ') return kBlankClass;
  return IsWordChar(ch) ? kWordClass : kOtherClass;
}

void WordLeft() {
  WindowRec* w = CurrentWindow;
  if (w->CursorCol == 1) {
    if (w->CurLine->Prev == nullptr) return;
    StepUp();
    const LineRec* line = w->CurLine;
    int32_t p = line->Size;
    while (p > 0 && line->Text[p] == ' ') --p;
    if (p < line->Size) ++p;
    w->CursorCol = p;
    return;
  }
  LimitCursorToSize();
  const uint8_t* text = w->CurLine->Text;
  int32_t c = w->CursorCol;
  if (!IsWordChar(text[c])) {
    while (c > 0 && !IsWordChar(text[c])) --c;
    if (c != 0) {
      while (c > 0 && IsWordChar(text[c])) --c;
    }
  } else if (IsWordChar(text[c - 1])) {
    --c;
    while (c > 0 && IsWordChar(text[c])) --c;
  } else {
    --c;
    while (c > 0 && !IsWordChar(text[c])) --c;
    while (c > 0 && IsWordChar(text[c])) --c;
  }
  w->CursorCol = c + 1;
}

void WordRight() {
  WindowRec* w = CurrentWindow;
  if (AtTextEnd()) return;
  LimitCursorToSize();
  bool crossedRun = false;
  if (CharAtCursor() == ' ') {
    const LineRec* line = w->CurLine;
    int32_t p = w->CursorCol;
    while (p <= line->Size && line->Text[p] == ' ') ++p;
    if (p > line->Size) {
      if (line->Next != nullptr) {
        w->CursorCol = line->Size;
        StepForward();
        return;
      }
    } else {
      w->CursorCol = p;
    }
  } else {
    const int cls = CharClass(CharAtCursor());
    while (CharClass(CharAtCursor()) == cls && !AtTextEnd()) StepForward();
    crossedRun = true;
  }
  if (CharAtCursor() != ' ') return;
  while (w->CursorCol < w->CurLine->Size && CharAtCursor() == ' ') StepForward();
  if (!crossedRun || CharAtCursor() != ' ') return;
  // Nothing but blanks follows the crossed run: stop right behind it.
  const LineRec* line = w->CurLine;
  int32_t p = w->CursorCol;
  while (p > 0 && line->Text[p] == ' ') --p;
  ++p;
  if (p > line->Size) p = line->Size;
  w->CursorCol = p;
}
