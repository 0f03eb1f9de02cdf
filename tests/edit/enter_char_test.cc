// Character entry: insert and overwrite, line growth, the immediate redraw and word wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/enter_char.h"
#include "fixture.h"
#include "screen/output.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

struct ModeCase {
  bool Overwrite;
  const char* Expected;
};

class TypeAtColumn3 : public EditorTest, public ::testing::WithParamInterface<ModeCase> {};

// ^Qs and two ^D put the cursor on column 3, on the c. Inserting pushes the c to column 4,
// overwriting replaces it; the cursor ends on column 4 either way.
TEST_P(TypeAtColumn3, StoresTheLetterAndMovesOn) {
  Keys("abcdef^Qs^D^D");
  if (GetParam().Overwrite) Keys("^V");
  Keys("x");
  EXPECT_EQ(TextLines(), std::vector<std::string>{GetParam().Expected});
  EXPECT_EQ(Col(), 4);
  EXPECT_EQ(Row(1).substr(0, 8), std::string(GetParam().Expected) + std::string(8 - std::string(GetParam().Expected).size(), ' '));
  EXPECT_EQ(pc.CursorCol(), 3);  // screen column 4, counted from 0
}

INSTANTIATE_TEST_SUITE_P(Modes, TypeAtColumn3,
                         ::testing::Values(ModeCase{false, "abxcdef"}, ModeCase{true, "abxdef"}));

TEST_F(EditorTest, TypingBehindTheLineFillsTheGapAndGrowsInSteps) {
  std::string script = "ab";
  for (int i = 0; i < 38; ++i) script += "^D";
  Keys(script + "z");
  EXPECT_EQ(TextLines(), std::vector<std::string>{"ab" + std::string(38, ' ') + "z"});
  // The z is in column 41, and storing there needs position 42, which a capacity of 47 covers.
  // Only the need for position 48 adds the next step of 16.
  EXPECT_EQ(CurrentWindow->CurLine->Size, 47);
  Keys("123456");  // the last one stored at column 47 needs position 48
  EXPECT_EQ(CurrentWindow->CurLine->Size, 63);
}

// Typing past the screen edge scrolls the view with the cursor.
TEST_F(EditorTest, TypingPastTheScreenEdgeScrollsTheView) {
  if (CurrentWindow->WordWrap) Keys("^Ow");
  Keys(std::string(100, 'a') + "b");
  EXPECT_EQ(Col(), 102);
  // 80 screen columns ending at the cursor's column 102 start at 23: the letters a fill 23 to 100,
  // the b is in 101 and the cursor stands on a blank.
  EXPECT_EQ(CurrentWindow->FirstCol, 23);
  EXPECT_EQ(Row(1), std::string(78, 'a') + "b ");
  EXPECT_EQ(pc.CursorCol(), 79);
}

TEST_F(EditorTest, EveryCodeFrom32To254IsTypedAsACharacter) {
  Keys(std::string("\x20\x7e\x80\xe0\xfe", 5));
  EXPECT_EQ(TextLines(), std::vector<std::string>{std::string("\x20\x7e\x80\xe0\xfe", 5)});
  EXPECT_EQ(Col(), 6);
}

TEST_F(EditorTest, ATypedParagraphWrapsWithinTheMargins) {
  if (!CurrentWindow->WordWrap) Keys("^Ow");
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  Keys(words + "end");
  const std::vector<std::string> lines = TextLines();
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  int n = 0;
  for (const LineRec* line = FirstLine(); line != nullptr; line = line->Next, ++n) {
    const std::string content = Content(line);
    EXPECT_LE(static_cast<int32_t>(content.size()), CurrentWindow->RightMargin) << n;
    EXPECT_TRUE(line->Flags & kSoftBreak) << n;  // the last one too: it was made by a wrap
    EXPECT_EQ(Row(n + 1).substr(0, content.size()), content) << n;
    joined += content + (line->Next != nullptr ? " " : "");
  }
  // A wrap uses up the one blank at the break, so putting a blank back between lines must give
  // exactly what was typed.
  EXPECT_EQ(joined, words + "end");
  EXPECT_EQ(CurrentWindow->CurLine->Next, nullptr);
  EXPECT_EQ(Col(), static_cast<int>(lines.back().size()) + 1);
}

class EnterCharTest : public DirectEditTest {
 protected:
  void Margins(int32_t left, int32_t right) {
    CurrentWindow->LeftMargin = left;
    CurrentWindow->RightMargin = right;
    CurrentWindow->WordWrap = true;
  }
  void TypeDirect(const std::string& s) {
    for (char ch : s) EnterChar(static_cast<uint8_t>(ch));
  }
};

// Nothing settles the host here, so the row can only have been drawn by EnterChar itself. The
// first text row is screen row 5.
TEST_F(EnterCharTest, TheCursorRowIsOnScreenAtOnce) {
  SetText({"abc"});
  Cursor(1, 4);
  EnterChar('d');
  EXPECT_EQ(pc.RowText(5).substr(0, 5), "abcd ");
  EXPECT_TRUE(CursorDirty);
  EXPECT_TRUE(TextChanged);
}

TEST_F(EnterCharTest, WrapAtMarginTwentyMarksBothLines) {
  SetText({"aaaa bbbb cccc dddd"});
  Margins(1, 20);
  Cursor(1, 20);
  TypeDirect(" j");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"aaaa bbbb cccc dddd", "j"}));
  EXPECT_EQ(CurrentWindow->CurLine, Line(2));
  EXPECT_EQ(CurrentWindow->CursorCol, 2);
  EXPECT_EQ(CurrentWindow->CursorRow, 2);
  EXPECT_TRUE(Line(1)->Flags & kSoftBreak);
  EXPECT_TRUE(Line(2)->Flags & kSoftBreak);
}

// Z lands in column 12, past margin 10, so the line breaks at the blank in column 9. Everything
// from column 10 on moves down, including the kl behind the cursor, which stays right behind the
// Z.
TEST_F(EnterCharTest, InsertModeCarriesTheRestOfTheLineToANewLine) {
  SetText({"abcdefgh ij kl", "x"});
  Margins(1, 10);
  Cursor(1, 12);
  EnterChar('Z');
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"abcdefgh", "ijZ kl", "x"}));
  EXPECT_EQ(CurrentWindow->CurLine, Line(2));
  EXPECT_EQ(CurrentWindow->CursorCol, 4);
  EXPECT_TRUE(Line(2)->Flags & kSoftBreak);
  EXPECT_FALSE(Line(3)->Flags & kSoftBreak);
}

// Z replaces the blank in column 12, and the carried ijZkl covers the 01234 of the existing line,
// so no line is added.
TEST_F(EnterCharTest, OverwriteModeWritesOverTheNextLine) {
  SetText({"abcdefgh ij kl", "0123456789"});
  Margins(1, 10);
  CurrentWindow->Overwrite = true;
  Cursor(1, 12);
  EnterChar('Z');
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"abcdefgh", "ijZkl56789"}));
  EXPECT_EQ(CurrentWindow->CurLine, Line(2));
  EXPECT_EQ(CurrentWindow->CursorRow, 2);
  EXPECT_EQ(CurrentWindow->CursorCol, 4);
  EXPECT_TRUE(Line(1)->Flags & kSoftBreak);
}

TEST_F(EnterCharTest, OverwriteOnTheLastLineAddsALine) {
  SetText({"abcdefgh ij"});
  Margins(1, 10);
  CurrentWindow->Overwrite = true;
  Cursor(1, 12);
  EnterChar('k');
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"abcdefgh", "ijk"}));
  EXPECT_EQ(CurrentWindow->CursorCol, 4);
}

// The carried word starts in column 5, so its five letters end in column 9 and the cursor stands
// on 10.
TEST_F(EnterCharTest, WrappedTextStartsAtTheLeftMargin) {
  SetText({"    abcd efgh"});
  Margins(5, 12);
  Cursor(1, 14);
  EnterChar('i');
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"    abcd", "    efghi"}));
  EXPECT_EQ(CurrentWindow->CursorCol, 10);
}

TEST_F(EnterCharTest, ABlankBehindTheTextCarriesNothing) {
  SetText({"abcdefghij"});
  Margins(1, 10);
  Cursor(1, 11);
  EnterChar(' ');
  EnterChar(' ');
  EXPECT_EQ(TextLines(), std::vector<std::string>{"abcdefghij"});
  EXPECT_EQ(CurrentWindow->CursorCol, 13);
  EXPECT_FALSE(Line(1)->Flags & kSoftBreak);
}

TEST_F(EnterCharTest, Column32767IsIgnored) {
  SetText({"abc"});
  Cursor(1, 32767);
  // Cleared so that the check below shows what this one call does.
  TextChanged = false;
  EnterChar('x');
  EXPECT_FALSE(TextChanged);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"abc"});
  EXPECT_EQ(CurrentWindow->CursorCol, 32767);
}

}  // namespace
}  // namespace edit_test
