// Undo and redo at the keyboard: what one step is, a paragraph typed with word wrap, a long
// reformat, replacements, and a history that gives way when the heap is nearly full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/fixture.h"
#include "edit/reformat.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace edit_test {
namespace {

using Lines = std::vector<std::string>;

// Lines with their paragraph flags, the cursor line and column.
struct Shot {
  Lines Text;
  std::vector<bool> Soft;
  int32_t Line, Col;
  bool operator==(const Shot&) const = default;
};

void PrintTo(const Shot& s, std::ostream* os) {
  *os << "cursor " << s.Line << ":" << s.Col << ",";
  for (size_t i = 0; i < s.Text.size(); ++i) *os << " \"" << s.Text[i] << (s.Soft[i] ? "\"~" : "\"");
}

Shot ShotNow() {
  Shot s{TextLines(), {}, LineNumberOf(CurrentWindow->CurLine), CurrentWindow->CursorCol};
  for (const LineRec* l = FirstLine(); l != nullptr; l = l->Next) s.Soft.push_back((l->Flags & kSoftBreak) != 0);
  return s;
}

class UndoKeys : public EditorTest {
 protected:
  // Presses the key until it beeps; the steps it took.
  int UntilBeep(const char* key) {
    for (int n = 0; n < 100000; ++n) {
      const int beeps = pc.Beeps();
      Keys(key);
      if (pc.Beeps() > beeps) return n;
    }
    ADD_FAILURE() << key << " never beeped";
    return 0;
  }
};

// Where a typed run ends: the keys, a pause (ms) and more keys, and the text one undo leaves.
struct RunCase {
  const char* Name;
  std::string First;
  int PauseMs;
  std::string Then;
  Lines AfterOneUndo;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.Name; }

class TypedRuns : public UndoKeys, public ::testing::WithParamInterface<RunCase> {};

TEST_P(TypedRuns, EndWhereTheyShould) {
  const RunCase& c = GetParam();
  Keys(c.First);
  pc.Pause(c.PauseMs);
  Keys(c.Then);
  Keys("^_");
  EXPECT_EQ(TextLines(), c.AfterOneUndo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedRuns,
    ::testing::Values(RunCase{"OneRunWithoutAPause", "abc", 900, "def", {""}},
                      RunCase{"APauseOfASecondEndsIt", "abc", 1000, "def", {"abc"}},
                      RunCase{"ACursorMoveEndsIt", "abc^S^D", 0, "def", {"abc"}},
                      RunCase{"ACommandEndsIt", "abc^I", 0, "def", {"abc"}},
                      RunCase{"ReturnIsAStepOfItsOwn", "abc", 0, "\rdef", {"abc", ""}},
                      RunCase{"DeletesAreSteps", "abcd", 0, "^H^H", {"abc"}},
                      RunCase{"ALiteralStartsARun", "ab", 0, "^Pxy", {"ab"}},
                      RunCase{"LineDeleteComesBack", "one\rtwo^E", 0, "^Y", {"one", "two"}},
                      RunCase{"JoinComesBack", "one\rtwo^E^Qd", 0, "^G", {"one", "two"}},
                      RunCase{"CaseAndCentre", "ab^S^S", 0, "^Ok^Oc", {"Ab"}}));

TEST_F(UndoKeys, APasteIsOneStep) {
  Keys("start end^S^S^S^S");
  pc.Paste("one\ntwo\nthree ");
  pc.Settle();
  ASSERT_EQ(TextLines(), (Lines{"startone", "two", "three  end"}));
  Keys("^_");
  EXPECT_EQ(TextLines(), Lines{"start end"});
  EXPECT_EQ(Col(), 6);
  Keys("^^");
  EXPECT_EQ(TextLines(), (Lines{"startone", "two", "three  end"}));
}

TEST_F(UndoKeys, NothingToUndoOrRedoBeeps) {
  const int beeps = pc.Beeps();
  Keys("^_");
  EXPECT_EQ(pc.Beeps(), beeps + 1);
  Keys("x^^");
  EXPECT_EQ(pc.Beeps(), beeps + 2);
  EXPECT_EQ(TextLines(), Lines{"x"});
}

TEST_F(UndoKeys, AWordWrappedParagraphComesOffAsItWasTyped) {
  CurrentWindow->WordWrap = true;
  CurrentWindow->RightMargin = 20;
  const std::string paragraph = "Undo takes back what was typed, one line of a paragraph at a time.";
  std::vector<Shot> typed{ShotNow()};  // the state after every character
  for (char ch : paragraph) {
    Keys(std::string(1, ch));
    typed.push_back(ShotNow());
  }
  const Shot full = typed.back();
  ASSERT_GE(full.Text.size(), 3u);
  ASSERT_TRUE(full.Soft[0]);
  // Each undo lands on a state the typing went through, further back each time.
  size_t at = typed.size() - 1;
  int steps = 0;
  for (;;) {
    const int beeps = pc.Beeps();
    Keys("^_");
    if (pc.Beeps() > beeps) break;
    ++steps;
    size_t found = at;
    while (found > 0 && !(typed[found - 1] == ShotNow())) --found;
    ASSERT_GT(found, 0u) << "undo " << steps << " left a state the typing never had";
    at = found - 1;
  }
  EXPECT_EQ(at, 0u);
  EXPECT_EQ(ShotNow(), typed.front());
  EXPECT_EQ(steps, static_cast<int>(full.Text.size()));  // a run for each line
  EXPECT_FALSE(TextChanged);
  EXPECT_EQ(UntilBeep("^^"), steps);
  EXPECT_EQ(ShotNow(), full);
  EXPECT_TRUE(TextChanged);
}

// Replacements are steps; a replace-all without questions is one.
TEST_F(UndoKeys, ReplaceAllWithoutQuestionsIsOneStep) {
  TypeText({"cat cat", "a cat"});
  Keys("^Qa");
  Keys("cat\rdog\rg\r");
  Keys("y");
  Keys("n");
  Keys("y");
  ASSERT_EQ(TextLines(), (Lines{"dog cat", "a dog"}));
  Keys("^_");
  EXPECT_EQ(TextLines(), (Lines{"dog cat", "a cat"}));
  EXPECT_EQ(ShotNow().Line, 2);
  EXPECT_EQ(Col(), 3);  // at the match the replacement took
  Keys("^_");
  EXPECT_EQ(TextLines(), (Lines{"cat cat", "a cat"}));
  Keys("^Qa");
  Keys("cat\rcow\rgn\r");
  ASSERT_EQ(TextLines(), (Lines{"cow cow", "a cow"}));
  Keys("^_");
  EXPECT_EQ(TextLines(), (Lines{"cat cat", "a cat"}));
  Keys("^^");
  EXPECT_EQ(TextLines(), (Lines{"cow cow", "a cow"}));
  EXPECT_EQ(pc.Beeps(), 0);
}

TEST_F(UndoKeys, ANewChangeAfterUndoDropsWhatCouldBeRedone) {
  Keys("one\rtwo");
  Keys("^_^_");
  ASSERT_EQ(TextLines(), Lines{"one"});
  Keys("^Qs^D");  // moves alone keep the redo
  Keys("^^");
  ASSERT_EQ(TextLines(), (Lines{"one", ""}));
  Keys("^_X");  // the cursor where the Return found it
  EXPECT_EQ(TextLines(), Lines{"oneX"});
  const int beeps = pc.Beeps();
  Keys("^^");
  EXPECT_EQ(pc.Beeps(), beeps + 1);
  EXPECT_EQ(TextLines(), Lines{"oneX"});
}

TEST_F(UndoKeys, TheOldestStepsGiveWayWhenTheHeapIsNearlyFull) {
  // 300 steps of history, then a heap with little more than the line reserve left over.
  for (int i = 0; i < 150; ++i) Keys("line " + std::to_string(i) + "\r");
  const std::vector<std::string> early = TextLines();
  pc.SetHeapCapacity(pc.HeapInUse() + kNewLineReserve + 256);
  Messages.LastMessage = 0;
  for (int i = 150; i < 200; ++i) Keys("line " + std::to_string(i) + "\r");
  EXPECT_NE(Messages.LastMessage, kMsgNoMemory);
  std::vector<std::string> all = TextLines();
  ASSERT_EQ(all.size(), 201u);
  EXPECT_EQ(all[199], "line 199");
  const int undone = UntilBeep("^_");
  EXPECT_GT(undone, 0);
  EXPECT_LT(undone, 400);  // the oldest steps are gone
  const std::vector<std::string> oldest = TextLines();
  EXPECT_GT(oldest.size(), 1u);
  EXPECT_TRUE(std::equal(oldest.begin(), oldest.end() - 1, all.begin()));
  EXPECT_TRUE(TextChanged);  // the text as opened is out of reach
  EXPECT_EQ(UntilBeep("^^"), undone);
  EXPECT_EQ(TextLines(), all);
  pc.SetHeapCapacity(0);
}

// A step too big for the memory left clears the history and the change still happens.
TEST_F(UndoKeys, TooBigStepClearsTheHistory) {
  std::vector<std::string> lines(300, "ab cd");
  TypeText(lines);
  UndoClear();
  Keys("x^H");  // one step in the history
  // Too little room for copies of 300 lines; the reformat itself frees lines as it joins them.
  pc.SetHeapCapacity(pc.HeapInUse() + kNewLineReserve + 512);
  Messages.LastMessage = 0;
  Keys("^B");
  EXPECT_NE(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(TextLines().size(), 24u);  // 600 words of two letters, 25 to a line of 75 columns
  EXPECT_EQ(TextLines().front().size(), 74u);
  const int beeps = pc.Beeps();
  Keys("^_");
  EXPECT_EQ(pc.Beeps(), beeps + 1);  // nothing left to undo
  EXPECT_TRUE(TextChanged);
  pc.SetHeapCapacity(0);
}

// A paragraph of 1,000 lines, reformatted and undone by direct calls.
class UndoDirect : public DirectEditTest {};

TEST_F(UndoDirect, AReformatOfAThousandLinesComesBackWhole) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) lines.push_back(std::string("w").append(std::to_string(i)).append(" x"));
  lines.push_back("");
  lines.push_back("after");
  SetText(lines);
  UndoClear();
  CurrentWindow->RightMargin = 60;
  Cursor(1, 3);
  const Shot before = ShotNow();
  const int32_t firstSize = FirstLine()->Size;
  ReformatParagraph();
  const Shot after = ShotNow();
  ASSERT_LT(after.Text.size(), 200u);
  UndoCommand();
  EXPECT_EQ(ShotNow(), before);
  EXPECT_EQ(FirstLine()->Size, firstSize);  // the very buffers come back
  EXPECT_FALSE(TextChanged);
  RedoCommand();
  EXPECT_EQ(ShotNow(), after);
  EXPECT_TRUE(TextChanged);
}

}  // namespace
}  // namespace edit_test

namespace edit_test {
namespace {

// A typed run taken back: the text and the cursor exactly as they stood before it, also when
// its first characters were blanks past the line's end (they change no stored byte) and when
// word wrap carried a word on. A wrapped run comes off a line at a time: each undo lands on a
// state the typing went through, cursor and all, where the character before it had changed the
// text (a state after a blank that changed nothing is no step's start), and the last on the one
// before the run.
struct CursorCase {
  const char* Name;
  std::string Before;  // keys that make the text and put the cursor where the run starts
  bool Wrap;           // word wrap at right margin 10
  std::string Typed;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.Name; }

class UndoCursor : public UndoKeys, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(UndoCursor, ComesBackWhereTheRunStarted) {
  const CursorCase& c = GetParam();
  Keys(c.Before);
  pc.Pause(1000);  // the text made first is a run of its own
  CurrentWindow->WordWrap = c.Wrap;
  CurrentWindow->RightMargin = 10;
  std::vector<Shot> typed{ShotNow()};  // the state after every character
  for (char ch : c.Typed) {
    Keys(std::string(1, ch));
    typed.push_back(ShotNow());
  }
  size_t at = typed.size() - 1;
  for (int steps = 1; at > 0; ++steps) {
    Keys("^_");
    size_t found = at;
    while (found > 0 && !(typed[found - 1] == ShotNow())) --found;
    ASSERT_GT(found, 0u) << "undo " << steps << " left a state the typing never had: "
                         << ::testing::PrintToString(ShotNow());
    const bool changed = found == 1 || typed[found - 2].Text != typed[found - 1].Text ||
                         typed[found - 2].Soft != typed[found - 1].Soft;
    ASSERT_TRUE(changed) << "undo " << steps << " left the cursor after a blank that changed nothing: "
                         << ::testing::PrintToString(ShotNow());
    at = found - 1;
  }
  EXPECT_EQ(ShotNow(), typed.front());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoCursor,
    ::testing::Values(CursorCase{"ABlankPastTheEnd", "start", false, " abc"},
                      CursorCase{"BlanksPastTheEnd", "start", false, "   abc"},
                      CursorCase{"BlanksOnAnEmptyLine", "", false, "  abc"},
                      CursorCase{"BlanksBeyondTheEnd", "start^D^D^D", false, "  abc"},
                      CursorCase{"ABlankInsideTheLine", "start^S^S", false, " abc"},
                      CursorCase{"LettersAtTheEnd", "start", false, "abc"},
                      CursorCase{"ABlankPastTheEndThenAWrap", "start", true, " abcdefgh"},
                      CursorCase{"AWrapAtTheMargin", "start", true, "ing abc de"},
                      CursorCase{"ABlankAtTheMargin", "startingx", true, " abc"},
                      CursorCase{"BlanksPastTheMargin", "startingxy", true, "  abc"},
                      CursorCase{"AWordCarriedOn", "start word", true, "ing"},
                      CursorCase{"ABlankAfterTheCarriedWord", "start wordin", true, "g abc"}));

}  // namespace
}  // namespace edit_test
