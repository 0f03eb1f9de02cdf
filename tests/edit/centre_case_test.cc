// Centring the cursor line (^O C) and toggling the case of the letter at the cursor (^O K).
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "edit/centre_case.h"
#include "fixture.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

// Centring and case switching are checked twice, first by calling CentreLine and ToggleCase
// directly, then by typing their keys into the running program. The direct tests build a text, set
// margins and cursor on CurrentWindow, make the call and compare all lines, so damage to the
// neighbouring lines shows too. TextChanged, CurrentWindow and Messages are shared state, so a
// test sets the parts it relies on before the call. The last test reads the result from the screen
// row instead.
struct CentreCase {
  const char* Name;
  bool WordWrap;
  int Left, Right;
  std::string Text;
  int First;  // the column the content starts in afterwards
};

// GoogleTest finds this through argument-dependent lookup and shows the name when a case fails;
// without it the struct would be dumped as raw bytes.
void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.Name; }

class Centre : public DirectEditTest, public ::testing::WithParamInterface<CentreCase> {};

// Strips blanks at both ends only. A line with nothing but blanks gives the empty string, which
// also keeps npos out of the substr arithmetic.
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

TEST_P(Centre, PutsTheContentInItsColumnsAndKeepsAllOfIt) {
  const CentreCase& c = GetParam();
  SetText({"above", c.Text, "below"});
  CurrentWindow->WordWrap = c.WordWrap;
  CurrentWindow->LeftMargin = c.Left;
  CurrentWindow->RightMargin = c.Right;
  Cursor(2, 4);
  // Cleared after the setup, so that the check below sees only the mark CentreLine itself makes.
  // It is expected for the blank line as well.
  TextChanged = false;
  CentreLine();
  EXPECT_TRUE(TextChanged);
  const std::string content = Trimmed(c.Text);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{
                             "above", std::string(static_cast<size_t>(c.First - 1), ' ') + content,
                             "below"}));
  // The column stays 4 even though the text has moved sideways under the cursor.
  EXPECT_EQ(CurrentWindow->CursorCol, 4);
}

const std::string k11 = "Hello world";  // 11 characters

// With wrap off the start is (Right - length) / 2 + 1: for 75 and 11 characters 64 / 2 + 1 = 33.
// With wrap on it is Left + (Right - Left + 1 - length) / 2 + 1: for 10, 30 and 5 characters 10 +
// 8 + 1 = 19. Division drops the fraction towards zero, so text one wider than the width still
// gets the + 1 (5 + 0 + 1 = 6); wider text is held at column 1 or the left margin.
INSTANTIATE_TEST_SUITE_P(
    Lines, Centre,
    ::testing::Values(
        CentreCase{"WrapOffRight75", false, 1, 75, k11, 33},   // columns 33..43
        CentreCase{"WrapOnMargins1And75", true, 1, 75, k11, 34},  // columns 34..44
        CentreCase{"WrapOffFromAnywhereInTheLine", false, 1, 75, "      " + k11 + "   ", 33},
        CentreCase{"WrapOffBlanksInsideStay", false, 1, 20, "  a   b  ", 8},
        CentreCase{"WrapOnLeftMargin10", true, 10, 30, "abcde", 19},
        CentreCase{"WrapOffLeftMarginPlaysNoPart", false, 10, 30, "abcde", 13},
        CentreCase{"WrapOffOneWiderThanTheWidth", false, 1, 10, "abcdefghijk", 1},
        CentreCase{"WrapOffTwoWiderStartsInColumnOne", false, 1, 10, "   abcdefghijkl", 1},
        CentreCase{"WrapOffFarWiderStartsInColumnOne", false, 1, 10, std::string(40, 'x'), 1},
        CentreCase{"WrapOnOneWiderThanTheWidth", true, 5, 14, "abcdefghijk", 6},
        CentreCase{"WrapOnTwoWiderStartsAtTheLeftMargin", true, 5, 14, "abcdefghijkl", 5},
        CentreCase{"WrapOnFarWiderStartsAtTheLeftMargin", true, 5, 14, std::string(60, 'y'), 5},
        CentreCase{"ABlankLineStaysBlank", false, 1, 75, "", 1}));

TEST_F(Centre, ALineThatCannotGrowStaysAsItWasWithMessage35) {
  // Starting at column 5 takes four blanks in front, which makes kMaxLineSize + 3 characters,
  // three more than a line can hold.
  SetText({std::string(kMaxLineSize - 1, 'a')});  // over-wide: it would start at the margin
  CurrentWindow->WordWrap = true;
  CurrentWindow->LeftMargin = 5;
  CurrentWindow->RightMargin = 20;
  const std::vector<std::string> before = TextLines();
  Messages.LastMessage = 0;
  pc.Esc();  // answers the message
  CentreLine();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  EXPECT_EQ(TextLines(), before);
}

struct CaseCase {
  std::string Text;
  int Col;
  std::string After;
};

void PrintTo(const CaseCase& c, std::ostream* os) { *os << '"' << c.Text << "\" at " << c.Col; }

class Toggle : public DirectEditTest, public ::testing::WithParamInterface<CaseCase> {};

// Switches only Latin letters and leaves the cursor.
TEST_P(Toggle, SwitchesLatinOnly) {
  const CaseCase& c = GetParam();
  SetText({c.Text});
  Cursor(1, c.Col);
  TextChanged = false;
  ToggleCase();
  // The text counts as changed even where no letter was switched, as with "7" or a cursor past the
  // line's end.
  EXPECT_TRUE(TextChanged);
  EXPECT_EQ(TextLines(), std::vector<std::string>{c.After});
  EXPECT_EQ(CurrentWindow->CursorCol, c.Col);
}

// The characters @ [ ` { are the direct neighbours of A-Z and a-z in ASCII, so a range that is off
// by one would alter them. Columns 9 and 16 lie past the end of "ab" and must not lengthen the
// line.
INSTANTIATE_TEST_SUITE_P(
    Characters, Toggle,
    ::testing::Values(CaseCase{"xay", 2, "xAy"}, CaseCase{"Z", 1, "z"}, CaseCase{"A", 1, "a"},
                      CaseCase{"z", 1, "Z"}, CaseCase{"7", 1, "7"}, CaseCase{"@[`{", 1, "@[`{"},
                      CaseCase{"@[`{", 2, "@[`{"}, CaseCase{"@[`{", 3, "@[`{"},
                      CaseCase{"@[`{", 4, "@[`{"}, CaseCase{"\x80", 1, "\x80"},
                      CaseCase{"\xa1", 1, "\xa1"}, CaseCase{"\xf1", 1, "\xf1"},
                      CaseCase{"ab", 9, "ab"}, CaseCase{"ab", 16, "ab"}));

// The keys, in the whole program.
TEST_F(EditorTest, CtrlOCCentresAndCtrlOKTogglesTheCursorLetter) {
  Keys("^Ow^Qi");  // word wrap and auto indent off
  // ^Ow toggles, so this makes sure wrap really ended up off; with it on, the start column would
  // come from the other formula.
  ASSERT_FALSE(CurrentWindow->WordWrap);
  TypeText({"top", "centre me", "end"});
  MoveTo(2, 1);
  Keys("^Oc");
  EXPECT_EQ(Row(2), std::string(33, ' ') + "centre me" + std::string(38, ' '));
  EXPECT_EQ(Col(), 1);
  MoveTo(2, 34);
  // The second key works as k, ^K or K. The toggles hit columns 34, 35 and 36 (c, e, n), then five
  // ^D lead from 36 to 41, the m. Since ^O K leaves the cursor in place, each step needs its own
  // ^D.
  Keys("^Ok^D^O^K^D^OK^D^D^D^D^D^Ok");
  EXPECT_EQ(Row(2), std::string(33, ' ') + "CENtre Me" + std::string(38, ' '));
  EXPECT_EQ(Col(), 41);
}

}  // namespace
}  // namespace edit_test
