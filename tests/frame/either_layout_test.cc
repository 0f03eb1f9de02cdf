// Keys that select by their Latin letter (the second key of a prefix, a menu's letters, the
// answers to questions) select the same in the Russian layout, whether the Cyrillic letter came
// from F12's layout or from the desktop's; text typed stays what was typed.
#include <gtest/gtest.h>

#include <string>

#include "files/file_commands.h"
#include "keys/keyboard.h"
#include "platform/headless/headless.h"
#include "support/start_settings.h"
#include "support/temp_dir.h"
#include "text/line.h"
#include "text/window.h"

namespace {

// The character the Russian layout puts on a key, without Shift.
uint8_t RussianOn(char latinKey) {
  const std::string row = "  1234567890-=  qwertyuiop[]  asdfghjkl;'` \\zxcvbnm,./";
  return Keyboard.LayoutTable[row.find(latinKey) * 4];
}

class EitherLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.Start();
    pc.Type(" ");  // the title box
    pc.Settle();
    pc.Type("y");  // "File is new. Continue"
    pc.Settle();
  }
  void TearDown() override { pc.Finish(); }
  // A Cyrillic letter as the desktop's own layout sends it: the editor's code, no scan code.
  void Desktop(char latinKey) { pc.Key(RussianOn(latinKey), 0); }
  int32_t Lines() const {
    int32_t n = 0;
    for (const LineRec* l = CurrentWindow->CurLine; l != nullptr; l = l->Prev) ++n;
    for (const LineRec* l = CurrentWindow->CurLine->Next; l != nullptr; l = l->Next) ++n;
    return n;
  }
  StartSettings settings{WithoutKeyboardChart()};
  TempDir dir;
  Headless pc{{.Args = {"letter.txt"}, .StartDir = dir.Path()}};
};

TEST_F(EitherLayout, PrefixSecondKeysInEitherLayout) {
  pc.Type("one\rtwo\rthree");
  pc.Ctrl('Q');
  pc.Type("r");
  pc.Settle();
  ASSERT_EQ(CurrentWindow->LineNo, 1);
  pc.Ctrl('Q');
  Desktop('c');  // ^Q с: the end of the text
  pc.Settle();
  EXPECT_EQ(CurrentWindow->LineNo, 3);
  pc.SetFlags(kFlagScrollLock);  // F12: the built-in Russian layout
  pc.Ctrl('Q');
  pc.Type("r");  // the key gives к, which stands for R
  pc.Settle();
  EXPECT_EQ(CurrentWindow->LineNo, 1);
  pc.Ctrl('K');
  pc.Type("s");  // ы: save
  pc.Settle();
  EXPECT_EQ(dir.Read("letter.txt"), "one\ntwo\nthree\n");
  pc.SetFlags(0);
  pc.Type(" more");
  pc.Ctrl('K');
  Desktop('x');  // ^K ч: quit, which asks about the change
  pc.Settle();
  EXPECT_NE(pc.RowText(11).find("Save Changes (Y/N)?"), std::string::npos);
  Desktop('y');  // н is on the Y key: save, then quit
  EXPECT_EQ(pc.Finish(), 0);
  EXPECT_EQ(dir.Read("letter.txt"), " moreone\ntwo\nthree\n");
}

TEST_F(EitherLayout, AnAnswerThatDoesNotMapKeepsTheQuestionOpen) {
  pc.Type("text");
  pc.SetFlags(kFlagScrollLock);
  pc.Ctrl('K');
  pc.Type("x");  // ч: quit
  pc.Settle();
  ASSERT_NE(pc.RowText(11).find("Save Changes (Y/N)?"), std::string::npos);
  pc.Key(252, 0);  // №, on no letter key: nothing
  pc.Type("1");
  pc.Settle();
  EXPECT_FALSE(pc.Ended());
  EXPECT_NE(pc.RowText(11).find("Save Changes (Y/N)?"), std::string::npos);
  pc.Type("y");  // F12's н
  EXPECT_EQ(pc.Finish(), 0);
  EXPECT_EQ(dir.Read("letter.txt"), "text\n");
}

TEST_F(EitherLayout, MenuLettersInTheRussianLayout) {
  pc.Esc();
  pc.Settle();
  Desktop('o');  // щ: the Options menu
  pc.Settle();
  Desktop('w');  // ц: Word wrap
  pc.Settle();
  EXPECT_FALSE(CurrentWindow->WordWrap);
  pc.Esc();
  pc.Esc();
  pc.Settle();
}

TEST_F(EitherLayout, NamesTypedInRussianStayAsTyped) {
  pc.Ctrl('K');
  Desktop('r');  // ^K к: read a file, its name asked
  pc.Settle();
  ASSERT_NE(pc.RowText(11).find("Filename:"), std::string::npos);
  Desktop('f');  // а, и: not taken as the Latin letters of their keys
  Desktop('b');
  pc.Settle();
  EXPECT_EQ(pc.RowText(11).find("FB"), std::string::npos);
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(Lines(), 1);
}

}  // namespace
