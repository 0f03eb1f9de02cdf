// The replace without questions: one pass over the lines from the cursor, every line's matches
// replaced on a copy of it, and the line grown once to what its text then needs. There is no
// screen update, no line count and no undo record per replacement: the whole replace is one undo
// step, the changed lines named to it once each.
#include <cstring>
#include <vector>

#include "keys/keyboard.h"
#include "search/line_splice.h"
#include "search/regex_match.h"
#include "search/search.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace {

constexpr uint8_t kBlank = ' ';

// The copy a line's replacements are made on: room for the longest line, blanks wherever no
// line's text stands, and a capacity that grows as the line's own would (so the matchers see
// the line exactly as the replace that asks makes it).
struct ScratchLine {
  std::vector<uint8_t> Bytes;
  LineRec Line{};
  ScratchLine() : Bytes(static_cast<size_t>(kMaxLineSize) + 1, kBlank) { Line.Text = Bytes.data(); }
  void Take(const LineRec* line) {
    Line.Size = line->Size;
    std::memcpy(Line.Text + 1, line->Text + 1, static_cast<size_t>(line->Size));
  }
  void Clear() { std::memset(Line.Text + 1, kBlank, static_cast<size_t>(Line.Size)); }
};

bool GrowScratch(LineRec* line, int32_t n) {
  if (n > kMaxLineSize) return false;
  line->Size = static_cast<int16_t>(CapacityFor(n));
  return true;
}

// How one line's replacements went.
struct LineOutcome {
  int64_t Made = 0;      // replacements made in the line
  int32_t FirstCol = 0;  // where the first of them went
  int32_t CursorCol = 0;  // after the last of them (backward: on its first character)
  bool TooLong = false;   // stopped at a match whose replacement does not fit
};

// Every match of the line from col on (backward: at col or before), up to `left` of them, made on
// the scratch copy in the order the replace that asks would make them.
LineOutcome ReplaceInLine(ScratchLine& scratch, int32_t col, bool backward, int64_t left) {
  LineOutcome out;
  LineRec* line = &scratch.Line;
  while (out.Made < left) {
    const int32_t c = backward ? PrevInLine(line, Search.SearchText, col)
                               : NextInLine(line, Search.SearchText, col);
    if (c == 0) break;
    const int32_t len = Search.MatchLength;
    // With R the replacement is made from the match before the line changes.
    const std::string& rep = MatchReplacement(line);
    const int32_t r = static_cast<int32_t>(rep.size());
    if (!SpliceMatch(line, c, len, rep, GrowScratch)) {
      out.TooLong = true;
      out.CursorCol = c;
      break;
    }
    if (out.Made++ == 0) out.FirstCol = c;
    // After an empty match a position further: the replacing moves on, so it always ends, and
    // the cursor stands where a next search starts, as after the replace that asks.
    out.CursorCol = backward ? c : c + r + (len == 0 ? 1 : 0);
    col = backward ? c - 1 : out.CursorCol;
  }
  return out;
}

// The line takes the scratch copy's text, grown once; false when memory is short for it. The
// line is a region of the whole replace's undo step, closed at once, so that the step's open
// regions stay few however many lines change.
bool TakeBack(LineRec* line, const ScratchLine& scratch) {
  UndoScope lineStep;
  UndoNoteLines(line, line);
  if (!GrowLine(line, scratch.Line.Size)) return false;
  std::memcpy(line->Text + 1, scratch.Line.Text + 1, static_cast<size_t>(scratch.Line.Size));
  if (line->Size > scratch.Line.Size) {
    std::memset(line->Text + scratch.Line.Size + 1, kBlank,
                static_cast<size_t>(line->Size - scratch.Line.Size));
  }
  return true;
}

}  // namespace

void ReplaceWithoutQuery(bool backward, int64_t count) {
  static ScratchLine scratch;
  WindowRec* w = CurrentWindow;
  UndoScope step;
  LineRec* line = w->CurLine;
  int32_t col = backward ? w->CursorCol - 1 : w->CursorCol;
  int64_t made = 0;
  int32_t steps = 0;        // lines passed from the cursor line
  LineRec* last = nullptr;  // the line of the last replacement, and its steps
  int32_t lastSteps = 0;
  int32_t lastCol = 0;
  for (;;) {
    // Only a line with a match is copied.
    const int32_t first = backward ? PrevInLine(line, Search.SearchText, col)
                                   : NextInLine(line, Search.SearchText, col);
    if (first == 0) {
      if (Search.RegexRanAway != nullptr) break;
      LineRec* next = backward ? line->Prev : line->Next;
      if (next == nullptr || SearchInterrupted(line, backward)) break;
      line = next;
      ++steps;
      col = backward ? line->Size + 1 : 1;
      continue;
    }
    scratch.Take(line);
    const LineOutcome out = ReplaceInLine(scratch, col, backward, count - made);
    if (Search.RegexRanAway == &scratch.Line) Search.RegexRanAway = line;
    const bool kept = out.Made > 0 && TakeBack(line, scratch);
    const bool tooLong = out.TooLong || (out.Made > 0 && !kept);
    scratch.Clear();
    if (kept) {
      made += out.Made;
      TextChanged = true;
    }
    if (kept || tooLong) {
      Search.SearchFailed = false;
      last = line;
      lastSteps = steps;
      lastCol = out.Made > 0 && !kept ? out.FirstCol : out.CursorCol;
    }
    if (tooLong) {
      ReportError(kMsgNoMemory);
      break;
    }
    if (made >= count || Search.RegexRanAway != nullptr) break;
    LineRec* next = backward ? line->Prev : line->Next;
    if (next == nullptr || SearchInterrupted(line, backward)) break;
    line = next;
    ++steps;
    col = backward ? line->Size + 1 : 1;
  }
  if (last == nullptr) return;
  if (w->LineNoKept) w->LineNo += backward ? -lastSteps : lastSteps;
  w->TopLine = last;
  w->CurLine = last;
  w->CursorCol = lastCol < 1 ? 1 : lastCol;
  w->CursorRow = 1;
}
