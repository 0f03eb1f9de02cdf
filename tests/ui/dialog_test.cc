// Dialog primitives: writing cells, boxes, dialog keys, line and number entry, the yes/no
// question and the fixed screen texts.
#include <gtest/gtest.h>

#include "files/file_commands.h"
#include "files/row_note.h"
#include "platform/headless/headless.h"
#include "platform/scan_codes.h"
#include "support/temp_dir.h"
#include "ui/messages.h"
#include "ui_fixture.h"

namespace {

// Direct calls on the test thread; the keys a call reads are queued before it.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_.Install();
    PrepareUi();
  }
  // Declared before pc_, whose initializer uses its path; members are built in this order and
  // destroyed in reverse, so the directory also outlives the machine.
  TempDir dir_;
  Headless pc_{{.StartDir = dir_.Path()}};
};

// PutString runs on into the next row and stops at the screen end.
TEST_F(DialogTest, PutStringRunsOnAndStopsAtTheEnd) {
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  SetWritePos(79, 1);
  PutString("abc");
  EXPECT_EQ(pc_.Char(79, 1), 'a');
  EXPECT_EQ(pc_.Char(80, 1), 'b');
  EXPECT_EQ(pc_.Char(1, 2), 'c');
  EXPECT_EQ(pc_.Attr(1, 2), CellWriter.DialogAttr);
  EXPECT_EQ(CellWriter.WritePos, 81);
  SetWritePos(80, 25);
  PutString("xyz");  // nothing lands beyond the last cell
  PutChar('q');
  EXPECT_EQ(pc_.Char(80, 25), 'x');
  EXPECT_EQ(CellWriter.WritePos, 2003);
}

TEST_F(DialogTest, BoxFramesItsCellsAndRemovingItPutsThemBack) {
  FillScreenPattern();
  const std::string before = ScreenBytes();
  DrawBox(10, 5, 20, 4);
  EXPECT_EQ(pc_.Char(10, 5), 201);
  EXPECT_EQ(pc_.Char(11, 5), 205);
  EXPECT_EQ(pc_.Char(29, 5), 187);
  EXPECT_EQ(pc_.Char(10, 6), 186);
  EXPECT_EQ(pc_.Char(29, 7), 186);
  EXPECT_EQ(pc_.Char(10, 8), 200);
  EXPECT_EQ(pc_.Char(28, 8), 205);
  EXPECT_EQ(pc_.Char(29, 8), 188);
  EXPECT_EQ(pc_.RowText(6).substr(10, 18), std::string(18, ' '));
  EXPECT_EQ(pc_.Attr(10, 6), CellWriter.BoxFrameAttr);
  EXPECT_EQ(pc_.Attr(11, 6), CellWriter.DialogAttr);
  EXPECT_EQ(pc_.Attr(29, 6), CellWriter.BoxFrameAttr);
  EXPECT_EQ(pc_.Char(9, 6), 'A' + 6);  // left and right of the box, and below it: untouched
  EXPECT_EQ(pc_.Char(30, 6), 'A' + 6);
  EXPECT_EQ(pc_.Char(10, 9), 'A' + 9);
  EXPECT_EQ(CellWriter.BoxSaveArea[3][19][0], 'A' + 8);  // row k of the area is row k of the box
  EXPECT_EQ(CellWriter.BoxSaveArea[3][19][1], 29);
  RemoveBox(10, 5, 20, 4);
  EXPECT_EQ(ScreenBytes(), before);

  DrawBox(1, 5, 80, 21);  // the largest box
  EXPECT_EQ(pc_.Char(80, 25), 188);
  RemoveBox(1, 5, 80, 21);
  EXPECT_EQ(ScreenBytes(), before);
}

TEST_F(DialogTest, WaitKeyCodes) {
  // Extended keys arrive with character 0 and are told apart by scan code. Those with a meaning in
  // dialogs become control codes, such as 19 for left and 4 for right; F2 and Home have none and
  // give 0.
  struct {
    uint8_t Char, Scan, Code;
  } const keys[] = {
      {'a', 0x1E, 'a'},       {0, kScanLeft, 19}, {0, kScanRight, 4}, {0, kScanUp, 5},
      {0, kScanDown, 24},     {0, kScanPgUp, 18}, {0, kScanPgDn, 3},  {0, kScanIns, 22},
      {0, kScanF1, 22},       {0, kScanDel, 127}, {0, kScanF2, 0},    {0, kScanHome, 0},
      {21, 0x16, 27},  // Ctrl-U cancels like ESC
      {13, kScanEnter, 13},
  };
  for (const auto& k : keys) {
    pc_.Key(k.Char, k.Scan);
    // This code goes into the editor's own queue, apart from the key just pressed. WaitKey must
    // return the pressed key and not this one.
    QueueCode('q');
    EXPECT_EQ(WaitKey(), k.Code) << int(k.Char) << " " << int(k.Scan);
    EXPECT_TRUE(KeyQueueEmpty());  // a dialog drops what the editor had queued
  }
  pc_.Extended(kScanLeft);
  QueueCode('q');
  EXPECT_EQ(WaitTypedKey(), 19);
  EXPECT_TRUE(KeyQueueEmpty());
}

TEST_F(DialogTest, UpCaseCharFoldsLatinAndRussianSmallLetters) {
  // The small Russian letters lie in two ranges: 161-175 fold by subtracting 33 (161 to 128) and
  // 224-241 by subtracting 81 (224 to 143). The other pairs are capitals and the neighbours of the
  // ranges, such as 160, 176, 223 and 242, which must stay unchanged.
  const uint8_t pairs[][2] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'{', '{'}, {'`', '`'},
                              {161, 128}, {175, 142}, {160, 160}, {176, 176}, {224, 143},
                              {241, 160}, {223, 223}, {242, 242}, {0, 0},     {255, 255}};
  for (const auto& p : pairs) EXPECT_EQ(UpCaseChar(p[0]), p[1]) << int(p[0]);
}

struct LineCase {
  const char* Name;
  std::string Default;
  int32_t MaxLen;
  // When true, typed letters are folded to capitals; it also selects the file name set instead of
  // the text set in the loop below.
  bool PlainKeys;
  std::vector<uint8_t> Keys;  // characters; 0x80 | scan for an extended key
  std::string Result;
};

// The high bit marks an extended key, so this table can hold only typed characters below 0x80.
constexpr uint8_t kLeftKey = 0x80 | kScanLeft, kRightKey = 0x80 | kScanRight;
constexpr uint8_t kDelKey = 0x80 | kScanDel;

TEST_F(DialogTest, InputLineEditing) {
  const LineCase cases[] = {
      {"typing replaces the default", "OLD", 20, true, {'x', 13}, "X"},
      {"editing keys keep the default", "OLD", 20, true, {kLeftKey, 'x', 13}, "OLXD"},
      {"right stops at the end", "OLD", 20, true, {kLeftKey, kRightKey, kRightKey, 'x', 13},
       "OLDX"},
      {"backspace and del", "ABCD", 20, true, {kLeftKey, kLeftKey, 8, kDelKey, 13}, "AD"},
      {"backspace at the start", "AB", 20, true, {kLeftKey, kLeftKey, 8, 'x', 13}, "XAB"},
      {"eighth kept, ninth dropped", "", 8, true,
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 13}, "ABCDEFGH"},
      {"first key clears a too long default", "ABCDEFGHIJ", 8, true, {'x', 13}, "X"},
      {"full until deletions", "ABCDEFGHIJ", 8, true,
       {kLeftKey, 'x', 8, 8, 8, 'y', 'z', 13}, "ABCDEFYJ"},
      {"characters outside the set", "", 20, true, {'a', '?', ' ', '.', 13}, "A."},
      {"esc whatever was typed", "OLD", 20, true, {'a', 'b', 27}, kEscString},
      {"ctrl-u cancels", "OLD", 20, true, {'a', 21}, kEscString},
      {"typed keys keep their case", "", 20, false, {'a', 'B', 13}, "aB"},
  };
  for (const LineCase& c : cases) {
    for (uint8_t k : c.Keys) {
      if (k & 0x80) {
        pc_.Extended(k & 0x7F);
      } else {
        pc_.Type(std::string(1, static_cast<char>(k)));
      }
    }
    Dialogs.InputCharSet = c.PlainKeys ? MaskChars() : TextChars();
    EXPECT_EQ(InputLine(5, 10, c.MaxLen, c.Default, c.PlainKeys), c.Result) << c.Name;
  }
}

// A name field of 10 cells at column 5: a longer name scrolls with the cursor, marks (17, 16) at
// the ends beyond which more of it lies; the name is kept whole, up to what Linux takes.
TEST_F(DialogTest, InputNameScrollsALongNameInItsField) {
  const std::string path = "C:\\DIRXY\\LONGER.TXT";  // shown as /DIRXY/LONGER.TXT, 17 characters
  const std::string full(kMaxPathLength, 'A');
  const std::vector<uint8_t> sixteenLeft(16, kLeftKey);
  struct Case {
    const char* Name;
    std::string Default;
    std::vector<uint8_t> Keys;
    std::string Result, Shown;  // the field as it was when Enter came
  } cases[] = {
      {"the end of a long default in view", path, {13}, path, "\x11" "NGER.TXT "},
      {"back at its start", path, [&] { auto k = sixteenLeft; k.push_back(13); return k; }(), path,
       "/DIRXY/LO" "\x10"},
      {"typed beyond the field", "", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 13},
       "abcdefghijkl", "\x11" "efghijkl "},
      {"short: as InputLine draws it", "", {'a', 'b', 13}, "ab", "ab        "},
      {"fills the field: the cursor stays in it", "", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 13},
       "abcdefghij", "\x11" "cdefghij "},
      {"full at what Linux takes", full, {kLeftKey, 'x', 13}, full, "\x11" "AAAAAAAA "},
      {"room made by a deletion", full, {kLeftKey, 8, 'x', 13}, full.substr(0, kMaxPathLength - 2) + "xA",
       "\x11" "AAAAAAxA "},
  };
  Dialogs.InputCharSet = FileNameChars();
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  for (const Case& c : cases) {
    for (uint8_t k : c.Keys) {
      if (k & 0x80) {
        pc_.Extended(k & 0x7F);
      } else {
        pc_.Type(std::string(1, static_cast<char>(k)));
      }
    }
    std::string result = InputName(5, 10, 10, c.Default);
    EXPECT_EQ(result, c.Result) << c.Name;
    EXPECT_EQ(pc_.RowText(10).substr(4, 10), c.Shown) << c.Name;
  }
}

// Paths shortened for a field: the drive, "...", and the end from the start of a name.
TEST(ShortenedPath, KeepsTheDriveAndTheEnd) {
  const struct {
    std::string Path;
    size_t Width;
    std::string Shown;
  } cases[] = {
      {"C:\\DOCS\\LETTER.TXT", 20, "C:\\DOCS\\LETTER.TXT"},
      {"C:\\DOCS\\LETTER.TXT", 18, "C:\\DOCS\\LETTER.TXT"},
      {"C:\\DOCS\\LETTER.TXT", 17, "C:\\...\\LETTER.TXT"},
      {"C:\\LONGNAME\\DOCS\\LETTER.TXT", 22, "C:\\...\\DOCS\\LETTER.TXT"},
      {"C:\\LONGNAME\\DOCS\\LETTER.TXT", 21, "C:\\...\\LETTER.TXT"},
      {"C:\\DOCS\\LETTER.TXT", 10, "C:\\....TXT"},
      {"C:\\DOCS\\LETTER.TXT", 5, "R.TXT"},
      {"DOCS\\LETTER.TXT", 12, "...ETTER.TXT"},
  };
  for (const auto& c : cases) {
    std::string shown = ShortenedPath(c.Path, c.Width);
    EXPECT_EQ(shown, c.Shown) << c.Path << " in " << c.Width;
    EXPECT_LE(shown.size(), c.Width);
  }
}

TEST_F(DialogTest, InputLinePutsTheCursorBack) {
  BiosSetCursorPos(7, 3);
  BiosSetCursorShape(0x0B0C);
  Dialogs.InputCharSet = FileNameChars();
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  pc_.Type("ab");
  pc_.Enter();
  EXPECT_EQ(InputLine(5, 10, 6, "OLD", true), "AB");
  EXPECT_EQ(pc_.RowText(10).substr(4, 6), "AB    ");
  EXPECT_EQ(pc_.Attr(5, 10), CellWriter.DialogAttr);
  EXPECT_EQ(pc_.CursorCol(), 7);
  EXPECT_EQ(pc_.CursorRow(), 3);
  EXPECT_EQ(pc_.CursorShape(), 0x0B0C);
}

// While the field waits: the text, the blanks up to maxLen and the cursor at the insertion point
// in the start-up cursor shape.
TEST(DialogProgramTest, InputLineShowsItsFieldWhileWaiting) {
  TempDir dir;
  Headless pc({.StartDir = dir.Path()});
  std::string result;
  pc.Start([&] {
    PrepareUi();
    Display.StartCursorShape = 0x0D0E;
    BiosSetCursorShape(kCursorHidden);
    Dialogs.InputCharSet = FileNameChars();
    CellWriter.WriteAttr = CellWriter.DialogAttr;
    result = InputLine(5, 10, 8, "OLD", true);
  });
  EXPECT_EQ(pc.RowText(10).substr(4, 8), "OLD     ");
  EXPECT_EQ(pc.CursorCol(), 7);  // column 8: after the default
  EXPECT_EQ(pc.CursorRow(), 9);
  EXPECT_EQ(pc.CursorShape(), 0x0D0E);
  pc.Extended(kScanLeft);
  pc.Type("x");
  pc.Settle();
  EXPECT_EQ(pc.RowText(10).substr(4, 8), "OLXD    ");
  EXPECT_EQ(pc.CursorCol(), 7);
  pc.Enter();
  EXPECT_EQ(pc.Finish(), 0);
  EXPECT_EQ(result, "OLXD");
  EXPECT_EQ(pc.CursorShape(), kCursorHidden);
}

// InputNumber refuses 300 with a beep then accepts 30.
TEST(DialogProgramTest, InputNumberRefuses300Accepts30) {
  TempDir dir;
  Headless pc({.StartDir = dir.Path()});
  int32_t value = 1;
  uint8_t item[] = "\x16" "Left margin:        1 ";
  bool accepted = false;
  pc.Start([&] {
    PrepareUi();
    accepted = InputNumber(value, 1, 255, 36, 10, "New left margin: ", item);
  });
  EXPECT_EQ(pc.RowText(10).substr(35, 22), "New left margin:     1");
  EXPECT_EQ(pc.Attr(36, 10), CellWriter.PromptAttr);
  EXPECT_EQ(pc.Attr(53, 10), CellWriter.DialogAttr);
  EXPECT_EQ(pc.CursorCol(), 56);  // on the last character of the field
  pc.Type("300");
  pc.Enter();
  pc.Settle();
  EXPECT_FALSE(pc.Ended());
  EXPECT_EQ(pc.Beeps(), 1);
  EXPECT_EQ(pc.RowText(10).substr(52, 5), "  300");
  pc.Key(8, kScanBackspace);
  pc.Enter();
  EXPECT_EQ(pc.Finish(), 0);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(value, 30);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(item + 1), 22), "Left margin:       30 ");
  EXPECT_EQ(pc.Beeps(), 1);
}

TEST_F(DialogTest, InputNumberDigitsEscAndEditing) {
  uint8_t item[] = "\x16" "Tab size:           8 ";
  int32_t value = 75;

  // A letter is ignored, and ESC leaves both the value and the item text untouched.
  pc_.Type("a");
  pc_.Esc();
  EXPECT_FALSE(InputNumber(value, 1, 255, 36, 12, "New tab size: ", item));
  EXPECT_EQ(value, 75);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(item + 1), 22), "Tab size:           8 ");

  // Backspace as the first key edits the old value instead of replacing it: 75 becomes 7, then 74.
  // With nullptr there is no item text to update.
  pc_.Key(8, kScanBackspace);  // the old value is edited
  pc_.Type("4");
  pc_.Enter();
  EXPECT_TRUE(InputNumber(value, 1, 255, 36, 12, "New tab size: ", nullptr));
  EXPECT_EQ(value, 74);

  // Another digit is taken only while the number is below 3276: 999 still grows to 9999, which
  // then takes no more. The largest result is 3275 * 10 + 9 = 32759, so the number stays within
  // 32767.
  pc_.Type("99999999");  // stops growing once it reaches 3276 or more
  pc_.Enter();
  EXPECT_TRUE(InputNumber(value, 0, 32767, 36, 12, "New tab size: ", item));
  EXPECT_EQ(value, 9999);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(item + 1), 22), "Tab size:" + std::string(8, ' ') + "9999 ");

  pc_.Type("32759");
  // Left and then 5 put a 5 in place of the last digit, turning 32759 into 32755.
  pc_.Extended(kScanLeft);
  pc_.Type("5");
  pc_.Enter();
  EXPECT_TRUE(InputNumber(value, 0, 32767, 36, 12, "New tab size: ", nullptr));
  EXPECT_EQ(value, 32755);
}

TEST_F(DialogTest, AskYesNoIgnoresOtherKeys) {
  FillScreenPattern();
  const std::string before = ScreenBytes();
  // None of these three is an answer, so they are skipped without a beep and the n after them
  // decides; it comes back as a capital.
  pc_.Type("a");
  pc_.Enter();
  pc_.Extended(kScanF2);
  pc_.Type("n");
  EXPECT_EQ(AskYesNo(10, "Save it?"), 'N');
  EXPECT_EQ(ScreenBytes(), before);
  pc_.Type("Y");
  EXPECT_EQ(AskYesNo(10, "Save it?"), 'Y');
  pc_.Esc();
  EXPECT_EQ(AskYesNo(10, "Save it?"), 27);
  EXPECT_EQ(pc_.Beeps(), 0);
}

TEST(DialogProgramTest, AskYesNoMovesBelowTheCursorRow) {
  struct {
    int CursorRow;  // 1-based
    int Top;
  } const cases[] = {{11, 12}, {10, 11}, {12, 13}, {9, 10}, {13, 10}};
  for (const auto& c : cases) {
    TempDir dir;
    Headless pc({.StartDir = dir.Path()});
    uint8_t answer = 0;
    pc.Start([&] {
      PrepareUi();
      BiosSetCursorPos(0, c.CursorRow - 1);
      answer = AskYesNo(10, "Really quit?");
    });
    const int left = 40 - 12 / 2;
    EXPECT_EQ(pc.Char(left, c.Top), 201) << c.CursorRow;
    EXPECT_EQ(pc.Char(left + 16, c.Top + 2), 188) << c.CursorRow;
    EXPECT_EQ(pc.RowText(c.Top + 1).substr(left + 1, 12), "Really quit?") << c.CursorRow;
    EXPECT_EQ(pc.Attr(left + 2, c.Top + 1), CellWriter.PromptAttr);
    pc.Type("y");
    EXPECT_EQ(pc.Finish(), 0);
    EXPECT_EQ(answer, 'Y');
  }
}

TEST_F(DialogTest, FileHeaderCoversColumns1To50) {
  FillScreenPattern();
  NoFile = true;
  ShowFileHeader();
  EXPECT_EQ(pc_.RowText(1).substr(0, 51), "File: <None>" + std::string(38, ' ') + "B");
  EXPECT_EQ(pc_.Attr(1, 1), CellWriter.DialogAttr);
  EXPECT_EQ(pc_.Attr(50, 1), CellWriter.DialogAttr);

  NoFile = false;
  // A longer path keeps its start (here the root: the directories are nowhere) and its end, the
  // file's own name; the DOS path inside shows as the Linux path it stands for.
  const std::string dirs = "C:\\" + std::string(8, 'D') + "\\" + std::string(8, 'E') + "\\";
  const struct {
    std::string Name, Shown;
  } cases[] = {
      // A name in DOS's capitals in the start directory: the file it makes is in small letters.
      {std::string(44, 'N'), std::string(44, 'n')},  // exactly 50: as it is
      {"C:\\" + std::string(52, 'D') + "\\A.TX", "/.../A.TX"},
      {dirs + std::string(30, 'F') + "\\A.TXT", "/.../" + std::string(30, 'F') + "/A.TXT"},
      {dirs + "F\\" + std::string(40, 'A'), "/..." + std::string(40, 'A')},
      {std::string(45, 'N'), "..." + std::string(41, 'n')},
  };
  for (const auto& c : cases) {
    CurrentFileName = c.Name;
    ShowFileHeader();
    EXPECT_EQ(pc_.RowText(1).substr(0, 51), ("File: " + c.Shown + std::string(44 - c.Shown.size(), ' ')) + "B")
        << c.Name;
  }
  CurrentFileName.clear();
  NoFile = true;
}

TEST_F(DialogTest, MenuHintsReplaceEachOther) {
  ShowMenuExitHint();
  EXPECT_EQ(pc_.RowText(3).substr(57, 21), "  ESC to exit menu   ");
  ShowMenuHint();
  EXPECT_EQ(pc_.RowText(3).substr(57, 21), "ESC for pulldown menu");
  EXPECT_EQ(pc_.Attr(58, 3), CellWriter.DialogAttr);
  EXPECT_EQ(pc_.Attr(78, 3), CellWriter.DialogAttr);
}

TEST_F(DialogTest, CharacterSets) {
  // A name as Linux has them: every character but the control codes, which edit the line.
  const CharSet names = FileNameChars();
  EXPECT_EQ(names.count(), 95u + 128);
  for (int c : std::initializer_list<int>{' ', '/', '~', 'a', 'A', '*', '?', ';', '\\', 128, 160, 224, 241, 255}) {
    EXPECT_TRUE(names[c]) << c;
  }
  for (int c : {0, 8, 13, 27, 31, 127}) EXPECT_FALSE(names[c]) << c;
  // A find mask is a DOS name with "*".
  const CharSet mask = MaskChars();
  EXPECT_EQ(mask.count(), 1u + 2 + 10 + 1 + 1 + 26 + 1 + 1 + 1 + 1);
  for (uint8_t c : {'$', '-', '.', '0', '9', ':', '@', 'A', 'Z', '\\', '_', '~', '*'}) {
    EXPECT_TRUE(mask[c]);
  }
  for (uint8_t c : {'?', 'a', ' ', '/', ';'}) EXPECT_FALSE(mask[c]);
  EXPECT_EQ(TextChars().count(), 144u + 18 + 2);
  EXPECT_TRUE(TextChars()[253]);
  EXPECT_FALSE(TextChars()[176]);
  EXPECT_EQ(OptionChars().count(), 16u);
  EXPECT_TRUE(OptionChars()['U']);
  EXPECT_FALSE(OptionChars()['u']);
}

}  // namespace
