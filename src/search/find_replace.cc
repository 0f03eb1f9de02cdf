// The find and replace runs over the current window's text, and the replacement of one match.
#include <algorithm>
#include <cstring>
#include <optional>

#include "edit/cursor.h"
#include "frame/keyboard.h"
#include "frame/main_loop.h"
#include "platform/pc.h"
#include "screen/output.h"
#include "screen/window_draw.h"
#include "search/search.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "undo/undo.h"

std::string SearchText;
std::string ReplaceText;
std::string SearchOptions;
bool IgnoreCase = false;
bool WholeWords = false;
bool SearchFailed = false;
bool LastWasReplace = false;

namespace {

constexpr int32_t kIndicatorCells = 50;  // row 1 up to the status box
constexpr uint8_t kLineTooLongMessage = 35;
constexpr int32_t kQuestionRow = 10;
constexpr uint8_t kBlank = ' ';

// The options of this run, with IgnoreCase and WholeWords set for the matchers.
SearchSwitches TakeOptions() {
  SearchSwitches s = ReadSearchOptions(SearchOptions);
  IgnoreCase = s.IgnoreCase;
  WholeWords = s.WholeWords;
  return s;
}

// One search from the cursor, under " Searching..." on row 1 with the cursor hidden; col is
// the column it starts from and, when a line is found, the match's first column.
bool ReplacingAll = false;  // a replace through the whole text without asking runs

LineRec* SearchOnce(bool backward, int32_t& col) {
  SetCursorShape(kCursorHidden);
  uint8_t saved[kIndicatorCells * 2];
  SetWritePos(1, 1);
  SaveCells(saved, kIndicatorCells);
  std::string note = " Searching...";
  note.resize(kIndicatorCells, ' ');
  WriteAttr = HighlightAttr;
  PutString(note);
  // A search of its own counts from here; within a whole replace the replace's count goes on.
  if (!ReplacingAll) SearchProgress = SearchProgressRec{};
  BeginProgress(14, 1, true);  // after " Searching..."
  WindowRec* w = CurrentWindow;
  LineRec* found = backward ? FindBackward(w->CurLine, SearchText, col)
                            : FindForward(w->CurLine, SearchText, col);
  EndProgress();
  SetWritePos(1, 1);
  RestoreCells(saved, kIndicatorCells);
  SetCursorShape(StartCursorShape);
  return found;
}

// The found line becomes the cursor line, on the window's first row.
void GoToMatch(LineRec* line, int32_t col, bool backward) {
  WindowRec* w = CurrentWindow;
  StepLineNoTo(w, line, backward);
  w->TopLine = line;
  w->CurLine = line;
  w->CursorCol = col < 1 ? 1 : col;
  w->CursorRow = 1;
}

// The window redrawn with the match in view and the hardware cursor on its first character.
void ShowMatch() {
  KeepCursorVisible();
  RefreshWindows();
  const WindowRec* w = CurrentWindow;
  SetCursorPos(w->CursorCol - w->FirstCol, w->TopRow + w->CursorRow - 1);
}

}  // namespace

void InitSearchGlobals() {
  SearchText.clear();
  ReplaceText.clear();
  SearchOptions.clear();
  IgnoreCase = false;
  WholeWords = false;
  SearchFailed = false;
  LastWasReplace = false;
}

void RunFind() {
  if (SearchText.empty()) return;
  const int32_t len = static_cast<int32_t>(SearchText.size());
  SearchFailed = false;
  LastWasReplace = false;
  RefreshWindows();
  const SearchSwitches s = TakeOptions();
  if (s.Global) {
    if (s.Backward) {
      TextBottom();
    } else {
      TextTop();
    }
  }
  for (int32_t i = 0; i < s.Count; ++i) {
    int32_t col = CurrentWindow->CursorCol;
    if (s.Backward) --col;
    LineRec* found = SearchOnce(s.Backward, col);
    if (found == nullptr) {
      SearchFailed = true;
      if (!StoppedByCtrlU()) ReportError(kNotFoundMessage);
      return;
    }
    GoToMatch(found, s.Backward ? col : col + len, s.Backward);
    SearchFailed = false;
    RecountCursorRows();
  }
}

void RunReplace() {
  if (SearchText.empty()) return;
  const int32_t len = static_cast<int32_t>(SearchText.size());
  const int32_t replacementLen = static_cast<int32_t>(ReplaceText.size());
  LastWasReplace = true;
  SearchFailed = true;
  const SearchSwitches s = TakeOptions();
  std::optional<UndoScope> oneStep;  // without questions, all replacements are one step
  if (s.NoQuery) oneStep.emplace();
  int32_t n = s.Count;
  if (s.Global) {
    if (s.Backward) {
      TextBottom();
    } else {
      TextTop();
    }
    n = kMaxSearchCount;
  }
  // Through the whole text without asking: one progress for all of it, on the status box.
  struct WholeReplace {
    bool On;
    explicit WholeReplace(bool on) : On(on) {
      if (!On) return;
      ReplacingAll = true;
      SearchProgress = SearchProgressRec{};
      BeginProgress(0, 0, true);
    }
    ~WholeReplace() {
      if (!On) return;
      EndProgress();
      ReplacingAll = false;
    }
  } whole(s.Global && s.NoQuery);
  for (int32_t i = 0; i < n; ++i) {
    int32_t col = CurrentWindow->CursorCol;
    if (s.Backward) --col;
    LineRec* found = SearchOnce(s.Backward, col);
    if (found == nullptr) break;
    GoToMatch(found, col, s.Backward);
    SearchFailed = false;
    bool replaced = false;
    if (!s.NoQuery) {
      RecountCursorRows();
      CountLineNumbers();  // the status box shows the match's line while the question waits
      ShowMatch();
      const uint8_t answer = AskYesNo(kQuestionRow, "Replace (Y/N)");
      if (answer == kEsc) return;
      if (answer == 'Y') {
        if (!ReplaceAtCursor()) break;
        replaced = true;
      }
    } else {
      // The screen follows only while no key waits: typing ahead speeds the replacing up.
      if (!PollKeyboard()) ShowMatch();
      if (AbortFlag) {
        ReportAbort();
        return;
      }
      if (!ReplaceAtCursor()) break;
      replaced = true;
      if (!PollKeyboard()) RefreshWindows();
    }
    if (!s.Backward) CurrentWindow->CursorCol += replaced ? replacementLen : len;
  }
  if (SearchFailed && !StoppedByCtrlU()) ReportError(kNotFoundMessage);
  EmptyKeyQueue();
}

bool ReplaceAtCursor() {
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  const int32_t p = w->CursorCol;
  const int32_t len = static_cast<int32_t>(SearchText.size());
  const int32_t r = static_cast<int32_t>(ReplaceText.size());
  UndoScope step;
  UndoNoteLines(line, line);
  // Only the characters count, never the blanks behind the last of them: the line may hold what
  // reading it back takes. A match may reach into those blanks, so the replacement's own last
  // character counts too.
  const int32_t last = LastNonBlank(line);
  int32_t shown = r;
  while (shown > 0 && ReplaceText[static_cast<size_t>(shown - 1)] == ' ') --shown;
  const int32_t tail = last >= p + len ? last - (p + len) + 1 : 0;  // characters behind the match
  const int64_t end = tail > 0 ? int64_t{p} + r + tail - 1 : int64_t{p} - 1 + shown;
  if (end > kMaxLineChars || (end > line->Size && !GrowLine(line, static_cast<int32_t>(end)))) {
    ReportError(kLineTooLongMessage);
    return false;
  }
  TextChanged = true;
  uint8_t* t = line->Text;
  std::memmove(t + p + r, t + p + len, static_cast<size_t>(tail));
  // The replacement as far as the line reaches: what lies beyond it is blanks anyway.
  std::memcpy(t + p, ReplaceText.data(), static_cast<size_t>(std::min(r, line->Size - p + 1)));
  const int32_t after = p + r + tail;  // blanks from here on
  if (after <= line->Size) std::memset(t + after, kBlank, static_cast<size_t>(line->Size - after + 1));
  return true;
}
