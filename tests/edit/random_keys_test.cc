// Long random runs of typing and editing keys, reformat, centring and case, the block and the
// markers among them, between wide and narrow margins: after every key the text is a well-formed
// list, the window's view of it is consistent, the block and the markers lie on its lines, and
// the screen shows it with the block's rows in inverse video; after every command the line
// numbers and text ends the commands keep agree with a full count.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "block/block.h"
#include "block/markers.h"
#include "fixture.h"
#include "platform/scan_codes.h"
#include "screen/output.h"
#include "text/line.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace edit_test {
namespace {

// Key scripts, picked at random; letters and blanks come more often than commands.
const std::vector<std::string> kScripts = {
    "a", "b", "x", "y", "z", "1", ",", " ", " ", " ", "ab", "word ", "\r",
    "^A", "^C", "^D", "^E", "^F", "^G", "^H", "^I", "^J", "^M", "^N", "^R", "^S", "^T",
    "^W", "^X", "^Y", "^Z", "^Qc", "^Qr", "^Qs", "^Qd", "^Qy", "^V", "^Ow", "^Qi", "^Pb",
    "^B", "^Oc", "^Ok",
    // The block and the markers; F7 and F8 as the PC keys, "|" lets a dialog open first.
    "^Kb", "^Kk", "<F7>", "<F8>", "^Kh", "^Kc", "^Kv", "^Ky", "^Qb", "^Qk", "^K1", "^K2", "^Q1",
    "^Q2", "^Q3", "^Km|3\r", "^Qj|3\r", "^On|7\r", "^On|99\r", "^Oi|40\r", "^Oi|1\r",
    // Find and replace, forward, backward and from the ends of the text.
    "^Qf|a\r|\r", "^Qf|b\r|b\r", "^Qf|x\r|g\r", "^Qf|y\r|gb\r", "^L",
    "^Qa|a\r|ab\r|n\r", "^Qa|b\r|\r|gn\r", "^Qa|z\r|zz\r|\r|y",
};

constexpr size_t kMaxLines = 300;  // copies of the block would otherwise grow the text on and on

void Press(Headless& pc, const std::string& script) {
  if (script == "<F7>" || script == "<F8>") {
    pc.Extended(script == "<F7>" ? kScanF7 : kScanF8);
    pc.Settle();
    return;
  }
  size_t from = 0;
  for (size_t bar = script.find('|'); bar != std::string::npos; bar = script.find('|', from)) {
    TypeKeys(pc, script.substr(from, bar - from));
    pc.Settle();
    from = bar + 1;
  }
  TypeKeys(pc, script.substr(from));
  pc.Settle();
}

// One step of a random run: the script's keys (or a paste, for a script named in `pastes`), the
// block deleted when the text has grown too long, and whatever was left asking answered: a word
// too long to wrap, a marker not set, nothing found; a question of a replace.
void PressAndAnswer(Headless& pc, const std::string& script,
                    const std::vector<std::pair<std::string, std::string>>& pastes) {
  auto paste = std::find_if(pastes.begin(), pastes.end(),
                            [&](const auto& p) { return p.first == script; });
  if (paste != pastes.end()) {
    pc.Paste(paste->second);
    pc.Settle();
  } else {
    Press(pc, script);
  }
  if (TextLines().size() > kMaxLines) Press(pc, "^Ky");
  for (int i = 0; i < 5 && pc.RowText(1).find(" - Press ESC") != std::string::npos; ++i) {
    pc.Esc();
    pc.Settle();
  }
  for (int row = 2; row <= 25; ++row) {
    if (pc.RowText(row).find("Replace (Y/N)") != std::string::npos) Press(pc, "\x1b");
  }
}

// The block's marks lie in the text with the end reachable from the begin, a shown block is
// complete, and exactly the shown block's lines carry the block flag.
void CheckBlock(const LineRec* first) {
  bool inside = false, sawBegin = Block.BlockBegin == nullptr, sawEnd = Block.BlockEnd == nullptr;
  for (const LineRec* line = first; line != nullptr; line = line->Next) {
    if (line == Block.BlockBegin) {
      sawBegin = true;
      inside = Block.BlockEnd != nullptr;
    }
    const bool shown = inside && !Block.BlockHidden;
    ASSERT_EQ((line->Flags & kInBlock) != 0, shown);
    if (line == Block.BlockEnd) {
      ASSERT_TRUE(Block.BlockBegin == nullptr || inside) << "the end lies above the begin";
      sawEnd = true;
      inside = false;
    }
  }
  ASSERT_TRUE(sawBegin && sawEnd) << "a mark outside the text";
  if (!Block.BlockHidden) {
    ASSERT_TRUE(Block.BlockBegin != nullptr && Block.BlockEnd != nullptr);
  }
  for (int i = 1; i <= kMarkerCount; ++i) {
    const MarkerRec& m = Markers.MarkerTable[i];
    if (m.Line == nullptr) continue;
    bool found = false;
    for (const LineRec* line = first; line != nullptr && !found; line = line->Next) {
      found = line == m.Line;
    }
    ASSERT_TRUE(found) << "marker " << i << " on no line of the text";
  }
}

void CheckConsistent(const Headless& pc, int step) {
  SCOPED_TRACE("after key " + std::to_string(step));
  const WindowRec* w = CurrentWindow;
  const int32_t rows = w->BottomRow - w->TopRow;
  const LineRec* first = FirstLine();
  ASSERT_EQ(first->Prev, nullptr);
  int32_t n = 0, top = 0, cur = 0;
  for (const LineRec* line = first; line != nullptr; line = line->Next) {
    ++n;
    ASSERT_TRUE(line->Next == nullptr || line->Next->Prev == line);
    ASSERT_EQ((line->Size + 1) % 16, 0);
    ASSERT_LE(line->Size, kMaxLineSize);
    if (line == w->TopLine) top = n;
    if (line == w->CurLine) cur = n;
  }
  for (const LineRec* line = first; line != nullptr; line = line->Next) {
    ASSERT_EQ(UndoMarkOf(line), 0) << "a line still marked by the undo history";
  }
  ASSERT_GT(top, 0);
  ASSERT_GE(cur, top);
  ASSERT_EQ(cur - top + 1, w->CursorRow);
  ASSERT_GE(w->CursorRow, 1);
  ASSERT_LE(w->CursorRow, rows);
  ASSERT_EQ(w->LineNo, cur);
  ASSERT_GE(w->CursorCol, 1);
  ASSERT_LE(w->CursorCol, 32767);
  CheckBlock(first);
  if (::testing::Test::HasFatalFailure()) return;
  const LineRec* line = w->TopLine;
  for (int32_t r = 1; r <= rows; ++r) {
    std::string shown(80, ' ');
    uint8_t attr = ScreenOutput.NormalAttr;
    if (line != nullptr) {
      for (int32_t i = 0; i < 80 && w->FirstCol + i <= line->Size; ++i) {
        shown[i] = static_cast<char>(line->Text[w->FirstCol + i]);
      }
      if ((line->Flags & kInBlock) != 0) attr = ScreenOutput.BlockAttr;
      line = line->Next;
    }
    ASSERT_EQ(pc.RowText(w->TopRow + r), shown) << "row " << r;
    ASSERT_EQ(pc.Attr(1, w->TopRow + r), attr) << "row " << r;
    ASSERT_EQ(pc.Attr(80, w->TopRow + r), attr) << "row " << r;
  }
}

// A seed and the margins the run types between.
struct RandomRun {
  unsigned Seed;
  int32_t Left, Right;
};

void PrintTo(const RandomRun& r, std::ostream* os) {
  *os << "seed " << r.Seed << ", margins " << r.Left << " and " << r.Right;
}

class RandomKeys : public EditorTest, public ::testing::WithParamInterface<RandomRun> {};

TEST_P(RandomKeys, KeepTheTextAndTheWindowConsistent) {
  std::mt19937 random(GetParam().Seed);
  CurrentWindow->LeftMargin = GetParam().Left;
  CurrentWindow->RightMargin = GetParam().Right;
  std::uniform_int_distribution<size_t> pick(0, kScripts.size() - 1);
  CheckLineNumbers = true;  // every kept line number and text end against a full count
  LineNumberFaults = 0;
  for (int step = 1; step <= 1500; ++step) {
    Press(pc, kScripts[pick(random)]);
    ASSERT_EQ(LineNumberFaults, 0) << "a kept line number went wrong at key " << step;
    if (TextLines().size() > kMaxLines) Press(pc, "^Ky");
    if (pc.RowText(1).find(" - Press ESC") != std::string::npos ||
        pc.RowText(11).find("Replace (Y/N)") != std::string::npos) {
      pc.Esc();  // a word too long to wrap, a marker not set, no match, a further match, say
      pc.Settle();
    }
    CheckConsistent(pc, step);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys,
                         ::testing::Values(RandomRun{1, 1, 75}, RandomRun{2, 1, 75},
                                           RandomRun{3, 1, 20}, RandomRun{4, 5, 30}));

// Everything undo and redo put back: the lines (characters and paragraph flags), the cursor and
// the window's top line, the block marks and the markers, by line number.
struct EditState {
  std::vector<std::string> Lines;
  std::vector<bool> Soft;
  int32_t Top = 0, Cur = 0, Col = 0;
  int32_t Begin = 0, End = 0;
  bool Hidden = true;
  std::vector<int32_t> Markers;
  bool operator==(const EditState&) const = default;
};

void PrintTo(const EditState& s, std::ostream* os) {
  *os << "cursor " << s.Cur << ":" << s.Col << " top " << s.Top << " block " << s.Begin << "-"
      << s.End << (s.Hidden ? " hidden" : "") << ", lines:";
  for (size_t i = 0; i < s.Lines.size(); ++i) *os << " \"" << s.Lines[i] << (s.Soft[i] ? "\"~" : "\"");
}

int32_t NumberOf(const LineRec* target) { return target == nullptr ? 0 : LineNumberOf(target); }

EditState StateNow() {
  EditState s;
  for (const LineRec* line = FirstLine(); line != nullptr; line = line->Next) {
    s.Lines.push_back(Content(line));
    s.Soft.push_back((line->Flags & kSoftBreak) != 0);
  }
  s.Top = NumberOf(CurrentWindow->TopLine);
  s.Cur = NumberOf(CurrentWindow->CurLine);
  s.Col = CurrentWindow->CursorCol;
  s.Begin = NumberOf(Block.BlockBegin);
  s.End = NumberOf(Block.BlockEnd);
  s.Hidden = Block.BlockHidden;
  for (int i = 1; i <= kMarkerCount; ++i)
    s.Markers.push_back(NumberOf(Markers.MarkerTable[i].Line));
  return s;
}

// A run of random keys from an opened text, then undo all the way back to it and redo all the
// way to the newest change; every key and every step leaves a consistent text and window. With
// undo and redo among the random keys, the cursor, the block and the markers an undo all the way
// back puts back are those the oldest step kept, which the run may have set after undoing
// everything: there only the text is compared on the way back.
class UndoRandomKeys : public RandomKeys {
 protected:
  void RunAndRoundTrip(std::mt19937& random, bool undoKeysToo, int keys) {
    UndoClear();  // as the open command leaves it
    TextChanged = false;
    // The opened text, with the cursor where the first change found it (the moves before it are
    // no step of their own).
    EditState opened = StateNow();
    bool changed = false, openedCursorKnown = true, runGoesOn = false;
    EditState newest = opened;  // after the last change that undo and redo know of
    // A replace with questions goes on searching after its last replacement, a step of its own:
    // redo puts the cursor back on that replacement, not where the search ended.
    bool newestCursorKnown = true;
    // The other commands that change the text: replacing without questions and with them, a
    // paste.
    std::vector<std::string> scripts = kScripts;
    scripts.insert(scripts.end(), {"^Qa|a\r|bb\r|gn\r", "^Qa|b\r|\r|n\r", "^Qa|z\r|x\r|g\r|y|n|y",
                                   "<paste>"});
    if (undoKeysToo) {
      for (int i = 0; i < 5; ++i) scripts.insert(scripts.end(), {"^_", "^^"});
    }
    std::uniform_int_distribution<size_t> pick(0, scripts.size() - 1);
    for (int step = 1; step <= keys; ++step) {
      const EditState before = StateNow();
      const std::string& script = scripts[pick(random)];
      PressAndAnswer(pc, script, {{"<paste>", "pasted\nlines z\n a"}});
      CheckConsistent(pc, step);
      if (HasFatalFailure()) return;
      const EditState now = StateNow();
      // Typed characters that go on with the typed run of the newest change belong to it, also
      // a blank typed behind the text, which changes no character but moves the cursor.
      const bool typed = script.find_first_of("^\r|<") == std::string::npos;
      if (typed && runGoesOn && now.Lines == before.Lines && now.Soft == before.Soft &&
          now.Cur == newest.Cur) {
        newest = now;
      }
      runGoesOn = typed && (runGoesOn || now.Lines != before.Lines || now.Soft != before.Soft);
      if (script != "^_" && script != "^^" && (now.Lines != before.Lines || now.Soft != before.Soft)) {
        if (!changed) {
          opened = before;
          openedCursorKnown = script.find("|y|") == std::string::npos;  // found, then replaced
        }
        changed = true;
        newest = now;
        newestCursorKnown = script.find("|y|") == std::string::npos;
      }
    }
    // The steps the key took before it beeped.
    const auto runUntilBeep = [&](const char* key) {
      for (int n = 0; n <= keys + 1; ++n) {
        const int beeps = pc.Beeps();
        Keys(key);
        CheckConsistent(pc, n);
        if (HasFatalFailure() || pc.Beeps() > beeps) return n;
      }
      ADD_FAILURE() << key << " never ran out of steps";
      return 0;
    };
    // With no step to take the cursor stays where the keys left it.
    const auto expectState = [](const EditState& expected, bool cursorToo) {
      EditState now = StateNow();
      if (!cursorToo) now.Top = expected.Top, now.Cur = expected.Cur, now.Col = expected.Col;
      EXPECT_EQ(now, expected);
    };
    const int undone = runUntilBeep("^_");
    if (HasFatalFailure()) return;
    if (undoKeysToo) {
      // The oldest step may have begun after an undo of everything, with the cursor, the block
      // and the markers set anew: the text is what it was opened with.
      EXPECT_EQ(StateNow().Lines, opened.Lines);
      EXPECT_EQ(StateNow().Soft, opened.Soft);
    } else {
      expectState(opened, undone > 0 && openedCursorKnown);
    }
    EXPECT_FALSE(TextChanged);
    const int redone = runUntilBeep("^^");
    if (HasFatalFailure()) return;
    expectState(newest, redone > 0 && newestCursorKnown);
  }
};

// Undo all the way back and redo all the way forward.
TEST_P(UndoRandomKeys, UndoAndRedoAll) {
  std::mt19937 random(GetParam().Seed);
  CurrentWindow->LeftMargin = GetParam().Left;
  CurrentWindow->RightMargin = GetParam().Right;
  TypeText({"An opened text with a few lines,", "", "a marker and a block in it.", "end"});
  Keys("^X^X^Kb^X^Kk^Qr^K3");
  RunAndRoundTrip(random, false, 700);
  if (HasFatalFailure()) return;
  RunAndRoundTrip(random, true, 700);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoRandomKeys,
                         ::testing::Values(RandomRun{1, 1, 75}, RandomRun{2, 1, 75},
                                           RandomRun{3, 1, 20}, RandomRun{4, 5, 30},
                                           RandomRun{5, 1, 12}, RandomRun{6, 3, 40}));

// Near the line limit: lines of one long word and of words, at or just under 32,750 characters,
// under random keys with paste, undo and redo among them, the cursor often at a line's end or
// start: no line ever holds more than reading its file back takes.
class RandomKeysNearTheLimit : public RandomKeys {};

// Never make a line longer than is read back.
TEST_P(RandomKeysNearTheLimit, StayReadable) {
  std::mt19937 random(GetParam().Seed);
  CurrentWindow->LeftMargin = GetParam().Left;
  CurrentWindow->RightMargin = GetParam().Right;
  std::string words(kMaxLineChars, 'w');
  for (size_t i = 5; i < words.size(); i += 6) words[i] = ' ';
  const std::vector<std::string> lines = {std::string(kMaxLineChars, 'f'), words, "",
                                          std::string(kMaxLineChars - 3, 'g'), words.substr(0, kMaxLineChars - 9),
                                          "short line"};
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  pc.Paste(text);
  pc.Settle();
  Keys("^Qr");
  std::vector<std::string> scripts = kScripts;
  for (int i = 0; i < 6; ++i) scripts.insert(scripts.end(), {"^Qd", "^Qs", "^Qd", "^X", "^E"});
  scripts.insert(scripts.end(), {"^_", "^^", "^_", "^^", "<paste>", "<paste2>", "^Ow", "^Ow"});
  std::uniform_int_distribution<size_t> pick(0, scripts.size() - 1);
  for (int step = 1; step <= 1500; ++step) {
    const std::string& script = scripts[pick(random)];
    PressAndAnswer(pc, script, {{"<paste>", "zz\tq"}, {"<paste2>", "p1\np2 p3"}});
    int n = 1;
    for (const LineRec* line = FirstLine(); line != nullptr; line = line->Next, ++n) {
      ASSERT_LE(LastNonBlank(line), kMaxLineChars) << "line " << n << " after key " << step << " (" << script << ")";
    }
  }
}

// Seeds 18 and 33 left a reformatted line of 32,751 characters behind.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeysNearTheLimit,
                         ::testing::Values(RandomRun{18, 5, 30}, RandomRun{33, 5, 30},
                                           RandomRun{1, 1, 75}, RandomRun{2, 2, 75}));

}  // namespace
}  // namespace edit_test
