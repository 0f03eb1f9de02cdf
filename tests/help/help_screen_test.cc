// The help screen: its pages, and F1 in the editor as a user meets it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/fixture.h"
#include "help/help_screen.h"
#include "help/key_list.h"
#include "keys/keyboard.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "platform/scan_codes.h"
#include "support/temp_dir.h"

namespace {

using edit_test::EditorTest;
using edit_test::TextLines;

// Every row of the key list stands once in the pages, in order; no page is longer than asked;
// a title is never a page's last line; a group that goes on over a page says so.
TEST(HelpPages, EveryRowOnceAndNoTitleLast) {
  for (int32_t lines : {23, 30, 48, 200}) {
    SCOPED_TRACE(lines);
    const auto pages = HelpPages(lines);
    std::vector<std::string> rows;
    for (const auto& page : pages) {
      ASSERT_FALSE(page.empty());
      EXPECT_LE(page.size(), static_cast<size_t>(lines));
      EXPECT_TRUE(page.front().Title) << "a page begins with a group's title";
      EXPECT_FALSE(page.back().Title);
      for (const HelpLine& line : page) {
        if (!line.Title && !line.Text.empty()) rows.push_back(line.Description);
      }
    }
    std::vector<std::string> want;
    for (const KeyListGroup& group : KeyList()) {
      for (const KeyListRow& row : group.Rows) want.push_back(row.Description);
    }
    EXPECT_EQ(rows, want);
    if (lines == 200) {
      EXPECT_EQ(pages.size(), 1u);
    }
  }
  // The screen of 25 rows: the groups that begin on one page and go on over the next.
  const auto pages = HelpPages(23);
  EXPECT_GE(pages.size(), 4u);
  bool continued = false;
  for (const auto& page : pages) {
    continued = continued || page.front().Text.find("(continued)") != std::string::npos;
  }
  EXPECT_TRUE(continued);
}

// Every cell (character and attribute) of the screen, the cursor's place and shape.
struct ScreenState {
  std::vector<std::string> Rows;
  std::vector<uint8_t> Attrs;
  int Col, Row;
  uint16_t Shape;
  bool operator==(const ScreenState&) const = default;
};

class HelpScreen : public EditorTest {
 protected:
  ScreenState Take() const {
    ScreenState s{{}, {}, pc.CursorCol(), pc.CursorRow(), pc.CursorShape()};
    for (int row = 1; row <= 25; ++row) {
      s.Rows.push_back(pc.RowText(row));
      for (int col = 1; col <= 80; ++col) s.Attrs.push_back(pc.Attr(col, row));
    }
    return s;
  }
  void Press(uint8_t scan) {
    pc.Extended(scan);
    pc.Settle();
  }
  // The screen row that shows this key list row: its keys and description as the list has them.
  int RowOf(const std::string& description) const {
    for (int row = 2; row <= 24; ++row) {
      if (pc.RowText(row).find("  " + description) != std::string::npos) return row;
    }
    return 0;
  }
};

TEST_F(HelpScreen, F1ShowsThePagesAndEscPutsTheScreenBack) {
  TypeText({"Dear Ann,", "thank you for the letter."});
  Keys("^X^D^D^D");
  const ScreenState before = Take();
  const auto pages = HelpPages(23);

  Press(kScanF1);
  EXPECT_EQ(pc.RowText(1).substr(0, 27), " Help   PgDn, ^C: next page");
  EXPECT_NE(pc.RowText(1).find("page 1 of " + std::to_string(pages.size())), std::string::npos);
  EXPECT_EQ(pc.RowText(25).substr(0, 24), " ^K B is Ctrl-K, then B;");
  EXPECT_EQ(pc.RowText(2).substr(0, 11), "   General ");
  const int menus = RowOf("the menus: every command is there");
  ASSERT_NE(menus, 0) << pc.RowText(3);
  EXPECT_EQ(pc.RowText(menus).substr(0, 20), "  ESC, F10          ");
  EXPECT_NE(RowOf("one character left"), 0);
  EXPECT_EQ(pc.RowText(RowOf("one character left")).substr(0, 20), "  ^S, Left          ");
  EXPECT_EQ(pc.CursorShape(), kCursorHidden);

  // PgDn and ^C: the next page; PgUp and ^R: the one before; none beyond the ends.
  Press(kScanPgDn);
  EXPECT_NE(pc.RowText(1).find("page 2 of"), std::string::npos);
  EXPECT_NE(pc.RowText(2).find(pages[1].front().Text), std::string::npos);
  EXPECT_NE(RowOf(pages[1][1].Description), 0);
  EXPECT_EQ(RowOf("one character left"), 0);
  Keys("^C");
  EXPECT_NE(pc.RowText(1).find("page 3 of"), std::string::npos);
  Press(kScanPgUp);
  EXPECT_NE(pc.RowText(1).find("page 2 of"), std::string::npos);
  Keys("^R");
  EXPECT_NE(pc.RowText(1).find("page 1 of"), std::string::npos);
  Press(kScanPgUp);
  EXPECT_NE(pc.RowText(1).find("page 1 of"), std::string::npos);
  for (size_t i = 1; i < pages.size() + 2; ++i) Press(kScanPgDn);
  EXPECT_NE(pc.RowText(1).find("page " + std::to_string(pages.size()) + " of"),
            std::string::npos);
  EXPECT_NE(RowOf("redo the change undone last"), 0);
  Keys("x");  // other keys do nothing
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"Dear Ann,", "thank you for the letter."}));

  pc.Esc();
  pc.Settle();
  EXPECT_EQ(Take(), before);
  Keys("!");  // the typing goes on where it was
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"Dear Ann,", "tha!nk you for the letter."}));
}

TEST_F(HelpScreen, F1ClosesItToo) {
  TypeText({"one line"});
  const ScreenState before = Take();
  Press(kScanF1);
  ASSERT_EQ(pc.RowText(1).substr(0, 27), " Help   PgDn, ^C: next page");
  Press(kScanPgDn);
  Press(kScanF1);
  EXPECT_EQ(Take(), before);
}

// With the Russian layout on the help reads and pages the same.
TEST_F(HelpScreen, PagesInTheRussianLayoutToo) {
  TypeText({"one line"});
  const ScreenState before = Take();
  pc.SetFlags(kFlagScrollLock);
  Press(kScanF1);
  ASSERT_EQ(pc.RowText(1).substr(0, 27), " Help   PgDn, ^C: next page");
  Keys("^C");
  EXPECT_NE(pc.RowText(1).find("page 2 of"), std::string::npos);
  Keys("^R");
  EXPECT_NE(pc.RowText(1).find("page 1 of"), std::string::npos);
  pc.Esc();
  pc.Settle();
  pc.SetFlags(0);
  pc.Settle();
  EXPECT_EQ(Take().Rows, before.Rows);
}

// Keys typed ahead while a command was at work wait in the key queue, translated: the help takes
// them first, in their order, before it asks the keyboard.
TEST(HelpScreenQueue, KeysTypedAheadComeFirst) {
  Headless pc;
  pc.Install();
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
  const std::string row1 = pc.RowText(1);
  QueueCode(3);   // PgDn
  QueueCode(3);
  QueueCode(18);  // PgUp
  QueueCode(kEsc);
  QueueCode('x');  // after the help: for the text
  pc.Esc();        // only in case: the help must not wait for the keyboard
  ShowHelpScreen();
  ASSERT_FALSE(KeyQueueEmpty()) << "the help took a code that came after its ESC";
  EXPECT_EQ(TakeCode(), 'x');
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_TRUE(BiosKeyWaiting()) << "the help read the keyboard though the queue held its keys";
  EXPECT_EQ(pc.RowText(1), row1);
}

// On the CGA graphics screen (/C) the help is drawn as glyphs, and the text comes back after it.
TEST(HelpScreenGraphics, TheTextComesBack) {
  TempDir dir;
  dir.Write("letter.txt", "Dear Ann,\r\nthank you.\r\n");
  Headless pc({.Args = {"letter.txt", "/C"}, .StartDir = dir.Path()});
  pc.Start();
  pc.Type(" ");
  pc.Settle();
  std::vector<std::string> before;
  for (int r = 1; r <= 25; ++r) before.push_back(pc.GraphicsRowText(r));
  ASSERT_EQ(before[4].substr(0, 4), "Dear") << before[4];
  pc.Extended(kScanF1);
  pc.Settle();
  EXPECT_EQ(pc.GraphicsRowText(1).substr(1, 4), "Help");
  pc.Esc();
  pc.Settle();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(pc.GraphicsRowText(r), before[r - 1]) << "row " << r;
  pc.Finish();
}

// In a dialog F1 is what it always was there (a key without a meaning in the find field): the
// help does not open, and the search goes on.
TEST_F(HelpScreen, F1InTheFindDialogDoesWhatItDidBefore) {
  TypeText({"one cat two"});
  Keys("^Qf");
  ASSERT_EQ(pc.RowText(11).substr(3, 5), "Find:");
  Press(kScanF1);
  EXPECT_NE(pc.RowText(1).substr(0, 27), " Help   PgDn, ^C: next page");
  EXPECT_EQ(pc.RowText(11).substr(3, 5), "Find:");
  Keys("cat\r\r");
  EXPECT_EQ(Col(), 8);  // after the match
  EXPECT_EQ(TextLines(), std::vector<std::string>{"one cat two"});
}

// The first screen says where the keys are.
TEST(TitleBox, TheFirstScreenNamesF1) {
  Headless pc;
  pc.Start();
  pc.Settle();
  bool named = false;
  for (int row = 1; row <= 12; ++row) named = named || pc.RowText(row).find("F1 help") != std::string::npos;
  EXPECT_TRUE(named);
  pc.Type(" ");
  pc.Settle();
  pc.Finish();
}

}  // namespace
