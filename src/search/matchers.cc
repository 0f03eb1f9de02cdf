// The matchers: the pattern compared in place with the line's characters, column by column.
//
// Within a line the next column worth comparing is the next one holding the pattern's first
// character (either case of it when case is ignored), found by a scan of the line's bytes; the
// comparison then runs there. Between lines the keyboard is polled, so Ctrl-U stops a search.
#include <cstring>

#include "keys/keyboard.h"
#include "search/regex_match.h"
#include "search/search.h"
#include "ui/progress.h"

namespace {

constexpr int32_t kNone = 0;  // no column: columns are 1-based

// The pattern as the comparison sees it: folded to capitals when case is ignored, with the
// bytes a match can start with (the first character, and when case is ignored the other case of
// the same letter, the same byte again when it has none). Made once for a pattern and a case
// setting, then used for every line.
struct Prepared {
  std::string Pattern;
  bool IgnoreCase = false;
  bool Made = false;
  std::string Compared;
  uint8_t A = 0;
  uint8_t B = 0;
};

const Prepared& Prepare(const std::string& pattern) {
  static Prepared p;
  if (p.Made && p.IgnoreCase == Search.IgnoreCase && p.Pattern == pattern) return p;
  p.Pattern = pattern;
  p.IgnoreCase = Search.IgnoreCase;
  p.Made = true;
  p.Compared = pattern;
  if (Search.IgnoreCase) {
    for (char& c : p.Compared) c = static_cast<char>(UpCaseChar(static_cast<uint8_t>(c)));
  }
  p.A = static_cast<uint8_t>(p.Compared[0]);
  p.B = Search.IgnoreCase ? DownCaseChar(p.A) : p.A;
  return p;
}

// The first column from..to (inclusive) holding ch, or kNone.
int32_t NextColumn(const LineRec* line, uint8_t ch, int32_t from, int32_t to) {
  if (from > to) return kNone;
  const void* p = std::memchr(line->Text + from, ch, static_cast<size_t>(to - from + 1));
  return p == nullptr ? kNone : static_cast<int32_t>(static_cast<const uint8_t*>(p) - line->Text);
}

// The last column from..1 holding ch, or kNone.
int32_t PrevColumn(const LineRec* line, uint8_t ch, int32_t from) {
  for (int32_t c = from; c >= 1; --c) {
    if (line->Text[c] == ch) return c;
  }
  return kNone;
}

// The rest of the comparison at col, whose first character is known to match, and the whole
// word test.
bool MatchesAt(const LineRec* line, const std::string& compared, int32_t col) {
  const int32_t len = static_cast<int32_t>(compared.size());
  const uint8_t* t = line->Text + col;
  if (Search.IgnoreCase) {
    for (int32_t i = 1; i < len; ++i) {
      if (UpCaseChar(t[i]) != static_cast<uint8_t>(compared[static_cast<size_t>(i)])) return false;
    }
  } else if (std::memcmp(t + 1, compared.data() + 1, static_cast<size_t>(len - 1)) != 0) {
    return false;
  }
  if (!Search.WholeWords) return true;
  const int32_t end = col + len - 1;
  const bool before = col == 1 || WordSeparators.test(line->Text[col - 1]);
  const bool after = end == line->Size || WordSeparators.test(line->Text[end + 1]);
  return before && after;
}

// The plain text within one line: the first match from col on, ending before the line's last
// position, or the last one at col or before; kNone when there is none.
int32_t NextPlain(const LineRec* line, const std::string& pattern, int32_t col) {
  const Prepared& p = Prepare(pattern);
  const int32_t len = static_cast<int32_t>(pattern.size());
  const int32_t last = line->Size - len;
  if (col < 1) col = 1;
  if (col > last) return kNone;
  int32_t a = NextColumn(line, p.A, col, last);
  int32_t b = p.B == p.A ? kNone : NextColumn(line, p.B, col, last);
  while (a != kNone || b != kNone) {
    const int32_t c = (b == kNone || (a != kNone && a < b)) ? a : b;
    if (MatchesAt(line, p.Compared, c)) return c;
    if (c == a) {
      a = NextColumn(line, p.A, c + 1, last);
    } else {
      b = NextColumn(line, p.B, c + 1, last);
    }
  }
  return kNone;
}

int32_t PrevPlain(const LineRec* line, const std::string& pattern, int32_t col) {
  const Prepared& p = Prepare(pattern);
  const int32_t len = static_cast<int32_t>(pattern.size());
  if (col > line->Size - len + 1) col = line->Size - len + 1;
  if (col < 1) return kNone;
  int32_t a = PrevColumn(line, p.A, col);
  int32_t b = p.B == p.A ? kNone : PrevColumn(line, p.B, col);
  while (a != kNone || b != kNone) {
    const int32_t c = a > b ? a : b;
    if (MatchesAt(line, p.Compared, c)) return c;
    if (c == a) {
      a = PrevColumn(line, p.A, c - 1);
    } else {
      b = PrevColumn(line, p.B, c - 1);
    }
  }
  return kNone;
}

}  // namespace

int32_t NextInLine(const LineRec* line, const std::string& pattern, int32_t col) {
  if (pattern.empty()) return kNone;
  if (Search.RegexSearch) return RegexNextInLine(line, col, Search.MatchLength);
  Search.MatchLength = static_cast<int32_t>(pattern.size());
  return NextPlain(line, pattern, col);
}

int32_t PrevInLine(const LineRec* line, const std::string& pattern, int32_t col) {
  if (pattern.empty()) return kNone;
  if (Search.RegexSearch) return RegexPrevInLine(line, col, Search.MatchLength);
  Search.MatchLength = static_cast<int32_t>(pattern.size());
  return PrevPlain(line, pattern, col);
}

const std::string& MatchReplacement(const LineRec* line) {
  if (!Search.RegexSearch) return Search.ReplaceText;
  static std::string expanded;
  expanded = ExpandReplacement(line, Search.ReplaceText);
  return expanded;
}

int32_t MatchAtCursorLength() {
  return Search.RegexSearch ? Search.MatchLength : static_cast<int32_t>(Search.SearchText.size());
}

// Between two lines, with more lines to search: true when Ctrl-U has stopped the search. A
// search that runs long counts the lines still ahead of it (once) and shows how far it has come.
bool SearchInterrupted(const LineRec* line, bool backward) {
  SearchProgressRec& p = Search.SearchProgress;
  ++p.Done;
  if (p.Total < 0 && ProgressDue()) {
    int64_t ahead = 0;
    for (const LineRec* q = line; q != nullptr; q = backward ? q->Prev : q->Next) ++ahead;
    p.Total = p.Done + ahead;
  }
  StepProgress(p.Done, p.Total);  // the keyboard looks go on before the count
  PollKeyboardBusy();
  if (Keyboard.AbortFlag) ReportAbort();
  return Keyboard.AbortFlag;
}

LineRec* FindForward(LineRec* line, const std::string& pattern, int32_t& col) {
  if (pattern.empty()) return nullptr;
  for (;;) {
    const int32_t c = NextInLine(line, pattern, col);
    if (c != kNone) {
      col = c;
      return line;
    }
    if (Search.RegexRanAway != nullptr) return nullptr;
    if (line->Next == nullptr || SearchInterrupted(line, false)) return nullptr;
    line = line->Next;
    col = 1;
  }
}

LineRec* FindBackward(LineRec* line, const std::string& pattern, int32_t& col) {
  if (pattern.empty()) return nullptr;
  for (;;) {
    const int32_t c = PrevInLine(line, pattern, col);
    if (c != kNone) {
      col = c;
      return line;
    }
    if (Search.RegexRanAway != nullptr) return nullptr;
    if (line->Prev == nullptr || SearchInterrupted(line, true)) return nullptr;
    line = line->Prev;
    col = line->Size + 1;  // lowered to where a match can start
  }
}
