// The spelling commands and the spelling box. The checker itself (src/spell/) is asked only
// whether a word is known and what it could be.
#include "edit/spell_check.h"

#include <algorithm>
#include <vector>

#include "edit/replace_text.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "print/printing.h"
#include "screen/edit_area.h"
#include "screen/output.h"
#include "screen/spell_marks.h"
#include "screen/window_draw.h"
#include "spell/spell_words.h"
#include "spell/spelling.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

constexpr int32_t kBoxCol = 9;
constexpr int32_t kBoxWidth = 64;
constexpr int32_t kInnerWidth = kBoxWidth - 4;  // one blank inside each side of the frame
constexpr int32_t kContextRows = 4;  // lines shown above a misspelling brought into view
constexpr int32_t kPollBytes = 4096;  // text looked at between two polls of the keyboard
constexpr int32_t kBriefWidth = 49;  // the message line's width on row 1

enum class BoxAnswer { Replaced, Next, Stop };

// The command may go on: the dictionaries are loaded (a missing language said once).
bool SpellingReady() {
  for (int m = StartSpelling(); m != 0; m = StartSpelling()) {
    ShowMessage(m);
    if (m == kMsgNoDictionaries) return false;
  }
  return true;
}

// Shows message n on row 1 until the next key, which is then executed as usual.
void ShowBriefMessage(int n) {
  uint8_t saved[kScreenCols * 2];
  SetWritePos(1, 1);
  SaveCells(saved, kScreenCols);
  std::string line = MessageText(n) + std::string(kBriefWidth, ' ');
  line.resize(kBriefWidth);
  CellWriter.WriteAttr = CellWriter.HighlightAttr;
  PutString(line);
  while (!PollKeyboard() && !Keyboard.AbortFlag) {
    if (!PrintJob.Printing) HostWaitEvent();
  }
  SetWritePos(1, 1);
  RestoreCells(saved, kScreenCols);
}

bool IsCapital(uint8_t ch) { return UpCaseChar(ch) == ch; }

bool IsLetter(uint8_t ch) { return IsLatinLetter(ch) || IsCyrillicLetter(ch); }

// Scrolls w sideways so the cursor column is shown (without the idle pass's keyboard polls,
// which would take the box's answer into the queue).
void KeepColumnVisible(WindowRec* w) {
  if (w->CursorCol > TextWidth && w->FirstCol + TextWidth - 2 < w->CursorCol) {
    w->FirstCol = w->CursorCol - TextWidth + 1;
  }
  if (w->CursorCol < w->FirstCol) w->FirstCol = w->CursorCol;
}

// Puts the cursor on column `col` of `line` (the lines below CurLine counted by `down`), the
// line brought into the window when it is not shown, and draws the window.
void ShowAt(LineRec* line, int32_t down, int32_t col) {
  WindowRec* w = CurrentWindow;
  const int32_t height = w->BottomRow - w->TopRow;
  int32_t row = 1;
  const LineRec* p = w->TopLine;
  while (p != nullptr && p != line && row < height) {
    p = p->Next;
    ++row;
  }
  if (p != line) {
    LineRec* top = line;
    row = 1;
    while (row <= kContextRows && top->Prev != nullptr) {
      top = top->Prev;
      ++row;
    }
    w->TopLine = top;
  }
  w->CurLine = line;
  w->CursorRow = row;
  w->CursorCol = col;
  if (w->LineNo > 0) w->LineNo += down;
  KeepColumnVisible(w);
  DrawWindowFull(w);
  SetCursorPos(w->CursorCol - w->FirstCol, w->TopRow + w->CursorRow - 1);
  CursorDirty = true;
}

// The printing markers inside the word, in order: they stay behind a replacement.
std::string InnerMarkers(const LineRec* line, const SpellWordRec& word) {
  std::string markers;
  for (int32_t c = word.Begin; c <= word.End; ++c) {
    if (IsPrintingMarker(line->Text[c])) markers.push_back(static_cast<char>(line->Text[c]));
  }
  return markers;
}

// Replaces the word; `resume` gets the column behind the new text. False when refused.
bool ReplaceWord(LineRec* line, const SpellWordRec& word, const std::string& text,
                 int32_t& resume) {
  const std::string fresh = KeepCasePattern(word.Letters, text) + InnerMarkers(line, word);
  if (!ReplaceLineText(line, word.Begin, word.End - word.Begin + 1, fresh)) return false;
  resume = word.Begin + static_cast<int32_t>(fresh.size());
  CurrentWindow->CursorCol = resume;
  KeepColumnVisible(CurrentWindow);
  DrawWindowFull(CurrentWindow);
  CursorDirty = true;
  return true;
}

// The box, placed above or below the word's row so the word stays in sight.
struct SpellBoxRec {
  int32_t Row;
  int32_t Height;
  int32_t KeysRow;  // the row of the key line
};

SpellBoxRec PlaceBox(size_t suggestions) {
  SpellBoxRec b{};
  b.Height = 4 + static_cast<int32_t>(std::max<size_t>(suggestions, 1));
  const int32_t wordRow = CurrentWindow->TopRow + CurrentWindow->CursorRow;
  b.Row = wordRow <= 13 ? wordRow + 1 : wordRow - b.Height;
  b.Row = std::clamp(b.Row, 2, EditArea.ScreenRows - b.Height + 1);
  b.KeysRow = b.Row + b.Height - 2;
  return b;
}

void PutInBox(int32_t row, const std::string& text) {
  std::string shown = text;
  shown.resize(kInnerWidth, ' ');
  SetWritePos(kBoxCol + 2, row);
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  PutString(shown);
}

std::string KeyLine(size_t suggestions) {
  std::string keys;
  if (suggestions == 1) keys = "1 Replace  ";
  if (suggestions > 1) keys = "1-" + std::to_string(suggestions) + " Replace  ";
  return keys + "R Retype  I Ignore  A Add  Space Next  ESC Stop";
}

void DrawSpellBox(const SpellBoxRec& b, const SpellWordRec& word,
                  const std::vector<std::string>& suggestions) {
  DrawBox(kBoxCol, b.Row, kBoxWidth, b.Height);
  PutInBox(b.Row + 1, "Unknown word: " + word.Letters);
  if (suggestions.empty()) PutInBox(b.Row + 2, "  (no suggestions)");
  for (size_t i = 0; i < suggestions.size(); ++i) {
    PutInBox(b.Row + 2 + static_cast<int32_t>(i), "  " + std::to_string(i + 1) + " " +
                                                      suggestions[i]);
  }
  PutInBox(b.KeysRow, KeyLine(suggestions.size()));
}

// The text typed for R; empty after ESC.
std::string AskReplacement(const SpellBoxRec& b, const SpellWordRec& word) {
  const std::string prompt = "Replace by: ";
  PutInBox(b.KeysRow, prompt);
  Dialogs.InputCharSet = TextChars();
  const int32_t col = kBoxCol + 2 + static_cast<int32_t>(prompt.size());
  std::string text = InputLine(col, b.KeysRow, kInnerWidth - static_cast<int32_t>(prompt.size()),
                               word.Letters, false);
  return text == kEscString ? std::string() : text;
}

// Opens the box on the word (the cursor on it) and acts on the answer. `resume` gets the column
// the search goes on from.
BoxAnswer SpellingBox(LineRec* line, const SpellWordRec& word, int32_t& resume) {
  const std::vector<std::string> suggestions = WordSuggestions(word.Letters);
  const SpellBoxRec b = PlaceBox(suggestions.size());
  DrawSpellBox(b, word, suggestions);
  resume = word.End + 1;
  BoxAnswer answer = BoxAnswer::Stop;
  for (bool asking = true; asking;) {
    const WindowRec* w = CurrentWindow;
    SetCursorPos(w->CursorCol - w->FirstCol, w->TopRow + w->CursorRow - 1);
    // A key typed ahead (taken into the queue while the text was searched) answers first; a
    // click answers nothing.
    DropMouseCode();
    const uint8_t key =
        KeyQueueEmpty() ? WaitCommandKey() : UpCaseChar(LatinKeyLetter(TakeCode()));
    std::string text;
    if (key >= '1' && key < '1' + suggestions.size()) {
      text = suggestions[key - '1'];
    } else if (key == 'R') {
      text = AskReplacement(b, word);
      PutInBox(b.KeysRow, KeyLine(suggestions.size()));
      if (text.empty()) continue;
    } else if (key == 'I') {
      IgnoreWord(word.Letters);
      ForgetSpellMarks();
      answer = BoxAnswer::Next;
      break;
    } else if (key == 'A') {
      const int rc = AddPersonalWord(word.Letters);
      if (rc != 0) ShowMessage(rc);
      ForgetSpellMarks();
      answer = BoxAnswer::Next;
      break;
    } else if (key == ' ') {
      answer = BoxAnswer::Next;
      break;
    } else if (key == kEsc) {
      answer = BoxAnswer::Stop;
      break;
    } else {
      Beep();
      continue;
    }
    // A replacement: the box goes first, so the window shows the changed line.
    RemoveBox(kBoxCol, b.Row, kBoxWidth, b.Height);
    if (ReplaceWord(line, word, text, resume)) return BoxAnswer::Replaced;
    DrawSpellBox(b, word, suggestions);
  }
  RemoveBox(kBoxCol, b.Row, kBoxWidth, b.Height);
  // The rows under the box are put out again whole: on the CGA graphics path the cells the box
  // saved read back blank where they were drawn inverted (marks, the block).
  DrawWindowFull(CurrentWindow);
  return answer;
}

}  // namespace

std::string KeepCasePattern(const std::string& word, const std::string& replacement) {
  int32_t letters = 0, capitals = 0;
  bool firstCapital = false;
  for (char c : word) {
    const auto ch = static_cast<uint8_t>(c);
    if (!IsLetter(ch)) continue;
    if (letters == 0) firstCapital = IsCapital(ch);
    ++letters;
    if (IsCapital(ch)) ++capitals;
  }
  std::string out = replacement;
  if (letters > 1 && capitals == letters) {
    for (char& c : out) c = static_cast<char>(UpCaseChar(static_cast<uint8_t>(c)));
  } else if (firstCapital) {
    for (char& c : out) {
      const auto ch = static_cast<uint8_t>(c);
      if (!IsLetter(ch)) continue;
      c = static_cast<char>(UpCaseChar(ch));
      break;
    }
  }
  return out;
}

void CheckWordAtCursor() {
  if (!SpellingReady()) return;
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  SpellWordRec word;
  if (!SpellWordAt(line->Text, LastNonBlank(line), w->CursorCol, word)) return;
  if (!word.Checked || WordKnown(word.Letters)) {
    ShowBriefMessage(kMsgWordKnown);
    return;
  }
  ShowAt(line, 0, word.Begin);
  int32_t resume = 0;
  SpellingBox(line, word, resume);
}

bool NextMisspelling(LineRec*& line, int32_t& down, int32_t& from, SpellWordRec& word) {
  int32_t sincePoll = 0;
  for (; line != nullptr; line = line->Next, ++down, from = 1) {
    const int32_t n = LastNonBlank(line);
    while (NextSpellWord(line->Text, n, from, word)) {
      from = word.End + 1;
      if (word.Checked && !WordKnown(word.Letters)) return true;
    }
    sincePoll += n + 1;
    if (sincePoll >= kPollBytes && line->Next != nullptr) {
      sincePoll = 0;
      PollKeyboard();
      if (Keyboard.AbortFlag) {
        ReportAbort();
        return false;
      }
    }
  }
  return false;
}

void FindNextMisspelling() {
  if (!SpellingReady()) return;
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  // A word the cursor stands in is looked at whole.
  SpellWordRec word;
  int32_t from = w->CursorCol;
  if (SpellWordAt(line->Text, LastNonBlank(line), from, word) && word.Begin <= from &&
      from <= word.End) {
    from = word.Begin;
  }
  int32_t down = 0;
  while (NextMisspelling(line, down, from, word)) {
    ShowAt(line, down, word.Begin);
    down = 0;
    if (SpellingBox(line, word, from) == BoxAnswer::Stop) return;
  }
  if (!StoppedByCtrlU()) ShowMessage(kMsgNoMoreMisspellings);  // after ^U its message is shown already
}
