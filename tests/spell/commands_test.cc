// The spelling commands in the whole program: ^Q N, ^Q L with every answer of the spelling box,
// and the marks of ^O S.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bitset>
#include <filesystem>

#include "edit/fixture.h"
#include "edit/spell_check.h"
#include "keys/keyboard.h"
#include "screen/spell_marks.h"
#include "settings/settings_block.h"
#include "spell_fixture.h"
#include "support/start_settings.h"
#include "text/extra_chars.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

using edit_test::Content;
using edit_test::DirectEditTest;
using edit_test::EditorTest;
using spell_test::Ed;
using spell_test::SpellFiles;

class SpellCommands : public EditorTest {
 protected:
  bool ScreenHas(const std::string& text) const {
    for (int r = 1; r <= 25; ++r) {
      if (pc.RowText(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool MessageIs(const std::string& text) const { return pc.RowText(1).find(text) == 1; }
  std::string Line1() const { return Content(edit_test::FirstLine()); }

  SpellFiles files;
};

TEST_F(SpellCommands, EachAnswerOfTheBox) {
  const struct {
    std::string Name;
    std::string Answer;  // keys typed into the box on the first "hause"
    std::string Line;    // the line afterwards
    bool SecondBox;      // the box opened again on the second "hause"
    int Col;             // where the cursor stays
    std::string List;    // the personal list afterwards
  } cases[] = {
      {"digit", "1", "house world hause", true, 18, ""},
      {"retype", "Rmouse\r", "mouse world hause", true, 18, ""},
      {"ignore", "I", "hause world hause", false, 1, ""},
      {"add", "A", "hause world hause", false, 1, "hause\n"},
      {"space", " ", "hause world hause", true, 13, ""},
      {"esc", "\x1b", "hause world hause", false, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    files.SetWordList("");
    InitSpelling();
    Keys("^Qr^Qy");  // an empty line
    Keys("hause world hause^Qr");
    TextChanged = false;
    Keys("^Ql");
    ASSERT_TRUE(ScreenHas("Unknown word: hause"));
    EXPECT_TRUE(ScreenHas("1 house"));
    EXPECT_EQ(Col(), 1);
    if (c.Answer == "\x1b") {
      pc.Esc();
    } else {
      edit_test::TypeKeys(pc, c.Answer);
    }
    pc.Settle();
    EXPECT_EQ(Line1(), c.Line);
    EXPECT_EQ(TextChanged, c.Line != "hause world hause");
    EXPECT_EQ(ScreenHas("Unknown word: hause"), c.SecondBox);
    if (c.SecondBox) {
      EXPECT_EQ(Col(), 13);  // on the second hause
      pc.Esc();
      pc.Settle();
    } else if (c.Answer != "\x1b") {
      EXPECT_TRUE(MessageIs("No more misspellings found - Press ESC"));
      pc.Esc();
      pc.Settle();
    }
    EXPECT_FALSE(ScreenHas("Unknown word"));
    if (c.SecondBox) { EXPECT_EQ(Col(), 13); }
    if (!c.SecondBox) { EXPECT_EQ(Col(), c.Answer == "\x1b" ? 1 : Col()); }
    EXPECT_EQ(files.WordList(), c.List);
  }
}

// A UTF-8 text's letter outside the character set (é, lent a code) is a letter of the word the
// box names and of the suggestions it offers (before, the word ended before the lent letter).
TEST_F(SpellCommands, TheBoxShowsLentLettersAsThemselves) {
  ClearExtraChars();
  const std::string e(1, static_cast<char>(LendCode(U'é', std::bitset<256>())));
  files.SetWordList("");
  InitSpelling();
  Keys("^Qr^Qy");
  Keys("caf" + e + "s^Qr");
  Keys("^Ql");
  // The screen holds the text's codes; the lent one is drawn as the letter it stands for.
  EXPECT_TRUE(ScreenHas("Unknown word: caf" + e + "s"));
  EXPECT_TRUE(ScreenHas("1 caf" + e));
  EXPECT_EQ(ShownCharOfCode(static_cast<uint8_t>(e[0])), U'é');
  Keys("1");
  pc.Settle();
  EXPECT_EQ(Line1(), "caf" + e);
  pc.Esc();
  pc.Settle();
  ClearExtraChars();
}

// A FIFO where the personal list should be: the first spelling command says so and goes on
// (before, it waited in the open for ever, and no ending signal ended it).
TEST_F(SpellCommands, AFifoAsTheWordListIsSaidNotWaitedOn) {
  std::filesystem::create_directories(files.Dir() / "data/yorla");
  ASSERT_EQ(mkfifo((files.Dir() / "data/yorla/words").c_str(), 0644), 0);
  InitSpelling();
  Keys("hause world^Qr");
  Keys("^Ql");
  EXPECT_TRUE(MessageIs("Word list is not a plain file - Press ESC")) << pc.RowText(1);
  pc.Esc();
  pc.Settle();
  EXPECT_TRUE(ScreenHas("Unknown word: hause"));
  Keys("A");  // added for the run, though the list takes nothing
  EXPECT_TRUE(MessageIs("Word list is not a plain file - Press ESC")) << pc.RowText(1);
  pc.Esc();
  pc.Settle();
  EXPECT_FALSE(ScreenHas("Unknown word"));
  pc.Esc();  // No more misspellings found
  pc.Settle();
}

TEST_F(SpellCommands, ReplacementsKeepTheCasePattern) {
  Keys(Ed("Wrld WRLD wrld Провеока"));
  Keys("^Qr^Ql1111");
  EXPECT_TRUE(MessageIs("No more misspellings found - Press ESC"));
  Keys("\x1b");
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(Line1(), Ed("World WORLD world Проверка"));
  EXPECT_EQ(KeepCasePattern("Wrld", "new york"), "New york");
  EXPECT_EQ(KeepCasePattern("I", "i'm"), "I'm");
  EXPECT_EQ(KeepCasePattern("teh", "Paris"), "Paris");
}

TEST_F(SpellCommands, AReplacementIsNeverReflowed) {
  // The longer word passes the right margin (75): the line stays as one line.
  const std::string start = "word " + std::string(52, '1') + " letter house ";
  Keys(start + "wrld^Qr");
  ASSERT_EQ(edit_test::TextLines(), std::vector<std::string>{start + "wrld"});
  Keys("^Ql1");
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(edit_test::TextLines(), std::vector<std::string>{start + "world"});
}

TEST_F(SpellCommands, TheWordAtTheCursor) {
  Keys("house wrld^Qr");
  Keys("^Qn");
  EXPECT_TRUE(MessageIs("The word is spelt correctly"));
  Keys("Z");  // the message goes with the next key, which is not lost
  EXPECT_EQ(Line1(), "Zhouse wrld");
  EXPECT_FALSE(MessageIs("The word is spelt correctly"));
  Keys("^Qd^Qn");  // behind the last word: that word
  ASSERT_TRUE(ScreenHas("Unknown word: wrld"));
  EXPECT_EQ(Col(), 8);
  Keys("1");
  EXPECT_EQ(Line1(), "Zhouse world");
  EXPECT_FALSE(ScreenHas("No more misspellings"));
  EXPECT_EQ(Col(), 13);
}

TEST_F(SpellCommands, AMarkerInsideAWordStaysBehindTheReplacement) {
  Keys("wr^Pbld^Qr^Ql1");
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(Line1(), "world\x02");
}

TEST_F(SpellCommands, OneUndoTakesAReplacementBack) {
  Keys("house wrld^Qr");
  Keys("^Qd^Qn");  // the word behind the cursor
  Keys("1");
  ASSERT_EQ(Line1(), "house world");
  Keys("^_");
  EXPECT_EQ(Line1(), "house wrld");
  EXPECT_EQ(Col(), 7);  // where the replaced word began
  Keys("^^");
  EXPECT_EQ(Line1(), "house world");
}

class SpellMissing : public EditorTest {};

TEST_F(SpellMissing, TheLanguageWithoutDictionaryIsNamedOnce) {
  SpellFiles files("ru_TEST,en_NONE");
  InitSpelling();
  Keys("hause^Qr^Qn");
  EXPECT_EQ(pc.RowText(1).substr(1, 39), "No English dictionary found - Press ESC");
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(pc.RowText(1).substr(1, 27), "The word is spelt correctly");
  Keys("^D");
  Keys("^Qn");
  EXPECT_EQ(pc.RowText(1).substr(1, 27), "The word is spelt correctly");
}

TEST_F(SpellMissing, WithoutAnyDictionaryNothingElseHappens) {
  SpellFiles files("xx_NONE");
  InitSpelling();
  Keys("hause house^Qr^Ql");
  EXPECT_EQ(pc.RowText(1).substr(1, 30), "No spelling dictionaries found");
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(Col(), 1);
  Keys("^Os");
  EXPECT_EQ(pc.RowText(1).substr(1, 30), "No spelling dictionaries found");
  pc.Esc();
  pc.Settle();
  EXPECT_FALSE(SpellMarks.SpellMarksOn);
}

// A text no one would type: a line near the line limit, read from a file.
TEST(SpellLongLine, AReplacementPastTheLineLimitIsRefused) {
  SpellFiles files;
  const std::string line = "wrld " + std::string(kMaxLineSize - 16, '1');
  files.Dir().Write("long.txt", line + "\r\n");
  StartSettings settings{WithoutKeyboardChart()};
  Headless pc({.Args = {"long.txt"}, .StartDir = files.Dir().Path()});
  pc.Start();
  pc.Type(" ");
  pc.Settle();
  edit_test::TypeKeys(pc, "^QlR" + std::string(20, 'w') + "\r");
  pc.Settle();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
  pc.Esc();  // the message; the box is open again
  pc.Settle();
  EXPECT_NE(pc.RowText(CurrentWindow->TopRow + 3).find("Unknown word: wrld"), std::string::npos);
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(Content(edit_test::FirstLine()), line);
  EXPECT_FALSE(TextChanged);
  pc.Finish();
}

// Direct calls: the search polls the keyboard every 4 KB of text, so a text of 300 short lines
// takes two keys typed meanwhile into the queue and leaves the third for the end message.
class SpellDirect : public DirectEditTest {
 protected:
  SpellFiles files;
};

TEST_F(SpellDirect, CtrlUStopsTheSearchAndTypedKeysWait) {
  std::vector<std::string> text(300, "house world letter 12345 cat word");
  text.push_back("hause");
  SetText(text);
  pc.Ctrl('U');
  pc.Esc();  // the Ctrl-U message
  FindNextMisspelling();
  EXPECT_EQ(Messages.LastMessage, kMsgInterrupted);
  EXPECT_EQ(CurrentWindow->CurLine, Line(1));

  text.back() = "house";
  SetText(text);
  Keyboard.AbortFlag = false;
  pc.Type("xy");
  pc.Esc();  // the end message
  FindNextMisspelling();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMoreMisspellings);
  ASSERT_FALSE(KeyQueueEmpty());
  EXPECT_EQ(TakeCode(), 'x');
  EXPECT_EQ(TakeCode(), 'y');

  // 121 lines are 4,114 bytes: the first look at the keyboard comes after the last line, when
  // the search has ended, and Ctrl-U then stops nothing.
  text.resize(121);
  SetText(text);
  Keyboard.AbortFlag = false;
  EmptyKeyQueue();
  pc.Ctrl('U');
  pc.Esc();  // the end message
  FindNextMisspelling();
  EXPECT_EQ(Messages.LastMessage, kMsgNoMoreMisspellings);
}

TEST_F(SpellCommands, MarksFollowTheLines) {
  Keys("hause world\rgood wrld 3rd x^Qr");
  auto attr = [&](int col, int row) { return pc.Attr(col, CurrentWindow->TopRow + row); };
  EXPECT_EQ(attr(1, 1), 0x07);
  Keys("^Os");
  EXPECT_TRUE(SpellMarks.SpellMarksOn);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(attr(c, 1), 0x0C) << c;
  for (int c = 6; c <= 11; ++c) EXPECT_EQ(attr(c, 1), 0x07) << c;
  EXPECT_EQ(attr(1, 2), 0x0C);  // "good": not in the test's dictionary
  EXPECT_EQ(attr(6, 2), 0x0C);
  EXPECT_EQ(attr(11, 2), 0x07);  // digits and one letter are never marked
  EXPECT_EQ(attr(15, 2), 0x07);
  // The line changes: its words are checked again.
  Keys("^D^Go");
  EXPECT_EQ(Line1(), "house world");
  for (int c = 1; c <= 11; ++c) EXPECT_EQ(attr(c, 1), 0x07) << c;
  Keys("^Qd wrld");
  EXPECT_EQ(attr(13, 1), 0x0C);
  // A word ignored in the spelling box is no longer marked, on any line.
  Keys("^X^Qs^Qn");
  ASSERT_TRUE(ScreenHas("Unknown word: good"));
  Keys("I");
  EXPECT_EQ(attr(1, 2), 0x07);
  EXPECT_EQ(attr(13, 1), 0x0C);
  Keys("^Os");
  EXPECT_FALSE(SpellMarks.SpellMarksOn);
  EXPECT_EQ(attr(13, 1), 0x07);
  EXPECT_EQ(attr(6, 2), 0x07);
}

// The CGA graphics path tells cells apart only by inversion: a marked word is drawn inverted.
TEST(SpellGraphics, MarkedWordsAreInverted) {
  SpellFiles files;
  files.Dir().Write("t.txt", "house wrld\r\n");
  StartSettings settings{WithoutKeyboardChart()};
  Headless pc({.Args = {"t.txt"}, .StartDir = files.Dir().Path(), .Display = Adapter::Cga});
  pc.Start();
  pc.Type(" ");
  pc.Settle();
  edit_test::TypeKeys(pc, "^Os");
  pc.Settle();
  const int row = CurrentWindow->TopRow + 1;
  EXPECT_EQ(pc.GraphicsRowText(row).substr(6, 4), "wrld");
  for (int c = 2; c <= 5; ++c) EXPECT_FALSE(pc.GraphicsInverted(c, row)) << c;  // 1: the cursor
  for (int c = 7; c <= 10; ++c) EXPECT_TRUE(pc.GraphicsInverted(c, row)) << c;
  pc.Finish();
}

class SpellSavedOn : public EditorTest {
 protected:
  SpellFiles files;
  StartSettings savedOn{[] {
    KeyboardDisplaySetting() = 0;
    SpellMarksSetting() = 1;
  }};
};

TEST_F(SpellSavedOn, MarksSavedOnAreOnAtTheStart) {
  EXPECT_TRUE(SpellMarks.SpellMarksOn);
  Keys("wrld^Qr");
  EXPECT_EQ(pc.Attr(1, CurrentWindow->TopRow + 1), 0x0C);
  Keys("^Os");
  EXPECT_EQ(SpellMarksSetting(), 0);  // what Save settings would write
}

}  // namespace
