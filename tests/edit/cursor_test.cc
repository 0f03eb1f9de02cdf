// Cursor movement and scrolling, typed as keys into the running program.
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "edit/cursor.h"
#include "fixture.h"
#include "text/extra_chars.h"
#include "text/window.h"

namespace edit_test {
namespace {

// Cursor keys are typed into the running program, and the resulting line, column, window top and
// screen rows are compared with the expected ones. The table of MoveCase entries covers moves
// within short texts; separate tests cover scrolling and paging, where the top line and the cursor
// row matter as well. The last tests call the movement functions directly to reach limits that
// would take too many keys, and check how characters are classed, which decides where the word
// moves stop.
struct MoveCase {
  // Also becomes part of the GoogleTest test name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* Name;
  std::vector<std::string> Text;
  int StartLine, StartCol;
  const char* Script;
  int Line, Col;  // where the cursor ends
};

class CursorMove : public EditorTest, public ::testing::WithParamInterface<MoveCase> {};

// Ends where expected.
TEST_P(CursorMove, Ends) {
  const MoveCase& c = GetParam();
  TypeText(c.Text);
  MoveTo(c.StartLine, c.StartCol);
  Keys(c.Script);
  EXPECT_EQ(LineNo(), c.Line);
  EXPECT_EQ(LineNumberOf(CurrentWindow->CurLine), c.Line);
  EXPECT_EQ(Col(), c.Col);
  // The machine counts screen columns from 0 while Col and FirstCol count from 1: column 4 in an
  // unscrolled window is 4 - 1 = 3.
  EXPECT_EQ(pc.CursorCol(), c.Col - CurrentWindow->FirstCol);
  // TopRow is the window's header row counted from 1, with the text starting one row below. For
  // TopRow 4 and CursorRow 1 the text row is 5, which is 4 when counted from 0.
  EXPECT_EQ(pc.CursorRow(), CurrentWindow->TopRow + CurrentWindow->CursorRow - 1);
}

const std::vector<std::string> kTwoWords = {"abc def", "x"};
// The commas stand at columns 3 and 4 and cd at 6. ^F stops at the comma run, but ^A from 6 passes
// over blank and commas alike and lands at 1.
const std::vector<std::string> kCommas = {"ab,, cd", "ef"};

// A move to a line's end lands one column behind its last character, so "abc" gives 4; ^Qd ignores
// trailing blanks. ^J goes to the line start, or to the end when already at the start: 2, 1, 4, 1.
// ^F takes the end of a line as a stop of its own before it goes on to column 1 of the next line,
// even if that line begins with blanks.
INSTANTIATE_TEST_SUITE_P(
    Keys, CursorMove,
    ::testing::Values(
        MoveCase{"CtrlSToEndOfPreviousLine", {"abc", "de"}, 2, 1, "^S", 1, 4},
        MoveCase{"CtrlSToBlankPreviousLine", {"", "de"}, 2, 1, "^S", 1, 1},
        MoveCase{"CtrlSWithinLine", {"abc"}, 1, 3, "^S", 1, 2},
        MoveCase{"CtrlSOnFirstLineStays", {"abc"}, 1, 1, "^S", 1, 1},
        MoveCase{"CtrlEKeepsColumn", {"abcde", std::string(45, 'z')}, 2, 40, "^E", 1, 40},
        MoveCase{"CtrlXKeepsColumn", {std::string(45, 'z'), "ab"}, 1, 40, "^X", 2, 40},
        MoveCase{"CtrlDBehindTheText", {"ab"}, 1, 1, "^D^D^D^D", 1, 5},
        MoveCase{"CtrlAFromLineStartToPreviousLineEnd", kTwoWords, 2, 1, "^A", 1, 8},
        MoveCase{"CtrlAFromSecondWordStart", kTwoWords, 1, 5, "^A", 1, 1},
        MoveCase{"CtrlAFromInsideSecondWord", kTwoWords, 1, 7, "^A", 1, 5},
        MoveCase{"CtrlATreatsCommasAsBlanks", kCommas, 1, 6, "^A", 1, 1},
        MoveCase{"CtrlFStopsOnPunctuationRun", kCommas, 1, 1, "^F", 1, 3},
        MoveCase{"CtrlFThenOnNextWord", kCommas, 1, 1, "^F^F", 1, 6},
        MoveCase{"CtrlFBehindLastWord", kCommas, 1, 6, "^F", 1, 8},
        MoveCase{"CtrlFThenToNextLine", kCommas, 1, 6, "^F^F", 2, 1},
        MoveCase{"CtrlFToNextLineStartingWithBlanks", {"ab", "   cd"}, 1, 1, "^F^F", 2, 1},
        MoveCase{"CtrlFOverBlanksToWord", {"ab   cd"}, 1, 3, "^F", 1, 6},
        MoveCase{"CtrlJToStart", {"abc"}, 1, 2, "^J", 1, 1},
        MoveCase{"CtrlJAlternates", {"abc"}, 1, 2, "^J^J", 1, 4},
        MoveCase{"CtrlJThreeTimes", {"abc"}, 1, 2, "^J^J^J", 1, 1},
        MoveCase{"CtrlQDToLineEnd", {"abc  "}, 1, 1, "^Qd", 1, 4},
        MoveCase{"CtrlQSToLineStart", {"abc"}, 1, 3, "^QS", 1, 1},
        MoveCase{"CtrlQCToTextEnd", {"a", "bb", "ccc"}, 1, 1, "^Qc", 3, 4},
        MoveCase{"CtrlQRToTextStart", {"a", "bb", "ccc"}, 3, 2, "^Qr", 1, 1}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.Name); });

// A letter a UTF-8 text lends a code to (é) is part of its word for ^F and ^A, as the other
// letters are; a lent sign (…) is not.
TEST_F(EditorTest, WordMovesTakeLentLettersAsLetters) {
  // Lent codes are kept outside the text, so they are cleared here and again at the end, lest they
  // carry over between tests.
  ClearExtraChars();
  const auto lent = [](char32_t ch) {
    return std::string(1, static_cast<char>(LendCode(ch, std::bitset<256>())));
  };
  // The lent letter is at column 4, ok at 7, the lent sign at 9 and x at 11. Were the letter not
  // part of its word, the first ^F would stop at 4; were the sign a letter, the second would run
  // on to 11.
  TypeText({"caf" + lent(U'é') + "s ok" + lent(U'…') + " x"});
  MoveTo(1, 1);
  Keys("^F");
  EXPECT_EQ(Col(), 7);
  Keys("^F");
  EXPECT_EQ(Col(), 9);
  Keys("^A^A");
  EXPECT_EQ(Col(), 1);
  ClearExtraChars();
}

std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST_F(EditorTest, CtrlQCInAShortTextPutsTheCursorOnItsOwnRow) {
  TypeText({"one", "two", "three"});
  Keys("^Qc");
  EXPECT_EQ(CurrentWindow->CursorRow, 3);
  EXPECT_EQ(CurrentWindow->TopLine, FirstLine());
  EXPECT_EQ(Col(), 6);
  EXPECT_EQ(Row(1).substr(0, 5), "one  ");
}

// A full page down would pass the end of the text, so the move stops at the last line, and nothing
// is left to show below it.
TEST_F(EditorTest, CtrlCInAThreeLineTextShowsTheLastLineAtTheTop) {
  TypeText({"one", "two", "three"});
  Keys("^C");
  EXPECT_EQ(CurrentWindow->TopLine, CurrentWindow->CurLine);
  EXPECT_EQ(LineNo(), 3);
  EXPECT_EQ(CurrentWindow->CursorRow, 1);
  EXPECT_EQ(Row(1).substr(0, 6), "three ");
  EXPECT_EQ(Row(2), std::string(80, ' '));
}

TEST_F(EditorTest, CtrlWWithTheFirstLineShownDoesNothing) {
  TypeText(NumberedLines(3));
  MoveTo(2, 1);
  Keys("^W");
  EXPECT_EQ(CurrentWindow->TopLine, FirstLine());
  EXPECT_EQ(LineNo(), 2);
  EXPECT_EQ(CurrentWindow->CursorRow, 2);
}

TEST_F(EditorTest, CtrlWOnTheBottomRowKeepsTheCursorThere) {
  TypeText(NumberedLines(30));
  Keys("^Qc");
  ASSERT_EQ(CurrentWindow->CursorRow, 21);
  Keys("^W");
  EXPECT_EQ(CurrentWindow->CursorRow, 21);
  EXPECT_EQ(LineNo(), 29);
  EXPECT_EQ(Row(1).substr(0, 8), "line 9  ");
  EXPECT_EQ(Row(21).substr(0, 8), "line 29 ");
}

TEST_F(EditorTest, CtrlZOnTheTopRowKeepsTheCursorThere) {
  TypeText(NumberedLines(30));
  Keys("^Z");
  EXPECT_EQ(CurrentWindow->CursorRow, 1);
  EXPECT_EQ(LineNo(), 2);
  EXPECT_EQ(Row(1).substr(0, 7), "line 2 ");
}

// There is no page above to scroll to, so the cursor goes up to the first line and keeps its
// column.
TEST_F(EditorTest, CtrlRWithTheFirstLineShownGoesToLineOne) {
  TypeText(NumberedLines(5));
  MoveTo(4, 3);
  Keys("^R");
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(CurrentWindow->CursorRow, 1);
  EXPECT_EQ(Col(), 3);
}

TEST_F(EditorTest, PageDownAndUpMoveByTwentyLines) {
  TypeText(NumberedLines(60));
  MoveTo(3, 1);
  Keys("^C");
  EXPECT_EQ(LineNo(), 23);
  EXPECT_EQ(CurrentWindow->CursorRow, 3);
  EXPECT_EQ(Row(1).substr(0, 8), "line 21 ");
  Keys("^R");
  EXPECT_EQ(LineNo(), 3);
  EXPECT_EQ(CurrentWindow->CursorRow, 3);
}

class CursorDirect : public DirectEditTest {};

// Normally ^S from a line start lands behind the previous line's last character, but here that
// would be column 16 on a line whose 15 characters are all used.
TEST_F(CursorDirect, CtrlSOntoAFullLineStandsOnItsLastCharacter) {
  SetText({std::string(15, 'f'), "x"});
  Cursor(2, 1);
  CharLeft();
  EXPECT_EQ(CurrentWindow->CurLine, Line(1));
  EXPECT_EQ(CurrentWindow->CursorCol, 15);
}

TEST_F(CursorDirect, CtrlDStopsAtColumn32766) {
  SetText({"abc"});
  Cursor(1, MaxCursorCol - 1);
  CharRight();
  EXPECT_EQ(CurrentWindow->CursorCol, MaxCursorCol);
  // The first step shows that the limit itself can be reached, the second that it is not passed.
  CharRight();
  EXPECT_EQ(CurrentWindow->CursorCol, MaxCursorCol);
}

// The class is 1 for a blank, 2 for a word character and 3 for the rest.
TEST_F(CursorDirect, WordCharactersAndClasses) {
  // The values are int so that a failure prints the number, not a character. They are the ends of
  // the accepted ranges, 128 to 175 and 224 to 241 among them.
  for (int ch : std::initializer_list<int>{'\'', '0', '9', 'A', 'Z', 'a', 'z', 128, 175, 224, 241}) {
    EXPECT_TRUE(IsWordChar(static_cast<uint8_t>(ch))) << ch;
    EXPECT_EQ(CharClass(static_cast<uint8_t>(ch)), 2) << ch;
  }
  // Most of these sit right beside an accepted range, such as / and : around the digits or 176 and
  // 223 between the two upper ranges, to catch a bound that is off by one.
  for (int ch : std::initializer_list<int>{'&', ',', '.', '/', ':', '@', '[', '`', '{', 127, 176, 223, 242, 255, 2}) {
    EXPECT_FALSE(IsWordChar(static_cast<uint8_t>(ch))) << ch;
    EXPECT_EQ(CharClass(static_cast<uint8_t>(ch)), 3) << ch;
  }
  EXPECT_EQ(CharClass(' '), 1);
}

}  // namespace
}  // namespace edit_test
