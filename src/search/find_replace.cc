// The find and replace runs over the current window's text, and the replacement of one match.
#include <cstdint>
#include <optional>

#include "edit/cursor.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "screen/adapter.h"
#include "screen/output.h"
#include "screen/window_draw.h"
#include "search/line_splice.h"
#include "search/regex_match.h"
#include "search/search.h"
#include "text/extra_chars.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "undo/undo.h"

SearchRec Search;

namespace {

constexpr int32_t kIndicatorCells = 50;  // row 1 up to the status box
constexpr int32_t kQuestionRow = 10;

// The options of this run, with IgnoreCase, WholeWords and RegexSearch set for the matchers.
SearchSwitches TakeOptions() {
  SearchSwitches s = ReadSearchOptions(Search.SearchOptions);
  Search.IgnoreCase = s.IgnoreCase;
  Search.WholeWords = s.WholeWords;
  Search.RegexSearch = s.Regex;
  Search.RegexRanAway = nullptr;
  return s;
}

// With R the pattern compiled for the run; false, with the message saying why and where, when it
// does not compile (nothing moves then).
bool PatternReady(const SearchSwitches& s) {
  if (!s.Regex) return true;
  std::string error;
  const size_t used = MessageText(kMsgBadPattern).size() + 1;
  const size_t room = used < kMessageTextRoom ? kMessageTextRoom - used : 0;
  // The codes a UTF-8 text lends to characters the set lacks stand for those characters.
  const char32_t* extras = TextExtras.Count > 0 ? TextExtras.Char : nullptr;
  if (CompileRegex(Search.SearchText, s.IgnoreCase, error, room, extras)) return true;
  EmptyKeyQueue();
  ShowMessageWith(kMsgBadPattern, error);
  return false;
}

// After a run: the message for a match that ran away, with the number of its line; true when
// there was one.
bool ReportRunaway() {
  if (Search.RegexRanAway == nullptr) return false;
  int64_t n = 1;
  for (const LineRec* p = Search.RegexRanAway->Prev; p != nullptr; p = p->Prev) ++n;
  EmptyKeyQueue();
  ShowMessageWith(kMsgPatternTooComplex, std::to_string(n));
  Search.RegexRanAway = nullptr;
  return true;
}

// " Searching..." on row 1 with the cursor hidden, while it lives; the cells are put back.
struct SearchingNote {
  uint8_t Saved[kIndicatorCells * 2];
  SearchingNote() {
    SetCursorShape(kCursorHidden);
    SetWritePos(1, 1);
    SaveCells(Saved, kIndicatorCells);
    std::string note = " Searching...";
    note.resize(kIndicatorCells, ' ');
    CellWriter.WriteAttr = CellWriter.HighlightAttr;
    PutString(note);
  }
  ~SearchingNote() {
    SetWritePos(1, 1);
    RestoreCells(Saved, kIndicatorCells);
    SetCursorShape(Display.StartCursorShape);
  }
  SearchingNote(const SearchingNote&) = delete;
  SearchingNote& operator=(const SearchingNote&) = delete;
};

// One search from the cursor under the searching note; col is the column it starts from and,
// when a line is found, the match's first column.
LineRec* SearchOnce(bool backward, int32_t& col) {
  SearchingNote note;
  Search.SearchProgress = SearchProgressRec{};
  BeginProgress(14, 1, true);  // after " Searching..."
  WindowRec* w = CurrentWindow;
  LineRec* found = backward ? FindBackward(w->CurLine, Search.SearchText, col)
                            : FindForward(w->CurLine, Search.SearchText, col);
  EndProgress();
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

void InitSearchGlobals() { Search = SearchRec{}; }

void RunFind() {
  if (Search.SearchText.empty()) return;
  Search.SearchFailed = false;
  Search.LastWasReplace = false;
  RefreshWindows();
  const SearchSwitches s = TakeOptions();
  if (!PatternReady(s)) {
    Search.SearchFailed = true;
    return;
  }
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
      Search.SearchFailed = true;
      if (!ReportRunaway() && !StoppedByCtrlU()) ReportError(kMsgSearchNotFound);
      return;
    }
    // After the match; after an empty one, a position further, so the next step moves on.
    const int32_t after = col + (Search.MatchLength > 0 ? Search.MatchLength : 1);
    GoToMatch(found, s.Backward ? col : after, s.Backward);
    Search.SearchFailed = false;
    RecountCursorRows();
  }
}

void RunReplace() {
  if (Search.SearchText.empty()) return;
  Search.LastWasReplace = true;
  Search.SearchFailed = true;
  const SearchSwitches s = TakeOptions();
  if (!PatternReady(s)) return;
  // Without questions the whole replace is one step, the cursor before G moved it included.
  std::optional<UndoScope> oneStep;
  if (s.NoQuery) oneStep.emplace();
  int64_t n = s.Count;
  if (s.Global) {
    if (s.Backward) {
      TextBottom();
    } else {
      TextTop();
    }
    // Without questions every match; a replace that asks stops at the largest count.
    n = s.NoQuery ? INT64_MAX : kMaxSearchCount;
  }
  if (s.NoQuery) {
    {
      // One progress for all of it, on the status box.
      SearchingNote note;
      Search.SearchProgress = SearchProgressRec{};
      BeginProgress(0, 0, true);
      ReplaceWithoutQuery(s.Backward, n);
      EndProgress();
    }
    RecountCursorRows();
    if (ReportRunaway() || StoppedByCtrlU()) return;
    if (Search.SearchFailed) ReportError(kMsgSearchNotFound);
    EmptyKeyQueue();
    return;
  }
  for (int64_t i = 0; i < n; ++i) {
    int32_t col = CurrentWindow->CursorCol;
    if (s.Backward) --col;
    LineRec* found = SearchOnce(s.Backward, col);
    if (found == nullptr) break;
    GoToMatch(found, col, s.Backward);
    Search.SearchFailed = false;
    const int32_t len = Search.MatchLength;
    RecountCursorRows();
    CountLineNumbers();  // the status box shows the match's line while the question waits
    ShowMatch();
    const uint8_t answer = AskYesNo(kQuestionRow, "Replace (Y/N)");
    if (answer == kEsc) return;
    int32_t step = len;  // forward: the next search starts just after the match
    if (answer == 'Y') {
      const int32_t r = static_cast<int32_t>(MatchReplacement(found).size());
      if (!ReplaceAtCursor()) break;
      step = r;
    }
    // An empty match moves on by one position, so the replacing always ends.
    if (len == 0) ++step;
    if (!s.Backward) CurrentWindow->CursorCol += step;
  }
  if (ReportRunaway()) return;
  if (Search.SearchFailed && !StoppedByCtrlU()) ReportError(kMsgSearchNotFound);
  EmptyKeyQueue();
}

bool ReplaceAtCursor() {
  WindowRec* w = CurrentWindow;
  LineRec* line = w->CurLine;
  UndoScope step;
  UndoNoteLines(line, line);
  if (!SpliceMatch(line, w->CursorCol, MatchAtCursorLength(), MatchReplacement(line), GrowLine)) {
    ReportError(kMsgNoMemory);
    return false;
  }
  TextChanged = true;
  return true;
}
