// The pull-down menus in the whole program on the headless machine: what the bar and the
// drop-downs show, the keys that move and choose, the commands the items run, and the screen
// the menu leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/menu_draw.h"
#include "commands/menus.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "platform/scan_codes.h"
#include "screen/window_draw.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"
#include "text/window.h"

namespace {

constexpr uint8_t kMenu = 0x13, kMenuBright = 0x1B, kHigh = 0x34, kHighBright = 0x3C,
                  kFrame = 0x04;
constexpr uint8_t kSide = 186, kTee = 203, kCross = 206, kBottomLeft = 200, kBottomRight = 188;

// Lines long enough to lie under every drop-down, with a different character in every cell.
const char* const kLetter =
    "Dear Ann, thank you for the letter and the photographs of the garden, 1234567.\r\n"
    "The roses look wonderful this year; the old apple tree is full of fruit again.\r\n"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?()[]{}<>+-*/=\r\n"
    "Yours, Bob\r\n";

bool Wired(int title, int item) {
  return CommandOf(kMenuTitles[title - 1].Items[item - 1].Id).Name != nullptr;
}

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("letter.txt", kLetter);
    pc = std::make_unique<Headless>(HeadlessConfig{
        .Args = {"letter.txt"}, .StartDir = dir.Path(), .ProgramFile = ProgramFileCopy()});
    pc->Start();
    pc->Type(" ");  // the title box
    pc->Settle();
    ASSERT_FALSE(pc->Ended());
  }
  // A program file of our own, in case Save settings writes into it: the build's binary is
  // never rewritten by a test.
  std::string ProgramFileCopy() {
    std::string bytes(65536, '\0');
    bytes += "\x09*Found*1*" + std::string(222, ' ') + "\x09*Found*2*" + std::string(13, '\0');
    dir.Write("program/yorla.exe", bytes);
    return dir / "program/yorla.exe";
  }
  void Keys(const std::string& typed) {
    pc->Type(typed);
    pc->Settle();
  }
  void Key(uint8_t scan) {
    pc->Extended(scan);
    pc->Settle();
  }
  void Esc() {
    pc->Esc();
    pc->Settle();
  }
  void Enter() {
    pc->Enter();
    pc->Settle();
  }
  // Characters of a row from column `from` to column `to`.
  std::string Cells(int row, int from, int to) const {
    return pc->RowText(row).substr(from - 1, to - from + 1);
  }
  // Every cell, character and attribute, of rows `from` to `to`.
  std::string Screen(int from = 1, int to = 25) const {
    std::string s;
    for (int row = from; row <= to; ++row) {
      for (int col = 1; col <= 80; ++col) {
        s += static_cast<char>(pc->Char(col, row));
        s += static_cast<char>(pc->Attr(col, row));
      }
    }
    return s;
  }
  // The text of drop-down item i (on row 4 + i) starting at column col, and whether it is drawn
  // highlighted: every capital bright, every other character plain, in one of the two colours.
  bool ItemShows(int i, int col, const std::string& text, bool highlighted) const {
    const uint8_t plain = highlighted ? kHigh : kMenu;
    const uint8_t bright = highlighted ? kHighBright : kMenuBright;
    for (size_t k = 0; k < text.size(); ++k) {
      const int c = col + static_cast<int>(k);
      const uint8_t ch = pc->Char(c, 4 + i);
      const uint8_t want = ch >= 'A' && ch <= 'Z' ? bright : plain;
      if (ch != static_cast<uint8_t>(text[k]) || pc->Attr(c, 4 + i) != want) return false;
    }
    return true;
  }
  std::string Hint() const { return Cells(3, 58, 78); }

  TempDir dir;
  std::unique_ptr<Headless> pc;
};

// First use highlights File and Enter opens it with open highlighted.
TEST_F(Menus, FirstUseHighlightsFileEnterOpensIt) {
  EXPECT_EQ(pc->Attr(3, 3), kFrame);  // inactive bar: no bright letters
  Esc();
  EXPECT_EQ(Cells(3, 2, 49), " File    Block   Search  Options  Layout  Go to ");
  EXPECT_EQ(pc->Attr(2, 3), kMenu);  // the leading blank stays in the menu colour
  EXPECT_EQ(pc->Attr(3, 3), kHighBright);
  EXPECT_EQ(pc->Attr(4, 3), kHigh);
  EXPECT_EQ(pc->Attr(11, 3), kMenuBright);  // the B of " Block  "
  EXPECT_EQ(pc->Attr(12, 3), kMenu);
  EXPECT_EQ(Hint(), "  ESC to exit menu   ");
  EXPECT_EQ(pc->CursorShape(), 0x2000);

  Enter();
  EXPECT_TRUE(ItemShows(1, 3, "Open       ", true)) << ScreenDump(*pc);
  EXPECT_TRUE(ItemShows(2, 3, "Close      ", false));
  EXPECT_TRUE(ItemShows(11, 3, "Quit       ", false));
}

// Each drop-down where it opens, as wide as its first item; Layout and Go to are shifted left to
// end at the bar frame's right edge, where the joint is 206. Every cell comes back on ESC.
TEST_F(Menus, DropDownsSpanTheirColumnsAndPutBackTheCellsUnderThem) {
  const struct {
    const char* Letter;
    int Left, Right, Items;
    uint8_t TopRight;
    const char* First;
  } cases[] = {
      {"f", 2, 14, 11, kTee, "Open       "},
      {"b", 10, 23, 8, kTee, "Begin       "},
      {"s", 18, 32, 3, kTee, "Find         "},
      {"o", 26, 49, 10, kTee, "Insert             ON "},
      {"l", 32, 51, 6, kCross, "Reformat paragraph"},
      {"g", 38, 51, 8, kCross, "Top of file "},
  };
  Esc();
  const std::string under = Screen(4, 25);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Letter);
    Keys(c.Letter);
    const int bottom = 5 + c.Items;
    EXPECT_EQ(pc->Char(c.Left, 4), kTee);
    EXPECT_EQ(pc->Char(c.Right, 4), c.TopRight);
    EXPECT_EQ(pc->Attr(c.Right, 4), kFrame);
    for (int row = 5; row < bottom; ++row) {
      EXPECT_EQ(pc->Char(c.Left, row), kSide);
      EXPECT_EQ(pc->Char(c.Right, row), kSide);
    }
    EXPECT_EQ(pc->Char(c.Left, bottom), kBottomLeft);
    EXPECT_EQ(pc->Char(c.Right, bottom), kBottomRight);
    EXPECT_TRUE(ItemShows(1, c.Left + 1, c.First, true)) << ScreenDump(*pc);
    // Nothing drawn beside the drop-down or below it.
    EXPECT_EQ(Screen(bottom + 1, 25), under.substr((bottom + 1 - 4) * 160));
    if (c.Right < 80) { EXPECT_EQ(pc->Char(c.Right + 1, 5), static_cast<uint8_t>(kLetter[c.Right])); }
    Esc();
    EXPECT_EQ(Screen(4, 25), under) << ScreenDump(*pc);
  }
}

// Arrows wrap around and left or right open the neighbours drop down.
TEST_F(Menus, ArrowsWrapAndOpenTheNeighbours) {
  Esc();
  Key(kScanLeft);  // before the first title comes the last
  EXPECT_EQ(pc->Attr(44, 3), kHighBright);  // "  Go to ": G
  Key(kScanRight);  // after the last the first
  EXPECT_EQ(pc->Attr(3, 3), kHighBright);
  EXPECT_EQ(pc->Attr(44, 3), kMenuBright);

  Key(kScanDown);  // opens File
  Key(kScanUp);    // from the first item to the last
  EXPECT_TRUE(ItemShows(11, 3, "Quit       ", true));
  EXPECT_TRUE(ItemShows(1, 3, "Open       ", false));
  Key(kScanDown);  // and back to the first
  EXPECT_TRUE(ItemShows(1, 3, "Open       ", true));

  Key(kScanRight);  // File closes, Block opens at its first item
  EXPECT_TRUE(ItemShows(1, 11, "Begin       ", true)) << ScreenDump(*pc);
  EXPECT_EQ(pc->Attr(11, 3), kHighBright);
  EXPECT_EQ(pc->Char(2, 4), 205);  // File's joint is gone
  Key(kScanLeft);
  Key(kScanLeft);  // from File to the last title, Go to
  EXPECT_TRUE(ItemShows(1, 39, "Top of file ", true)) << ScreenDump(*pc);
}

TEST_F(Menus, SelectionLetters) {
  Esc();
  Keys("x");  // no title has X: nothing happens
  EXPECT_EQ(pc->Attr(3, 3), kHighBright);
  EXPECT_EQ(pc->Char(2, 4), 205);
  Keys("s");  // the bar: Search opens
  EXPECT_TRUE(ItemShows(1, 19, "Find         ", true)) << ScreenDump(*pc);
  Keys("x");  // no item has X
  EXPECT_TRUE(ItemShows(1, 19, "Find         ", true));
  EXPECT_EQ(Hint(), "  ESC to exit menu   ");
  Esc();

  Keys("o");
  Keys("s");  // in Options, S is Save settings: asked first, then into the program file
  EXPECT_NE(ScreenDump(*pc).find("Save settings (Y/N)?"), std::string::npos) << ScreenDump(*pc);
  Keys("y");
  EXPECT_EQ(Hint(), "ESC for pulldown menu");  // Save settings closes the menu
  const std::string program = dir.Read("program/yorla.exe");
  EXPECT_EQ(program.size(), 65536u + 10 + 222 + 10 + 13);
  EXPECT_EQ(program.substr(65536 + 10, 23), "\x16Insert             ON ");
}

// The Options items show the values in the settings and are drawn again with the new value; the
// drop-down stays open.
TEST_F(Menus, OptionsItemsShowTheirNewValueWhileTheMenuStaysOpen) {
  Esc();
  Keys("o");
  Keys("i");  // Insert: to overwrite mode
  EXPECT_TRUE(ItemShows(1, 27, "Insert            OFF ", true)) << ScreenDump(*pc);
  EXPECT_EQ(Cells(2, 53, 54), "  ");  // the status box no longer shows IN
  EXPECT_EQ(Hint(), "  ESC to exit menu   ");
  Keys("w");
  EXPECT_TRUE(ItemShows(2, 27, "Word wrap         OFF ", true));
  EXPECT_TRUE(ItemShows(1, 27, "Insert            OFF ", false));
  Esc();
  Esc();
  Keys("J");  // overwrites the D
  EXPECT_EQ(Cells(5, 1, 4), "Jear");

  Esc();  // the menu opens on the title used last
  EXPECT_EQ(pc->Attr(27, 3), kHighBright);
  Enter();
  EXPECT_TRUE(ItemShows(1, 27, "Insert            OFF ", true));

  Keys("l");  // Left margin: a new value 5
  Keys("5");
  Enter();
  EXPECT_TRUE(ItemShows(4, 27, "Left margin:        5 ", true)) << ScreenDump(*pc);
  EXPECT_TRUE(ItemShows(5, 27, "Right margin:      75 ", false));  // under the dialog's box
  EXPECT_EQ(Hint(), "  ESC to exit menu   ");
}

TEST_F(Menus, MarkerIsTypedAfterTheMenuClosesAndNothingAfterEsc) {
  Esc();
  Keys("l");
  Keys("b");  // Bold marker
  EXPECT_EQ(pc->Char(1, 5), 2);
  EXPECT_EQ(Cells(5, 2, 5), "Dear");
  EXPECT_EQ(Hint(), "ESC for pulldown menu");
  EXPECT_EQ(pc->Char(33, 5), static_cast<uint8_t>(kLetter[31]));  // the drop-down is gone

  Esc();
  Keys("l");
  Key(kScanDown);
  Key(kScanDown);  // Underline marker highlighted, then left with ESC
  Esc();
  Esc();
  EXPECT_EQ(pc->Char(2, 5), 'D');
  Keys("\r");  // the file is saved with one marker
  Esc();
  Keys("fs");
  EXPECT_EQ(dir.Read("letter.txt"), std::string("\x02\r\n") + kLetter);
}

TEST_F(Menus, EscTwiceGivesBackTheScreenAsItWas) {
  const std::string before = Screen();
  const uint16_t shape = pc->CursorShape();
  Key(kScanF10);
  EXPECT_EQ(Hint(), "  ESC to exit menu   ");
  Enter();
  Esc();  // the drop-down closes, the bar stays active
  EXPECT_EQ(pc->Attr(3, 3), kHighBright);
  EXPECT_EQ(Hint(), "  ESC to exit menu   ");
  Esc();
  EXPECT_EQ(Hint(), "ESC for pulldown menu");
  EXPECT_EQ(Screen(), before) << ScreenDump(*pc);
  EXPECT_EQ(pc->CursorShape(), shape);
}

// Keys queued before the menu read its first key are dropped: the b typed right after ESC is
// gone when the second ESC has closed the menu.
TEST_F(Menus, KeysTypedAheadAreGoneAfterTheMenu) {
  pc->Type("a");
  pc->Esc();
  pc->Type("b");
  pc->Esc();
  pc->Type("c");
  pc->Settle();
  EXPECT_EQ(Cells(5, 1, 6), "acDear") << ScreenDump(*pc);
}

TEST_F(Menus, FileItemsRunTheFileCommands) {
  Keys("x");
  Esc();
  Keys("fs");  // Save: the file written, the menu closed
  EXPECT_EQ(dir.Read("letter.txt"), std::string("x") + kLetter);
  EXPECT_EQ(dir.Read("letter.bak"), kLetter);
  EXPECT_EQ(Hint(), "ESC for pulldown menu");

  // Open: the text is cleared before the open prompt; the cells the drop-down covered show the
  // empty text, not the old lines.
  Esc();
  Keys("fo");
  EXPECT_TRUE(ScreenHas(*pc, "Open File:"));
  Esc();
  EXPECT_EQ(Cells(1, 1, 12), "File: <None>");
  EXPECT_EQ(Cells(5, 1, 20), std::string(20, ' ')) << ScreenDump(*pc);
  EXPECT_EQ(Cells(7, 1, 20), std::string(20, ' '));

  Esc();
  Keys("fq");
  EXPECT_EQ(pc->Finish(), 0);
}

TEST_F(Menus, GotoEndOfFileAndTopOfFile) {
  Esc();
  Keys("ge");
  EXPECT_EQ(Cells(2, 58, 67), "Line:    4");
  Esc();
  Keys("gt");
  EXPECT_EQ(Cells(2, 58, 67), "Line:    1");
}

// A file-manager item leaves the drop-down open when its dialog is done; Keyboard display
// closes the menu.
TEST_F(Menus, DirectoryStaysOpenAndKeyboardDisplayCloses) {
  const std::string chartRow = pc->RowText(25);
  Esc();
  Keys("fd");
  ASSERT_TRUE(ScreenHas(*pc, "Directory mask:")) << ScreenDump(*pc);
  Esc();
  EXPECT_FALSE(ScreenHas(*pc, "Directory mask:"));
  EXPECT_TRUE(ItemShows(5, 3, "Directory  ", true)) << ScreenDump(*pc);
  EXPECT_EQ(Hint(), "  ESC to exit menu   ");
  Esc();

  Keys("ok");
  EXPECT_EQ(Hint(), "ESC for pulldown menu");
  EXPECT_NE(pc->RowText(25), chartRow);  // the chart has gone, the text has row 25 again
  Esc();
  Enter();
  EXPECT_TRUE(ItemShows(7, 27, "Keyboard display  OFF ", false)) << ScreenDump(*pc);
}

// Every item of the six menus runs a command of the editor: none is left without one.
TEST_F(Menus, EveryItemRunsItsCommand) {
  for (int t = 1; kMenuTitles[t - 1].Text[0] != 0; ++t) {
    for (size_t i = 1; i <= kMenuTitles[t - 1].Items.size(); ++i) {
      EXPECT_TRUE(Wired(t, static_cast<int>(i))) << "title " << t << " item " << i;
    }
  }
}

// A command that redraws the windows while the drop-down is open (the reformat does, before it
// starts) leaves rows under it newer than the cells saved: those rows come back as drawn.
TEST(DropDown, RowsRedrawnUnderItComeBackAsDrawnWhenItCloses) {
  Headless pc;
  pc.Install();
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
  SetText(CurrentWindow, {"first line of the text", "second line"});
  RefreshWindows();
  OpenMenuBar();
  Menu.DropDownCol = TitleTextCol(Menu.CurrentTitle);
  OpenDropDown();
  ASSERT_EQ(pc.RowText(5).substr(1, 13), "\xba" "Open       \xba");

  SetText(CurrentWindow, {"new first line", "", "third"});
  RefreshWindows();
  CloseDropDown();
  EXPECT_EQ(pc.RowText(5).substr(0, 22), "new first line        ");
  EXPECT_EQ(pc.RowText(6).substr(0, 22), std::string(22, ' '));
  EXPECT_EQ(pc.RowText(7).substr(0, 22), "third                 ");
  EXPECT_EQ(pc.Char(2, 4), 205);  // the bar frame's joint is gone
  EXPECT_EQ(Menu.MenuItemCount, 0);
}

// File: Print saves a changed text first; a save that is cancelled closes the drop-down (and so
// the menu) and nothing is to be printed.
TEST(DropDown, PrintSavesAChangedTextFirst) {
  TempDir dir;
  Headless pc({.StartDir = dir.Path()});
  pc.Install();
  InitGlobals();
  DosGetCurDir(0, LoggedDir);
  SplitWindow(22, 1);
  SelectWindow(2);
  OpenMenuBar();
  Menu.DropDownCol = TitleTextCol(Menu.CurrentTitle);
  OpenDropDown();

  EXPECT_TRUE(SaveBeforePrinting());  // unchanged: no question, nothing written
  TextChanged = true;
  pc.Type("letter.txt");  // no file yet: the name is asked for
  pc.Enter();
  EXPECT_TRUE(SaveBeforePrinting());
  EXPECT_EQ(dir.Read("letter.txt"), "\x1a\x1a");
  EXPECT_EQ(Menu.MenuItemCount, 11);

  TextChanged = true;
  NoFile = true;
  pc.Esc();  // the name prompt cancelled
  EXPECT_FALSE(SaveBeforePrinting());
  EXPECT_EQ(Menu.MenuItemCount, 0);
  EXPECT_TRUE(TextChanged);
}

}  // namespace

namespace {

// Alt with a title's selection letter opens that title's drop-down, as ESC and the letter do,
// in the English layout and in the Russian one (F12), where the key of F types "а".
TEST_F(Menus, AltWithATitlesLetterOpensItsDropDown) {
  const struct {
    char Letter;
    uint8_t Scan;  // of the letter's key: Alt with it gives character 0 and this code
  } titles[] = {{'f', 0x21}, {'b', 0x30}, {'s', 0x1F}, {'o', 0x18}, {'l', 0x26}, {'g', 0x22}};
  for (bool russian : {false, true}) {
    pc->SetFlags(russian ? kFlagScrollLock : 0);
    Key(kScanF5);  // a key that does nothing: the layout's name shows
    for (const auto& t : titles) {
      SCOPED_TRACE(std::string(1, t.Letter) + (russian ? " russian" : " english"));
      pc->Esc();
      pc->Type(std::string(1, t.Letter));
      pc->Settle();
      const std::string viaMenu = Screen();
      Esc();
      Esc();
      const std::string before = Screen();
      pc->Key(0, t.Scan);
      pc->Settle();
      EXPECT_EQ(Screen(), viaMenu) << ScreenDump(*pc);
      Esc();
      Esc();
      EXPECT_EQ(Screen(), before) << "the menu left something behind";
    }
  }
  // Alt with a letter no title has does nothing.
  pc->SetFlags(0);
  Key(kScanF5);
  const std::string before = Screen();
  pc->Key(0, 0x2D);  // Alt-X
  pc->Settle();
  EXPECT_EQ(Screen(), before);
}

}  // namespace
