// Pasted text: inserted as it stands whatever the editing switches, line by line, and a line
// too long for a file refused without losing what follows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/text_file.h"
#include "fixture.h"
#include "platform/pc.h"
#include "text/window.h"

namespace edit_test {
namespace {

struct PasteCase {
  const char* Name;  // the case's name in the test's name
  const char* What;  // what it shows, in the failure message
  std::vector<std::string> Before;  // the text, cursor on line 1 ...
  // Counted from 1, and may lie behind the line's end: column 5 on "ab" makes blanks of columns 3
  // and 4 before the pasted text.
  int Col;                          // ... at this column
  bool Overwrite, WordWrap, AutoIndent, Russian;
  std::string Paste;  // '\n' for a line end
  std::vector<std::string> After;
  int Line, AfterCol;  // where the cursor ends
};

// Holds no blank, so word wrap would have nowhere to break it.
const std::string kUrl =
    "https://example.org/a/very/long/path/that/goes/on/and/on/past/the/right/margin/"
    "index.html?first=1&second=2&third=three&fourth=four&fifth=five&sixth=six";

const PasteCase kCases[] = {
    {"AutoIndentKeepsBlanks", "indented lines keep their blanks with auto indent on",
     {""}, 1, false, true, true, false,
     "def f():\n    if x:\n        return 1\n    return 2",
     {"def f():", "    if x:", "        return 1", "    return 2"}, 4, 13},
    {"LongWordIsNotWrapped", "a word longer than the line is not wrapped",
     {""}, 1, false, true, true, false, kUrl, {kUrl}, 1, static_cast<int>(kUrl.size()) + 1},
    {"IntoTheMiddleOfALine", "into the middle of a line: the rest follows the last pasted line",
     {"abcdef"}, 4, false, true, true, false, "X\n  Y", {"abcX", "  Ydef"}, 2, 4},
    {"OverwriteStillInserts", "overwrite mode still inserts", {"abc"}, 2, true, false, false, false, "ZZ", {"aZZbc"}, 1, 4},
    {"RussianLayoutLeavesLetters", "the Russian layout leaves pasted letters alone",
     {""}, 1, false, false, false, true, "hello", {"hello"}, 1, 6},
    {"CyrillicAsEditorCodes", "Cyrillic arrives as the editor's codes",
     {""}, 1, false, false, false, true, "\x8f\xe0\xa8\xa2\xa5\xe2", {"\x8f\xe0\xa8\xa2\xa5\xe2"},
     1, 7},
    {"TabIsBlanksToTheStop", "a tab is blanks to the next stop", {""}, 1, false, false, false, false, "a\tb\n\tc",
     {"a       b", "        c"}, 2, 10},
    {"BehindTheLineEnd", "behind the end of a line", {"ab"}, 5, false, false, false, false, "x\ny",
     {"ab  x", "y"}, 2, 2},
    {"EndingInALineEnd", "a paste ending in a line end leaves the cursor at the start of the rest",
     {"tail"}, 1, false, true, true, false, "one\ntwo\n", {"one", "two", "tail"}, 3, 1},
};

class Pastes : public EditorTest, public ::testing::WithParamInterface<PasteCase> {};

// Arrive as they stand.
TEST_P(Pastes, Arrive) {
  const PasteCase& c = GetParam();
  SCOPED_TRACE(c.What);
  TypeText(c.Before);
  std::string script;
  for (int i = 1; i < c.Col; ++i) script += "^D";
  Keys(script);
  WindowRec* w = CurrentWindow;
  w->Overwrite = c.Overwrite;
  w->WordWrap = c.WordWrap;
  w->AutoIndent = c.AutoIndent;
  pc.SetFlags(c.Russian ? kFlagScrollLock : 0);
  pc.Paste(c.Paste);
  pc.Settle();
  EXPECT_EQ(TextLines(), c.After);
  EXPECT_EQ(LineNumberOf(CurrentWindow->CurLine), c.Line);
  EXPECT_EQ(LineNo(), c.Line) << "the line number the status box shows";
  EXPECT_EQ(Col(), c.AfterCol);
  EXPECT_EQ(pc.RowText(1).find("Press ESC"), std::string::npos) << pc.RowText(1);
  // Typing goes on as typing: the switches are the window's own again.
  EXPECT_EQ(CurrentWindow->Overwrite, c.Overwrite);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pastes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A line too long is refused once and the lines after it still arrive.
TEST_F(EditorTest, LongPastedLineIsRefusedOnceRestArrives) {
  const std::string longLine(kMaxReadLine + 1, 'x');
  pc.Paste("first\n" + longLine + "\nthird\n" + longLine + "\nlast");
  pc.Settle();
  EXPECT_NE(pc.RowText(1).find("line too long"), std::string::npos) << pc.RowText(1);
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(pc.RowText(1).find("Press ESC"), std::string::npos) << "one message a paste";
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"first", "", "third", "", "last"}));
  // The longest line a file may hold still goes in whole.
  const std::string full(kMaxReadLine, 'y');
  pc.Paste("\n" + full);
  pc.Settle();
  EXPECT_EQ(TextLines().back(), full);
}

TEST_F(EditorTest, ALongPasteScrollsTheWindowToItsEnd) {
  std::string text;
  for (int i = 1; i <= 100; ++i) {
    if (i > 1) text += '\n';
    text += "line " + std::to_string(i);
  }
  pc.Paste(text);
  pc.Settle();
  EXPECT_EQ(LineNo(), 100);
  EXPECT_EQ(pc.RowText(pc.CursorRow() + 1).substr(0, 9), "line 100 ");
  EXPECT_EQ(pc.CursorCol(), 8);
}

// A paste after a prefix key ends the prefix and is inserted whole.
TEST_F(EditorTest, PasteAfterAPrefixKeyIsInsertedWhole) {
  Keys("^K");
  pc.Paste("ab\ncd");
  pc.Settle();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(EditorTest, KeysTypedAroundAPasteKeepTheirOrder) {
  Keys("1");
  // Nothing settles until all three are queued, so their order is put to the test.
  pc.Type("2");
  pc.Paste("P\nQ");
  pc.Type("3");
  pc.Settle();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"12P", "Q3"}));
}

}  // namespace
}  // namespace edit_test
