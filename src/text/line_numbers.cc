// Line numbers and text ends kept beside the windows; the walks that count them afresh.
#include "text/line_numbers.h"

#include "keys/keyboard.h"

#ifdef NDEBUG
// Keeps each window's line number and its text's ends and line count as cached values, each group
// valid only while its flag (LineNoKept, EndsKept) is set. Editing commands adjust the caches
// through the Note, Step and Count functions between BeginCommand and EndCommand. Unless the
// command declares that it kept them, EndCommand clears the flags, and CountWindowLines fills the
// caches again by walking the text.
bool CheckLineNumbers = false;
#else
bool CheckLineNumbers = true;
#endif
int32_t LineNumberFaults = 0;

namespace {

bool commandKept = false;  // the running command kept the numbers and ends itself
int32_t commandText = -1;  // the TextId of the text current when the command began

// Every window of the text with this identity is counted afresh in the idle pass.
void ForgetTextLineNumbers(int32_t id) {
  if (WindowRing == nullptr) return;
  WindowRec* v = WindowRing;
  do {
    if (v->TextId == id) {
      v->LineNoKept = false;
      v->EndsKept = false;
    }
    v = v->Next;
  } while (v != WindowRing && v != nullptr);
}

// Calls f for every window of the ring showing CurrentWindow's text.
template <typename F>
void ForEachWindowOfText(F f) {
  if (WindowRing == nullptr || CurrentWindow == nullptr) return;
  const int32_t id = CurrentWindow->TextId;
  WindowRec* v = WindowRing;
  do {
    if (v->TextId == id) f(v);
    v = v->Next;
  } while (v != WindowRing && v != nullptr);
}

// The full count of w: the cursor line's number, the text's ends and its line count.
struct CountRec {
  int32_t LineNo;
  LineRec* First;
  LineRec* Last;
  int32_t Lines;
};

bool Count(const WindowRec* w, bool poll, CountRec& c) {
  c.LineNo = 1;
  LineRec* p = w->CurLine;
  for (; p->Prev != nullptr; p = p->Prev) {
    ++c.LineNo;
    if (poll && PollKeyboardBusy()) return false;
  }
  c.First = p;
  c.Lines = c.LineNo;
  for (p = w->CurLine; p->Next != nullptr; p = p->Next) {
    ++c.Lines;
    if (poll && PollKeyboardBusy()) return false;
  }
  c.Last = p;
  return true;
}

}  // namespace

void BeginCommand() {
  commandKept = false;
  commandText = CurrentWindow != nullptr ? CurrentWindow->TextId : -1;
}

void NoteCommandKeptLineNumbers() { commandKept = true; }

void EndCommand() {
  // A command acts on the current text (the one it began in, and the one it ended in when it
  // went to another): the other texts keep their numbers. A command that changes another text
  // as well says so itself (ForgetLineNumbers).
  if (!commandKept) {
    ForgetTextLineNumbers(commandText);
    if (CurrentWindow != nullptr) ForgetTextLineNumbers(CurrentWindow->TextId);
  }
  commandKept = false;
  if (CheckLineNumbers && !LineNumbersAgree()) ++LineNumberFaults;
}

void ForgetLineNumbers() {
  if (WindowRing == nullptr) return;
  WindowRec* v = WindowRing;
  do {
    v->LineNoKept = false;
    v->EndsKept = false;
    v = v->Next;
  } while (v != WindowRing && v != nullptr);
}

void NoteLineAdded(const LineRec* line, LineRec* added) { NoteLinesAdded(line, added, 1); }

void NoteLinesAdded(const LineRec* line, LineRec* last, int32_t n) {
  ForEachWindowOfText([&](WindowRec* v) {
    // Another window's cursor may lie above or below the new lines, so its number cannot simply be
    // shifted.
    if (v != CurrentWindow) v->LineNoKept = false;
    if (!v->EndsKept) return;
    v->LineCount += n;
    // FirstLine needs no such test, since lines linked in after an existing one never become the
    // first.
    if (v->LastLine == line) v->LastLine = last;
  });
}

void NoteLineRemoved(const LineRec* line) {
  if (WindowRing == nullptr || CurrentWindow == nullptr) return;
  WindowRec* v = WindowRing;
  do {
    if (v->TextId == CurrentWindow->TextId) {
      if (v != CurrentWindow) v->LineNoKept = false;
      if (v->EndsKept) {
        --v->LineCount;
        // Reads the removed line's own links, so this must run before the line is freed.
        if (v->FirstLine == line) v->FirstLine = line->Next;
        if (v->LastLine == line) v->LastLine = line->Prev;
      }
    } else if (v->FirstLine == line || v->LastLine == line) {
      v->EndsKept = false;  // a line of another text: that text is counted afresh
    }
    v = v->Next;
  } while (v != WindowRing && v != nullptr);
}

// Must run while CurLine is still the old line: from LineNo 10, a target three lines back gives 7.
void StepLineNoTo(WindowRec* w, const LineRec* target, bool backward) {
  if (!w->LineNoKept) return;
  int32_t steps = 0;
  const LineRec* p = w->CurLine;
  while (p != nullptr && p != target) {
    p = backward ? p->Prev : p->Next;
    ++steps;
  }
  if (p == nullptr) {
    w->LineNoKept = false;  // not where it was said to be: counted afresh
  } else {
    w->LineNo += backward ? -steps : steps;
  }
}

// Here CurLine must already be the new cursor line; two lines after a `from` numbered 5, it gets
// 7.
void CountLineNoFrom(WindowRec* w, const LineRec* from, int32_t fromNo) {
  if (!w->LineNoKept) return;
  int32_t n = fromNo;
  const LineRec* p = from;
  while (p != nullptr && p != w->CurLine) {
    p = p->Next;
    ++n;
  }
  if (p == nullptr) {
    w->LineNoKept = false;
  } else {
    w->LineNo = n;
  }
}

LineRec* FirstLineOf(WindowRec* w) {
  if (w->EndsKept) return w->FirstLine;
  // The walk's result is not stored, so each call walks again until the ends are counted.
  LineRec* p = w->TopLine;
  while (p->Prev != nullptr) p = p->Prev;
  return p;
}

LineRec* LastLineOf(WindowRec* w) {
  if (w->EndsKept) return w->LastLine;
  LineRec* p = w->TopLine;
  while (p->Next != nullptr) p = p->Next;
  return p;
}

bool CountWindowLines(WindowRec* w, bool poll) {
  CountRec c;
  // An interrupted count leaves the old values and flags untouched.
  if (!Count(w, poll, c)) return false;
  w->LineNo = c.LineNo;
  w->LineNoKept = true;
  w->FirstLine = c.First;
  w->LastLine = c.Last;
  w->LineCount = c.Lines;
  w->EndsKept = true;
  return true;
}

bool LineNumbersAgree() {
  if (WindowRing == nullptr) return true;
  bool agree = true;
  const WindowRec* v = WindowRing;
  do {
    CountRec c;
    Count(v, false, c);
    // Only values whose flag is set are compared; forgotten ones may be stale.
    if (v->LineNoKept && v->LineNo != c.LineNo) agree = false;
    if (v->EndsKept &&
        (v->FirstLine != c.First || v->LastLine != c.Last || v->LineCount != c.Lines)) {
      agree = false;
    }
    v = v->Next;
  } while (v != WindowRing && v != nullptr);
  return agree;
}
