// Find, replace and find next in the whole program, through their keys: the dialogs, the
// questions, the messages, the text and the cursor afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "edit/fixture.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "search/regex_match.h"
#include "search/search.h"
#include "support/temp_dir.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

constexpr const char* kPressEsc = " - Press ESC";

// The whole program on a text read from a file at start-up. Keys are handed over in stages, a
// stage at a time as a user gives them: the dialog's fields, then each answer once its question
// shows. A message stands on row 1 until ESC.
class SearchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (pc_ != nullptr) pc_->Finish();
  }

  void Open(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += (bytes.empty() ? "" : "\r\n") + l;
    OpenBytes(bytes);
  }

  // The program on a file of these bytes.
  void OpenBytes(const std::string& bytes) {
    dir_.Write("text.txt", bytes);
    pc_ = std::make_unique<Headless>(HeadlessConfig{.Args = {"text.txt"}, .StartDir = dir_.Path()});
    pc_->Start();
    pc_->Type(" ");  // the title box
    pc_->Settle();
    Messages.LastMessage = 0;
  }

  // Gives keys and waits until the program has used them: "\x1b" is ESC, "\r" Return, "^X" Ctrl
  // with X, any other byte typed as it is.
  void Keys(const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == '\x1b') {
        pc_->Esc();
      } else if (keys[i] == '\r') {
        pc_->Enter();
      } else if (keys[i] == '^' && i + 1 < keys.size()) {
        pc_->Ctrl(keys[++i]);
      } else {
        pc_->Type(std::string(1, keys[i]));
      }
    }
    pc_->Settle();
  }

  bool Shows(const std::string& text) const {
    for (int row = 1; row <= 25; ++row) {
      if (pc_->RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool MessageShown() const { return pc_->RowText(1).find(kPressEsc) != std::string::npos; }

  // The cursor to line `line`, column `col`.
  void MoveTo(int line, int col) {
    std::string keys = "^Qr";
    for (int i = 1; i < line; ++i) keys += "^X";
    for (int i = 1; i < col; ++i) keys += "^D";
    Keys(keys);
  }

  // Answers each question in turn ("y", "n", "\x1b" or "^U"), checking that it is asked.
  void Answer(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) {
      ASSERT_TRUE(Shows("Replace (Y/N)")) << "no question for the answer " << a;
      Keys(a);
    }
  }

  // The message the command ended with (0: none); a message is answered with ESC.
  int EndMessage() {
    if (!MessageShown()) return 0;
    const int n = Messages.LastMessage;
    Keys("\x1b");
    EXPECT_FALSE(MessageShown()) << "a second message";
    return n;
  }

  int LineNo() const { return LineNumberOf(CurrentWindow->CurLine); }
  int Col() const { return CurrentWindow->CursorCol; }

  TempDir dir_;
  std::unique_ptr<Headless> pc_;
};

// A find through ^Q F from line StartLine, column StartCol.
struct FindCase {
  const char* Name;
  std::vector<std::string> Lines;
  int StartLine;
  int StartCol;
  std::string Keys;  // the text, Return, the options, Return
  int WantLine;
  int WantCol;
  int Message;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.Name; }

class Finds : public SearchTest, public ::testing::WithParamInterface<FindCase> {};

// Put the cursor after the match on the windows first row.
TEST_P(Finds, PutTheCursor) {
  const FindCase& c = GetParam();
  Open(c.Lines);
  MoveTo(c.StartLine, c.StartCol);
  const Row1 before = ReadRow1(*pc_);
  Keys("^Qf");
  Keys(c.Keys);
  EXPECT_EQ(EndMessage(), c.Message);
  EXPECT_EQ(LineNo(), c.WantLine);
  EXPECT_EQ(Col(), c.WantCol);
  EXPECT_EQ(Search.SearchFailed, c.Message != 0);
  EXPECT_EQ(ReadRow1(*pc_), before);  // the searching note is gone again
  if (c.Message == 0) {
    EXPECT_EQ(CurrentWindow->TopLine, CurrentWindow->CurLine);
    EXPECT_EQ(CurrentWindow->CursorRow, 1);
  }
}

const std::vector<std::string> kCats = {"Cat one", "a cAT two", "x CAT three cat"};
const std::vector<std::string> kWords = {"concat", "cats", "cat1", "the cat.", "(cat)", "cat_x"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Finds,
    ::testing::Values(
        FindCase{"GU3IsTheThirdFromTheTopIgnoringCase", kCats, 3, 10, "cat\rgu3\r", 3, 6, 0},
        FindCase{"ACountFromTheCursor", kCats, 2, 1, "cat\ru3\r", 3, 16, 0},
        FindCase{"AFailedStepKeepsTheLastMatch", kCats, 1, 1, "cat\rg3\r", 3, 16,
                 kMsgSearchNotFound},
        FindCase{"BOnAMatchFindsThePrevious", {"cat cat cat"}, 1, 5, "cat\rb\r",
                 1, 1, 0},
        FindCase{"GBStartsAtTheEnd", {"cat", "cat x"}, 1, 1, "cat\rgb\r", 2, 1, 0},
        FindCase{"ForwardFindsTheMatchAtTheCursor", {"cat cat"}, 1, 5, "cat\r\r", 1, 8, 0},
        FindCase{"WholeWordsThird", kWords, 1, 1, "cat\rgw3\r", 6, 4, 0},
        FindCase{"RussianIgnoringCase", {"x", "\x80\xe0"}, 1, 1, "\xa1\x8f\ru\r", 2, 3, 0},
        FindCase{"NotFoundLeavesTheCursor", {"abc", "def"}, 2, 2, "xyz\r\r", 2, 2,
                 kMsgSearchNotFound}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.Name); });

// A replace through ^Q A from the first line, column StartCol.
struct ReplaceCase {
  const char* Name;
  std::vector<std::string> Lines;
  int StartCol;
  std::string Keys;  // the text, the replacement and the options, each with Return
  std::vector<std::string> Answers;
  std::vector<std::string> Want;
  int Message;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.Name; }

class Replaces : public SearchTest, public ::testing::WithParamInterface<ReplaceCase> {};

// Change the text as asked.
TEST_P(Replaces, Change) {
  const ReplaceCase& c = GetParam();
  Open(c.Lines);
  MoveTo(1, c.StartCol);
  Keys("^Qa");
  Keys(c.Keys);
  Answer(c.Answers);
  EXPECT_FALSE(Shows("Replace (Y/N)"));
  EXPECT_EQ(EndMessage(), c.Message);
  EXPECT_EQ(TextLines(), c.Want);
  EXPECT_TRUE(Search.LastWasReplace);
  EXPECT_EQ(TextChanged, c.Want != c.Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Replaces,
    ::testing::Values(
        ReplaceCase{"ReplacementsAreNotSearchedAgain", {"aaa"}, 1, "a\rbb\rgn\r", {},
                    {"bbbbbb"}, 0},
        ReplaceCase{"ReplacementIsNotSearched", {"aaa"}, 1, "a\raa\rgn\r", {},
                    {"aaaaaa"}, 0},
        ReplaceCase{"GoesOnAfterAShorterOne", {"aaaa"}, 1, "aa\rb\rgn\r",
                    {}, {"bb"}, 0},
        ReplaceCase{"EmptyBlanksAFullLinesEnd",  // 30 characters in 31
                    {"cat cat cat cat cat cat cat xy"}, 1, "cat\r\rgn\r", {}, {"       xy"}, 0},
        ReplaceCase{"EmptyReplacementClosesTheGaps", {"a cat, a cat, end"}, 1, "cat\r\rgn\r",
                    {}, {"a , a , end"}, 0},
        ReplaceCase{"ShorterReplacementAcrossLines", {"one two", "two one two"}, 1,
                    "two\r2\rgn\r", {}, {"one 2", "2 one 2"}, 0},
        ReplaceCase{"NToEveryQueryChangesNothing", {"cat", "a cat"}, 1, "cat\rdog\rg\r",
                    {"n", "n"}, {"cat", "a cat"}, 0},
        ReplaceCase{"YThenNThenY", {"cat cat cat"}, 1, "cat\rdog\rg\r", {"y", "n", "y"},
                    {"dog cat dog"}, 0},
        ReplaceCase{"EscAtAQueryEndsAtOnce", {"cat cat cat"}, 1, "cat\rdog\rg\r", {"y", "\x1b"},
                    {"dog cat cat"}, 0},
        ReplaceCase{"CtrlUAtAQueryIsEsc", {"cat cat"}, 1, "cat\rdog\rg\r", {"^U"},
                    {"cat cat"}, 0},
        ReplaceCase{"GNWithoutAMatchShows38Once", {"abc"}, 1, "zz\ry\rgn\r", {}, {"abc"},
                    kMsgSearchNotFound},
        ReplaceCase{"ACountWithoutG", {"cat cat cat"}, 1, "cat\rdog\rn2\r", {},
                    {"dog dog cat"}, 0},
        ReplaceCase{"BackwardFromTheEnd", {"cat cat cat"}, 12, "cat\rdog\rbn2\r", {},
                    {"cat dog dog"}, 0},
        ReplaceCase{"BackwardGlobalLonger", {"ab ab"}, 1, "ab\rxyz\rgbn\r", {}, {"xyz xyz"}, 0},
        ReplaceCase{"IgnoringCaseKeepsTheReplacementAsTyped", {"Cat CAT"}, 1, "cat\rdog\rgnu\r",
                    {}, {"dog dog"}, 0},
        ReplaceCase{"WholeWordsOnly", {"cat cats concat cat."}, 1, "cat\rdog\rgnw\r", {},
                    {"dog cats concat dog."}, 0}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.Name); });

TEST_F(SearchTest, AReplacementBeyondTheLineLimitGives35AndStops) {
  const std::string full(kMaxLineChars - 10, 'a');  // in the largest capacity a line has
  Open({full});
  ASSERT_EQ(FirstLine()->Size, kMaxLineSize);
  Keys("^Qa");
  Keys("a\rbb\rgn\r");
  EXPECT_EQ(EndMessage(), kMsgNoMemory);
  // Ten replacements fill the line to its limit; the eleventh would pass it.
  std::string want;
  for (int i = 0; i < 10; ++i) want += "bb";
  want += full.substr(10);
  EXPECT_TRUE(TextLines() == std::vector<std::string>{want});
  EXPECT_EQ(Col(), 21);  // at the start of the match that could not be replaced
}

// Only a line's characters count towards its limit, never the blanks behind them: a global
// replace growing a line goes on until the text itself would pass the limit, and a replacement
// that fits a nearly full line is made.
TEST_F(SearchTest, ReplacementsThatFitTheLineLimitAreMade) {
  std::string pairs;
  for (int i = 0; i < 10000; ++i) pairs += "a ";
  Open({pairs});
  Keys("^Qa");
  Keys("a\raaaa\rgn\r");
  EXPECT_EQ(EndMessage(), kMsgNoMemory);
  // 19,999 characters, 3 more for each replacement: 4,250 fit in 32,750.
  constexpr int kFit = (kMaxLineChars - 19999) / 3;
  std::string want;
  for (int i = 0; i < kFit; ++i) want += "aaaa ";
  for (int i = kFit; i < 10000; ++i) want += "a ";
  want.pop_back();
  ASSERT_EQ(TextLines().size(), 1u);
  EXPECT_EQ(TextLines()[0].size(), want.size());
  EXPECT_TRUE(TextLines()[0] == want);
  EXPECT_EQ(Col(), 5 * kFit + 1);  // at the start of the match that could not be replaced
}

TEST_F(SearchTest, AReplacementFittingANearlyFullLineIsMade) {
  const std::string line = "Q" + std::string(kMaxLineChars - 10 - 1, 'x');  // 32,740
  Open({line});
  Keys("^Qa");
  Keys("Q\rQQQQ\rn\r");
  EXPECT_EQ(EndMessage(), 0);
  EXPECT_TRUE(TextLines() == std::vector<std::string>{"QQQ" + line});
}

// A replace through the text without questions takes every match, however many: past the
// largest count a replace that asks stops at, and as one undo step (^_ takes all of it back,
// ^^ does it again).
TEST_F(SearchTest, GNReplacesPastTheLargestCountAsOneUndoStep) {
  const std::vector<std::string> cats(10000, "cat cat cat cat");  // 40,000 matches
  const std::vector<std::string> dogs(10000, "dog dog dog dog");
  Open(cats);
  Keys("^Qa");
  Keys("cat\rdog\rgn\r");
  EXPECT_EQ(EndMessage(), 0);
  EXPECT_TRUE(TextLines() == dogs);
  EXPECT_EQ(LineNo(), 10000);
  EXPECT_EQ(Col(), 16);  // after the last replacement
  EXPECT_EQ(CurrentWindow->LineNo, 10000);
  Keys("^_");
  EXPECT_TRUE(TextLines() == cats);
  EXPECT_FALSE(TextChanged);
  Keys("^^");
  EXPECT_TRUE(TextLines() == dogs);
  Keys("^_");
  EXPECT_TRUE(TextLines() == cats);
}

// Backward, the same: every match from the end, one step.
TEST_F(SearchTest, GBNReplacesEveryMatchFromTheEndAsOneUndoStep) {
  const std::vector<std::string> cats(9000, "cat x cat cat cat");  // 36,000 matches
  Open(cats);
  Keys("^Qa");
  Keys("cat\rdo\rgbn\r");
  EXPECT_EQ(EndMessage(), 0);
  EXPECT_TRUE(TextLines() == std::vector<std::string>(9000, "do x do do do"));
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(Col(), 1);  // on the last replacement's first character
  Keys("^_");
  EXPECT_TRUE(TextLines() == cats);
}

// A replace that asks is a step per replacement.
TEST_F(SearchTest, AReplaceThatAsksIsAStepPerReplacement) {
  Open({"cat cat cat"});
  Keys("^Qa");
  Keys("cat\rdog\rg\r");
  Answer({"y", "n", "y"});
  EXPECT_EQ(TextLines(), std::vector<std::string>{"dog cat dog"});
  Keys("^_");
  EXPECT_EQ(TextLines(), std::vector<std::string>{"dog cat cat"});
  Keys("^_");
  EXPECT_EQ(TextLines(), std::vector<std::string>{"cat cat cat"});
}

// The text is typed through the Russian layout; the options are not.
TEST_F(SearchTest, TextGoesThroughTheLayoutOptionsDoNot) {
  Open({"x \xa3"});  // "x в"
  pc_->SetFlags(kFlagScrollLock);  // F12: the built-in Russian layout
  Keys("^Qf");
  Keys("d\r");  // the key D is в
  Keys("u\r");  // the key U stays U (not г)
  EXPECT_EQ(Search.SearchText, "\xa3");
  EXPECT_EQ(Search.SearchOptions, "U");
  EXPECT_EQ(Col(), 4);
}

// Options typed in the desktop's Russian layout are the Latin letters of their keys.
TEST_F(SearchTest, OptionsInDesktopRussianLayoutAreLatin) {
  Open({"cat", "CAT", "Cat"});
  Keys("^Qf");
  Keys("cat\r");
  // п and г as the desktop's Russian layout sends them (the editor's codes, no scan code): the
  // keys G and U
  pc_->Key(Keyboard.LayoutTable[0x22 * 4], 0);
  pc_->Key(Keyboard.LayoutTable[0x16 * 4], 0);
  Keys("3\r");
  EXPECT_EQ(Search.SearchOptions, "GU3");
  EXPECT_EQ(CurrentWindow->LineNo, 3);
}

TEST_F(SearchTest, TheQuestionShowsTheMatchsLineNumber) {
  std::vector<std::string> lines(40, "dog");
  lines[36] = "a cat";
  Open(lines);
  Keys("^Qa");
  Keys("cat\rdog\r\r");
  ASSERT_TRUE(Shows("Replace (Y/N)"));
  EXPECT_TRUE(Shows("Line:   37")) << pc_->RowText(2) << pc_->RowText(3);
  Keys("n");
}

TEST_F(SearchTest, TheDialogsShowTheirPromptsAndRememberTheirAnswers) {
  Open({"cat"});
  Keys("^Qf");
  EXPECT_EQ(pc_->RowText(11).substr(3, 5), "Find:");
  Keys("cat\r");
  EXPECT_EQ(pc_->RowText(12).substr(3, 8), "Options:");
  Keys("u\r");
  Keys("^Qa");
  EXPECT_EQ(pc_->RowText(11).substr(3, 9), "Find: cat");  // the default is the last text
  Keys("\r");
  EXPECT_EQ(pc_->RowText(12).substr(3, 8), "Replace:");
  Keys("dog\r");
  EXPECT_EQ(pc_->RowText(13).substr(3, 11), "Options: U ");
  Keys("\x1b");  // ESC at the options: they are emptied, nothing is replaced
  EXPECT_EQ(Search.SearchOptions, "");
  EXPECT_EQ(Search.ReplaceText, "dog");
  EXPECT_FALSE(Shows("Options:"));
  EXPECT_EQ(TextLines(), std::vector<std::string>{"cat"});
}

TEST_F(SearchTest, EscAtFindEmptiesTheTextSoNextDoesNothing) {
  Open({"cat", "cat"});
  Keys("^Qf");
  Keys("cat\r\r");
  EXPECT_EQ(Col(), 4);
  Keys("^Qf");
  Keys("\x1b");
  EXPECT_EQ(Search.SearchText, "");
  MoveTo(1, 1);
  Keys("^L");
  EXPECT_FALSE(MessageShown());
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(Col(), 1);
}

TEST_F(SearchTest, EscAtReplaceEmptiesTheReplacementAndReplacesNot) {
  Open({"cat"});
  Keys("^Qa");
  Keys("cat\rdog\x1b");
  EXPECT_EQ(Search.ReplaceText, "");
  EXPECT_EQ(TextLines(), std::vector<std::string>{"cat"});
}

TEST_F(SearchTest, NextRepeatsTheFindWithItsOptions) {
  Open({"x", "Cat", "cat", "CAT"});
  Keys("^Qf");
  Keys("cat\ru\r");
  EXPECT_EQ(LineNo(), 2);
  Keys("^L");
  EXPECT_EQ(LineNo(), 3);
  Keys("^L");
  EXPECT_EQ(LineNo(), 4);
  Keys("^L");
  EXPECT_EQ(EndMessage(), kMsgSearchNotFound);
  EXPECT_EQ(LineNo(), 4);
}

TEST_F(SearchTest, NextRepeatsTheReplaceWithItsOptions) {
  Open({"cat cat", "cat", "cat"});
  Keys("^Qa");
  Keys("cat\rdog\rn\r");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"dog cat", "cat", "cat"}));
  Keys("^L");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"dog dog", "cat", "cat"}));
  // With G and N the whole text again, from the top.
  Keys("^Qa");
  Keys("\r\rg\r");
  Answer({"y", "n"});
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"dog dog", "dog", "cat"}));
  MoveTo(1, 1);
  Keys("^Qf");
  Keys("dog\r^H\r");  // a find in between, without options: ^L repeats the find now
  EXPECT_EQ(Col(), 4);
  Keys("^L");
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(Col(), 8);
  Keys("^Qa");
  Keys("cat\r\rgn\r");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"dog dog", "dog", "dog"}));
  Keys("^Qr^Ncat");  // a new first line "cat"
  ASSERT_EQ(TextLines().front(), "cat");
  Keys("^L");
  EXPECT_FALSE(Shows("Find:"));
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"dog", "dog dog", "dog", "dog"}));
}

TEST_F(SearchTest, TheSearchMenuRunsTheSameCommands) {
  Open({"cat one", "cat two", "cat three"});
  Keys("\x1b");
  Keys("s");
  Keys("f");  // Find
  ASSERT_TRUE(Shows("Find:"));
  Keys("cat\r\r");
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(Col(), 4);
  EXPECT_EQ(pc_->RowText(5).substr(0, 7), "cat one");  // the drop-down is gone
  Keys("\x1b");
  Keys("s");
  Keys("n");  // Next
  EXPECT_EQ(LineNo(), 2);
  Keys("\x1b");
  Keys("s");
  Keys("r");  // find/Replace
  Keys("\rdog\rn\r");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"cat one", "cat two", "dog three"}));
  Keys("\x1b");
  Keys("s");
  Keys("n");  // Next repeats the replace now
  EXPECT_EQ(EndMessage(), kMsgSearchNotFound);
  MoveTo(1, 1);
  Keys("\x1b");
  Keys("s");
  Keys("n");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"dog one", "cat two", "dog three"}));
}

// A text far longer than the window, with its only match on the last line.
class LongText : public SearchTest {
 protected:
  void SetUp() override {
    std::vector<std::string> lines(100000, "the quick brown fox jumps over the lazy dog");
    lines.push_back("and a needle at the end");
    Open(lines);
  }
};

TEST_F(LongText, ASearchReachesTheLastLine) {
  Keys("^Qf");
  Keys("needle\r\r");
  EXPECT_EQ(LineNo(), 100001);
  EXPECT_EQ(Col(), 13);
  EXPECT_EQ(pc_->RowText(5).substr(0, 23), "and a needle at the end");
}

TEST_F(LongText, CtrlUStopsAFindWithMessage37Only) {
  Keys("^Qf");
  Keys("needle\r\r^U");
  EXPECT_EQ(EndMessage(), kMsgInterrupted);
  EXPECT_TRUE(Search.SearchFailed);
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(Col(), 1);
}

TEST_F(LongText, CtrlUStopsAReplaceWithoutQuery) {
  Keys("^Qa");
  Keys("needle\rpin\rgn\r^U");
  EXPECT_EQ(EndMessage(), kMsgInterrupted);
  EXPECT_EQ(TextLines().back(), "and a needle at the end");
}

TEST_F(LongText, CtrlUStopsARegexFindWithMessage37Only) {
  Keys("^Qf");
  Keys("ne+dle\rr\r^U");
  EXPECT_EQ(EndMessage(), kMsgInterrupted);
  EXPECT_TRUE(Search.SearchFailed);
  EXPECT_EQ(LineNo(), 1);
}

TEST_F(LongText, CtrlUStopsARegexReplaceWithoutQuery) {
  Keys("^Qa");
  Keys("ne+dle\rpin\rrgn\r^U");
  EXPECT_EQ(EndMessage(), kMsgInterrupted);
  EXPECT_EQ(TextLines().back(), "and a needle at the end");
}

// Regular expressions (R) through the dialogs.
class RegexSearch : public SearchTest {
 protected:
  // The text typed as it stands (a ^ is typed as itself, not as Ctrl), then Return.
  void Field(const std::string& text) {
    pc_->Type(text);
    pc_->Enter();
    pc_->Settle();
  }
};

// Two words swapped in every line, Russian and English, saved: the file byte for byte; the
// whole replace is one ^_ and one ^^.
TEST_F(RegexSearch, GNSwapsTwoWordsInEveryLineAndOneStepUndoesIt) {
  const std::string before = "мир труд\nhello world\nодин два три\n";
  const std::string after = "труд мир\nworld hello\nдва один три\n";
  OpenBytes(before);
  const std::vector<std::string> lines = TextLines();
  Keys("^Qa");
  Field("(\\w+) (\\w+)");
  Field("\\2 \\1");
  Field("rgn");
  EXPECT_EQ(EndMessage(), 0);
  EXPECT_EQ(TextLines()[1], "world hello");
  Keys("^Ks");
  EXPECT_EQ(dir_.Read("text.txt"), after);
  Keys("^_");
  EXPECT_TRUE(TextLines() == lines);
  Keys("^^");
  EXPECT_EQ(TextLines()[1], "world hello");
  Keys("^Ks");
  EXPECT_EQ(dir_.Read("text.txt"), after);
}

TEST_F(RegexSearch, TheQuestionComesAtEachMatch) {
  Open({"a1 b22 c333"});
  Keys("^Qa");
  Field("\\d+");
  Field("<\\0>");
  Field("gr");
  Answer({"y", "n", "y"});
  EXPECT_FALSE(Shows("Replace (Y/N)"));
  EXPECT_EQ(EndMessage(), 0);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"a<1> b22 c<333>"});
  Keys("^_");  // a replace that asks is a step per replacement
  EXPECT_EQ(TextLines(), std::vector<std::string>{"a<1> b22 c333"});
}

TEST_F(RegexSearch, NextRepeatsAndBackwardFindsTheLastBefore) {
  Open({"x 12", "y", "z 345 6"});
  Keys("^Qf");
  Field("[0-9]+");
  Field("r");
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(Col(), 5);  // after the match
  Keys("^L");
  EXPECT_EQ(LineNo(), 3);
  EXPECT_EQ(Col(), 6);
  Keys("^L");
  EXPECT_EQ(Col(), 8);
  Keys("^L");
  EXPECT_EQ(EndMessage(), kMsgSearchNotFound);
  Keys("^Qf");
  Field("");  // the same pattern
  Field("rb");
  EXPECT_EQ(LineNo(), 3);
  EXPECT_EQ(Col(), 7);  // on "6", the last match before the cursor
  Keys("^L");
  EXPECT_EQ(Col(), 3);  // on the first character of "345"
  Keys("^L");
  EXPECT_EQ(LineNo(), 1);
  EXPECT_EQ(Col(), 3);
}

// Empty matches move on by one position, so a global replace ends.
TEST_F(RegexSearch, EmptyMatchesMoveOn) {
  Open({"abc", "", "de"});
  Keys("^Qa");
  Field("x*");
  Field("-");
  Field("rgn");
  EXPECT_EQ(EndMessage(), 0);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"-a-b-c-", "-", "-d-e-"}));
  Keys("^Qa");
  Field("^");
  Field("> ");
  Field("rgn");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"> -a-b-c-", "> -", "> -d-e-"}));
}

// The text as UTF-8 and the pattern typed in the editor's codes (\xa7 ё, \xa1 а, \xf1 я).
TEST_F(RegexSearch, RussianRangesAndClassesIgnoringCase) {
  OpenBytes("Ёлка ЖУК жук ░\nкот x1\n");
  Keys("^Qa");
  Field("[\xa1-\xf1]+");
  Field("[\\0]");
  Field("rugn");
  EXPECT_EQ(EndMessage(), 0);
  Keys("^Ks");
  EXPECT_EQ(dir_.Read("text.txt"), "[Ёлка] [ЖУК] [жук] ░\n[кот] x1\n");
  Keys("^Qa");
  Field("\\b\\w+\\b");
  Field("<\\0>");
  Field("rgn");
  Keys("^Ks");
  EXPECT_EQ(dir_.Read("text.txt"), "[<Ёлка>] [<ЖУК>] [<жук>] ░\n[<кот>] <x1>\n");
}

// Characters of a UTF-8 text that the editor's set lacks (é, É here) are what they stand for:
// letters for \w and the classes, each other's case.
TEST_F(RegexSearch, ExtraCharactersOfAUtf8TextAreWhatTheyStandFor) {
  OpenBytes("café CAFÉ cafe\n");
  Keys("^Qf");
  Field("\\b[[:upper:]]{4}\\b");
  Field("r");
  EXPECT_EQ(EndMessage(), 0);
  EXPECT_EQ(Col(), 10);  // after CAFÉ
  Keys("^Qa");
  Field("\\b\\w+\\b");
  Field("<\\0>");
  Field("rgn");
  EXPECT_EQ(EndMessage(), 0);
  Keys("^Ks");
  EXPECT_EQ(dir_.Read("text.txt"), "<café> <CAFÉ> <cafe>\n");
  Keys("^Qa");
  Field("<(caf.)>");
  Field("\\1");
  Field("rgnu");
  Keys("^Ks");
  EXPECT_EQ(dir_.Read("text.txt"), "café CAFÉ cafe\n");
}

// The replace without questions makes, in its one pass, what the replace that asks makes when
// every answer is Y: the same text, the cursor in the same place.
struct SameAsAskedCase {
  const char* Name;
  std::vector<std::string> Lines;
  std::string Find;
  std::string With;
  std::string Options;  // without N
};

void PrintTo(const SameAsAskedCase& c, std::ostream* os) { *os << c.Name; }

class OnePass : public RegexSearch, public ::testing::WithParamInterface<SameAsAskedCase> {
 protected:
  struct Outcome {
    std::vector<std::string> Lines;
    int Line, Col, Message;
  };
  Outcome Run(const std::string& options, bool answerAll) {
    const SameAsAskedCase& c = GetParam();
    if (pc_ != nullptr) pc_->Finish();
    Open(c.Lines);
    MoveTo(2, 3);
    Keys("^Qa");
    Field(c.Find);
    Field(c.With);
    Field(options);
    for (int i = 0; answerAll && i < 200 && Shows("Replace (Y/N)"); ++i) Keys("y");
    const int message = EndMessage();
    return {TextLines(), LineNo(), Col(), message};
  }
};

TEST_P(OnePass, MakesWhatEveryYMakes) {
  const Outcome asked = Run(GetParam().Options, true);
  const Outcome onePass = Run(GetParam().Options + "n", false);
  EXPECT_EQ(onePass.Lines, asked.Lines);
  EXPECT_EQ(onePass.Line, asked.Line);
  EXPECT_EQ(onePass.Col, asked.Col);
  EXPECT_EQ(onePass.Message, asked.Message);
}

const std::vector<std::string> kMixed = {"cat cat", "a catcat cat.", "", "xcat cat_", "cat"};

INSTANTIATE_TEST_SUITE_P(
    Cases, OnePass,
    ::testing::Values(
        SameAsAskedCase{"Longer", kMixed, "cat", "tiger", "g"},
        SameAsAskedCase{"Shorter", kMixed, "cat", "x", "g"},
        SameAsAskedCase{"Deleted", kMixed, "cat", "", "g"},
        SameAsAskedCase{"FromTheCursor", kMixed, "cat", "dog", ""},
        SameAsAskedCase{"ACount", kMixed, "cat", "dog", "3"},
        SameAsAskedCase{"Backward", kMixed, "cat", "tiger", "gb"},
        SameAsAskedCase{"BackwardOverlapping", {"aaaa", "aaa"}, "aa", "a", "gb"},
        SameAsAskedCase{"WholeWordsIgnoringCase", {"Cat CAT cats", "cAt"}, "cat", "dog", "gwu"},
        SameAsAskedCase{"RegexGroups", kMixed, "(c)(a)t", "\\2\\1", "gr"},
        SameAsAskedCase{"RegexEmptyMatches", kMixed, "x*", "-", "gr"},
        SameAsAskedCase{"RegexBackward", kMixed, "c\\w+", "<\\0>", "gbr"},
        SameAsAskedCase{"RegexLineStarts", kMixed, "^", "> ", "gr"},
        SameAsAskedCase{"RegexWholeWords", kMixed, "ca.", "C", "gwr"},
        SameAsAskedCase{"PastTheLineLimit", {"x", std::string(kMaxLineChars - 5, 'a')}, "a", "bb",
                        "g"}),
    [](const ::testing::TestParamInfo<SameAsAskedCase>& info) {
      return std::string(info.param.Name);
    });

// A pattern that does not compile says why and where, and nothing moves (not even with G).
TEST_F(RegexSearch, ABadPatternSaysWhereAndChangesNothing) {
  Open({"abc", "(abc"});
  MoveTo(2, 3);
  Keys("^Qa");
  Field("(abc");
  Field("x");
  Field("rgn");
  EXPECT_TRUE(pc_->RowText(1).find("Bad pattern at 5: missing )") !=
              std::string::npos)
      << pc_->RowText(1);
  EXPECT_EQ(EndMessage(), kMsgBadPattern);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"abc", "(abc"}));
  EXPECT_EQ(LineNo(), 2);
  EXPECT_EQ(Col(), 3);
}

TEST_F(RegexSearch, ARunawayPatternStopsWithItsOwnMessage) {
  std::string longLine;
  for (int i = 0; i < 3000; ++i) longLine += "ab ";
  longLine += "!";
  Open({"short!", longLine, "ab"});
  Keys("^Qf");
  Field("^(\\w+\\s?)*$");
  Field("gr");
  EXPECT_TRUE(pc_->RowText(1).find("Pattern too complex at line 2") != std::string::npos)
      << pc_->RowText(1);
  EXPECT_EQ(EndMessage(), kMsgPatternTooComplex);
  EXPECT_EQ(LineNo(), 1);
}

}  // namespace
}  // namespace edit_test
