// The matchers: the pattern compared in place with the line's characters, column by column.
//
// Within a line the next column worth comparing is the next one holding the pattern's first
// character (either case of it when case is ignored), found by a scan of the line's bytes; the
// comparison then runs there. Between lines the keyboard is polled, so Ctrl-U stops a search.
#include <cstring>

#include "frame/keyboard.h"
#include "search/search.h"
#include "ui/progress.h"

namespace {

constexpr int32_t kNone = 0;  // no column: columns are 1-based

// The pattern as the comparison sees it: folded to capitals when case is ignored.
std::string Compared(const std::string& pattern) {
  if (!IgnoreCase) return pattern;
  std::string folded = pattern;
  for (char& c : folded) c = static_cast<char>(UpCaseChar(static_cast<uint8_t>(c)));
  return folded;
}

// The bytes a match can start with: the first character, and when case is ignored the other
// case of the same letter (the same byte again when it has none).
struct FirstBytes {
  uint8_t A;
  uint8_t B;
};

FirstBytes FirstBytesOf(const std::string& compared) {
  const uint8_t first = static_cast<uint8_t>(compared[0]);
  if (!IgnoreCase) return {first, first};
  return {first, DownCaseChar(first)};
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
  if (IgnoreCase) {
    for (int32_t i = 1; i < len; ++i) {
      if (UpCaseChar(t[i]) != static_cast<uint8_t>(compared[static_cast<size_t>(i)])) return false;
    }
  } else if (std::memcmp(t + 1, compared.data() + 1, static_cast<size_t>(len - 1)) != 0) {
    return false;
  }
  if (!WholeWords) return true;
  const int32_t end = col + len - 1;
  const bool before = col == 1 || WordSeparators.test(line->Text[col - 1]);
  const bool after = end == line->Size || WordSeparators.test(line->Text[end + 1]);
  return before && after;
}

// Between two lines, with more lines to search: true when Ctrl-U has stopped the search. A
// search that runs long counts the lines still ahead of it (once) and shows how far it has come.
bool Interrupted(const LineRec* line, bool backward) {
  SearchProgressRec& p = SearchProgress;
  ++p.Done;
  if (p.Total < 0 && ProgressDue()) {
    int64_t ahead = 0;
    for (const LineRec* q = line; q != nullptr; q = backward ? q->Prev : q->Next) ++ahead;
    p.Total = p.Done + ahead;
  }
  StepProgress(p.Done, p.Total);  // the keyboard looks go on before the count
  PollKeyboardBusy();
  if (AbortFlag) ReportAbort();
  return AbortFlag;
}

}  // namespace

SearchProgressRec SearchProgress;

LineRec* FindForward(LineRec* line, const std::string& pattern, int32_t& col) {
  if (pattern.empty()) return nullptr;
  const std::string compared = Compared(pattern);
  const FirstBytes first = FirstBytesOf(compared);
  const int32_t len = static_cast<int32_t>(pattern.size());
  if (col < 1) col = 1;
  for (;;) {
    // A forward match ends before the line's last position.
    const int32_t last = line->Size - len;
    if (col <= last) {
      int32_t a = NextColumn(line, first.A, col, last);
      int32_t b = first.B == first.A ? kNone : NextColumn(line, first.B, col, last);
      while (a != kNone || b != kNone) {
        const int32_t c = (b == kNone || (a != kNone && a < b)) ? a : b;
        if (MatchesAt(line, compared, c)) {
          col = c;
          return line;
        }
        if (c == a) {
          a = NextColumn(line, first.A, c + 1, last);
        } else {
          b = NextColumn(line, first.B, c + 1, last);
        }
      }
    }
    if (line->Next == nullptr || Interrupted(line, false)) return nullptr;
    line = line->Next;
    col = 1;
  }
}

LineRec* FindBackward(LineRec* line, const std::string& pattern, int32_t& col) {
  if (pattern.empty()) return nullptr;
  const std::string compared = Compared(pattern);
  const FirstBytes first = FirstBytesOf(compared);
  const int32_t len = static_cast<int32_t>(pattern.size());
  // A backward match may end on the line's last position.
  if (col > line->Size - len + 1) col = line->Size - len + 1;
  for (;;) {
    if (col >= 1) {
      int32_t a = PrevColumn(line, first.A, col);
      int32_t b = first.B == first.A ? kNone : PrevColumn(line, first.B, col);
      while (a != kNone || b != kNone) {
        const int32_t c = a > b ? a : b;
        if (MatchesAt(line, compared, c)) {
          col = c;
          return line;
        }
        if (c == a) {
          a = PrevColumn(line, first.A, c - 1);
        } else {
          b = PrevColumn(line, first.B, c - 1);
        }
      }
    }
    if (line->Prev == nullptr || Interrupted(line, true)) return nullptr;
    line = line->Prev;
    col = line->Size - len + 1;
  }
}
