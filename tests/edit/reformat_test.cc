// Paragraph reformat (^B): the line steps on byte strings, whole paragraphs between margins, and
// the reformat stopped by a word too long for the margins, by a memory shortage and by Ctrl-U.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "block/block.h"
#include "block/markers.h"
#include "edit/reformat.h"
#include "fixture.h"
#include "keys/keyboard.h"
#include "reflow_model.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace edit_test {
namespace {

using Lines = std::vector<std::string>;

class LineSteps : public DirectEditTest {};

// Normalise line starts the content in column one with single blanks.
TEST_F(LineSteps, NormaliseLineStartsInColumnOne) {
  struct Case {
    const char* Before;
    const char* After;
  };
  for (const Case& c : {Case{"", ""}, Case{"x", "x"}, Case{"   x", "x"}, Case{"ab cd", "ab cd"},
                        Case{"  ab   cd  e ", "ab cd e"}, Case{"a  b", "a b"},
                        Case{" \x80\xa1  \xe0", "\x80\xa1 \xe0"}}) {
    SetText({c.Before});
    NormaliseLine(Line(1));
    EXPECT_EQ(Content(Line(1)), c.After) << '"' << c.Before << '"';
  }
}

// Indent to margin moves the content without growing the line needlessly.
TEST_F(LineSteps, IndentToMarginDoesNotGrowTheLine) {
  CurrentWindow->LeftMargin = 5;
  SetText({"abc", "", "abcdefghijkl"});
  for (int n : {1, 2, 3}) EXPECT_TRUE(IndentToMargin(Line(n)));
  EXPECT_EQ(TextLines(), (Lines{"    abc", "", "    abcdefghijkl"}));
  EXPECT_EQ(Line(1)->Size, 15);
  EXPECT_EQ(Line(3)->Size, 31);  // 16 characters need the next step
  // A line of the greatest capacity holding little is indented, not refused.
  SetText({std::string(kMaxLineSize, 'a')});
  std::memset(Line(1)->Text + 4, ' ', kMaxLineSize - 3);
  EXPECT_TRUE(IndentToMargin(Line(1)));
  EXPECT_EQ(Content(Line(1)), "    aaa");
  // Indenting again leaves the line as it is.
  SetText({"    abc"});
  EXPECT_TRUE(IndentToMargin(Line(1)));
  EXPECT_EQ(Content(Line(1)), "    abc");
  EXPECT_EQ(Line(1)->Size, 15);
  // A blank line (the one after a paragraph) is not grown to a margin beyond its end.
  CurrentWindow->LeftMargin = 40;
  SetText({""});
  EXPECT_TRUE(IndentToMargin(Line(1)));
  EXPECT_EQ(Line(1)->Size, 15);
}

struct ReformatCase {
  const char* Name;
  Lines Text;
  int Left, Right;
  int StartLine;
  Lines Result;
  int Line, Col;  // where the cursor ends
};

void PrintTo(const ReformatCase& c, std::ostream* os) { *os << c.Name; }

class Reformat : public DirectEditTest, public ::testing::WithParamInterface<ReformatCase> {};

TEST_P(Reformat, ReflowsTheParagraphFromTheCursorLine) {
  const ReformatCase& c = GetParam();
  SetText(c.Text);
  CurrentWindow->LeftMargin = c.Left;
  CurrentWindow->RightMargin = c.Right;
  Cursor(c.StartLine, 3);
  Messages.LastMessage = 0;
  ReformatParagraph();
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_EQ(TextLines(), c.Result);
  EXPECT_EQ(LineNumberOf(CurrentWindow->CurLine), c.Line);
  EXPECT_EQ(CurrentWindow->CursorCol, c.Col);
  EXPECT_EQ(CurrentWindow->CursorRow, c.Line);  // the text starts on the window's first row
}

const std::string k30(30, 'x');

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, Reformat,
    ::testing::Values(
        ReformatCase{"OnABlankLineOnlyMovesDown", {"aa", "", "bb   cc"}, 1, 20, 2,
                     {"aa", "", "bb   cc"}, 3, 1},
        ReformatCase{"OnTheLastLineWhenBlank", {"aa", ""}, 1, 20, 2, {"aa", ""}, 2, 1},
        ReformatCase{"TenWordsBetweenOneAndTwenty",
                     {"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", "", "next"}, 1, 20, 1,
                     {"aaaa bbbb cccc dddd", "eeee ffff gggg hhhh", "iiii jjjj", "", "next"}, 4,
                     1},
        ReformatCase{"DoubleBlanksAndIndentationGo",
                     {"    aaa  bbb", "  ccc    ddd  ", "eee", ""}, 1, 75, 1,
                     {"aaa bbb ccc ddd eee", ""}, 2, 1},
        ReformatCase{"LeftMarginFive", {"  aaaa bbbb cccc", "dddd eeee ffff gggg hhhh", ""}, 5,
                     20, 1, {"    aaaa bbbb cccc", "    dddd eeee ffff", "    gggg hhhh", ""},
                     4, 1},
        ReformatCase{"AShortLineBeforeAWordThatCannotJoin",
                     {"abcdefghijklmn", "qwertyuiop xx", ""}, 1, 20, 1,
                     {"abcdefghijklmn", "qwertyuiop xx", ""}, 3, 1},
        ReformatCase{"AtTheEndOfTheText", {"", "aaa", "  bbb"}, 1, 75, 2, {"", "aaa bbb"}, 2,
                     8},
        ReformatCase{"EndingExactlyAtTheMarginAtTheEndOfTheText", {"aaaa", "bbbbb"}, 1, 10, 1,
                     {"aaaa bbbbb"}, 1, 11},
        ReformatCase{"AWordEndingExactlyAtTheRightMarginStays",
                     {"aaaaaaaaaa bb", ""}, 1, 10, 1, {"aaaaaaaaaa", "bb", ""}, 3, 1},
        ReformatCase{"ABlankAtTheMarginBreaksThere", {"aaaa  bbbb cc", ""}, 1, 5, 1,
                     {"aaaa", "bbbb", "cc", ""}, 4, 1},
        ReformatCase{"ALineEndingAtTheMarginTakesNothing", {"aaaa bbbbb", "c", ""}, 1, 10, 1,
                     {"aaaa bbbbb", "c", ""}, 3, 1},
        ReformatCase{"LinesAboveTheCursorStay", {"x   y", "  aaa", "bbb", "", "c   d"}, 1, 75, 2,
                     {"x   y", "aaa bbb", "", "c   d"}, 3, 1},
        ReformatCase{"ManyShortLinesBecomeOne", {"a", "b", "c", "d", "e", ""}, 1, 75, 1,
                     {"a b c d e", ""}, 2, 1},
        ReformatCase{"PunctuationStaysWithItsWord", {"one,  two .three", "(four)", ""}, 1, 75,
                     1, {"one, two .three (four)", ""}, 2, 1},
        ReformatCase{"RussianWords", {"\x80\xa1\xa2  \xe0\xe1", "\xf1", ""}, 1, 75, 1,
                     {"\x80\xa1\xa2 \xe0\xe1 \xf1", ""}, 2, 1}));

TEST_F(Reformat, ReformattedLinesCarryTheParagraphOnAndTheLastEndsIt) {
  SetText({"aaaa bbbb cccc dddd eeee", "ffff", "gggg", "", "x"});
  CurrentWindow->RightMargin = 10;
  Line(4)->Flags |= kSoftBreak;  // not part of the paragraph: stays as it is
  Line(3)->Flags |= kSoftBreak;
  ReformatParagraph();
  ASSERT_EQ(TextLines(), (Lines{"aaaa bbbb", "cccc dddd", "eeee ffff", "gggg", "", "x"}));
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Line(n)->Flags & kSoftBreak) << n;
  EXPECT_FALSE(Line(4)->Flags & kSoftBreak);
  EXPECT_TRUE(Line(5)->Flags & kSoftBreak);
}

TEST_F(Reformat, ASecondReformatChangesNothingNotEvenTheLineSizes) {
  SetText({"  aaaa  bbbb cccc dddd", "eeee ffff gggg hhhh iiii", "jj", ""});
  CurrentWindow->LeftMargin = 5;
  CurrentWindow->RightMargin = 20;
  ReformatParagraph();
  const Lines once = TextLines();
  std::vector<int32_t> sizes;
  for (const LineRec* l = FirstLine(); l != nullptr; l = l->Next) sizes.push_back(l->Size);
  for (int round = 0; round < 3; ++round) {
    Cursor(1, 1);
    ReformatParagraph();
  }
  EXPECT_EQ(TextLines(), once);
  std::vector<int32_t> after;
  for (const LineRec* l = FirstLine(); l != nullptr; l = l->Next) after.push_back(l->Size);
  EXPECT_EQ(after, sizes);
}

TEST_F(Reformat, MarkersAndBlockEndsOnARemovedLineMoveOff) {
  SetText({"aaa", "bbb", "ccc", ""});
  Markers.MarkerTable[3] = MarkerRec{Line(2)};
  Block.BlockBegin = Line(1);
  Block.BlockEnd = Line(3);
  Block.BlockHidden = false;
  ReformatParagraph();
  ASSERT_EQ(TextLines(), (Lines{"aaa bbb ccc", ""}));
  EXPECT_EQ(Markers.MarkerTable[3].Line, nullptr);
  EXPECT_EQ(Block.BlockBegin, Line(1));
  EXPECT_EQ(Block.BlockEnd, Line(1));
}

// The whole program: the messages a reformat stops with and what stays of the paragraph, the
// screen after ^B, and the Layout menu.
class ReformatInTheProgram : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Keys("^Ow^Qi");  // word wrap and auto indent off: lines are typed as they stand
    ASSERT_FALSE(CurrentWindow->WordWrap);
    ASSERT_FALSE(CurrentWindow->AutoIndent);
  }
  bool MessageShown() const { return pc.RowText(1).find(" - Press ESC") != std::string::npos; }
  void Dismiss() {
    pc.Esc();
    pc.Settle();
  }
};

// A word longer than the margins stops with message 25.
TEST_F(ReformatInTheProgram, LongWordStopsWithMessage25) {
  TypeText({"aaaa bbbb cccc dddd eeee", k30 + " ff", "gg", "", "next"});
  CurrentWindow->RightMargin = 20;
  Keys("^B");
  EXPECT_EQ(Messages.LastMessage, kMsgWordTooLong);
  EXPECT_TRUE(MessageShown());
  Dismiss();
  EXPECT_EQ(TextLines(), (Lines{"aaaa bbbb cccc dddd", "eeee", k30 + " ff", "gg", "", "next"}));
  EXPECT_EQ(LineNo(), 4);  // behind the line it stopped on
  EXPECT_EQ(Col(), 1);
  EXPECT_EQ(Row(1), "aaaa bbbb cccc dddd" + std::string(61, ' '));
}

TEST_F(ReformatInTheProgram, AWordLongerThanTheMarginsOnTheFirstLine) {
  TypeText({k30 + " aa", ""});
  CurrentWindow->RightMargin = 20;
  Keys("^B");
  EXPECT_EQ(Messages.LastMessage, kMsgWordTooLong);
  Dismiss();
  EXPECT_EQ(TextLines(), (Lines{k30 + " aa", ""}));
}

class ReformatShortOfMemory : public ReformatInTheProgram, public ::testing::WithParamInterface<int> {};

// Stops with message 35 and loses no word.
TEST_P(ReformatShortOfMemory, LosesNoWord) {
  std::string longLine;
  for (int i = 0; i < 60; ++i) longLine += 'w' + std::to_string(i) + "xyz ";
  const Lines text = {"a", "bb ccc", "dddd", longLine, "tail words", "", "next"};
  TypeText(text);
  UndoClear();  // the memory of the typing's history would give way to the reformat
  // Room beyond what the lines use: the 4 KB reserve and a little.
  pc.SetHeapCapacity(pc.HeapInUse() + kNewLineReserve + GetParam());
  Keys("^B");
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_TRUE(MessageShown());
  Dismiss();
  pc.SetHeapCapacity(0);
  const Lines after = TextLines();
  EXPECT_EQ(Words(after), Words(text));
  EXPECT_EQ(after.back(), "next");
  // The lines the reformat finished, above the one it stopped on, end by the right margin.
  for (int n = 0; n < LineNo() - 2; ++n) EXPECT_LE(after[n].size(), 75u) << after[n];
  // The paragraph is sound: a reformat with memory to spare finishes it.
  Messages.LastMessage = 0;
  Keys("^Qr^B");
  EXPECT_EQ(Messages.LastMessage, 0);
  Lines whole = GreedyLines(Words(Lines(text.begin(), text.end() - 2)), 1, 75);
  whole.push_back("");
  whole.push_back("next");
  EXPECT_EQ(TextLines(), whole);
}

INSTANTIATE_TEST_SUITE_P(Shortages, ReformatShortOfMemory, ::testing::Values(0, 64, 200, 400, 600));

TEST_F(ReformatInTheProgram, CtrlUEndsTheReformatAfterItsFirstStep) {
  TypeText({"aaaa bbbb cccc dddd eeee", "ffff", "gggg", ""});
  CurrentWindow->RightMargin = 10;
  TypeKeys(pc, "^B^U");  // the Ctrl-U reaches the redraw the reformat starts with
  Dismiss();
  EXPECT_EQ(Messages.LastMessage, kMsgInterrupted);
  EXPECT_EQ(TextLines(), (Lines{"aaaa bbbb", "cccc dddd eeee", "ffff", "gggg", ""}));
  EXPECT_EQ(LineNo(), 2);
  EXPECT_EQ(Col(), 1);
}

TEST_F(ReformatInTheProgram, CtrlBReflowsWhatTheScreenShows) {
  TypeText({"   The quick  brown", "fox jumps over", "", "  the lazy dog"});
  CurrentWindow->RightMargin = 12;
  Keys("^B");
  EXPECT_EQ(Row(1).substr(0, 13), "The quick    ");
  EXPECT_EQ(Row(2).substr(0, 13), "brown fox    ");
  EXPECT_EQ(Row(3).substr(0, 13), "jumps over   ");
  EXPECT_EQ(Row(5).substr(0, 16), "  the lazy dog  ");
  EXPECT_EQ(LineNo(), 4);
  EXPECT_EQ(pc.CursorRow(), CurrentWindow->TopRow + 4 - 1);
  EXPECT_EQ(pc.CursorCol(), 0);
  Keys("^B");  // the cursor is on the blank line: it only moves down
  EXPECT_EQ(LineNo(), 5);
  Keys("^B");
  // It ends exactly at the right margin, at the end of the text.
  EXPECT_EQ(TextLines(), (Lines{"The quick", "brown fox", "jumps over", "", "the lazy dog"}));
  EXPECT_EQ(LineNo(), 5);
  EXPECT_EQ(Col(), 13);  // behind the last character of the text
}

// The layout menu reformats and centres and leaves no menu behind.
TEST_F(ReformatInTheProgram, LayoutMenuReformatsAndCentres) {
  TypeText({"aaaa bbbb cccc", "dddd", "", "middle"});
  CurrentWindow->RightMargin = 10;
  // The menu bar, left of the status box.
  const auto menuBar = [this] {
    return pc.RowText(2).substr(0, 50) + pc.RowText(3).substr(0, 50) + pc.RowText(4).substr(0, 50);
  };
  const std::string bar = menuBar();
  pc.Esc();
  Keys("lr");  // Layout: Reformat paragraph
  EXPECT_EQ(TextLines(), (Lines{"aaaa bbbb", "cccc dddd", "", "middle"}));
  EXPECT_EQ(LineNo(), 3);
  const auto shown = [](const std::string& s) { return s + std::string(80 - s.size(), ' '); };
  EXPECT_EQ(Row(1), shown("aaaa bbbb"));
  EXPECT_EQ(Row(2), shown("cccc dddd"));
  EXPECT_EQ(Row(3), shown(""));
  EXPECT_EQ(Row(4), shown("middle"));
  EXPECT_EQ(menuBar(), bar);
  Keys("^X");
  pc.Esc();
  Keys("lc");  // Layout: Centre line; word wrap is off, so in columns 1..10
  EXPECT_EQ(Row(4), shown("  middle"));
  EXPECT_EQ(Row(1), shown("aaaa bbbb"));
  EXPECT_EQ(menuBar(), bar);
}

}  // namespace
}  // namespace edit_test
