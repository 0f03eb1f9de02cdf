// The start-up title box: what it shows, the key it waits for, the credit lines it keeps
// scrambled.
#include <gtest/gtest.h>

#include <string>

#include "frame/title_box.h"
#include "platform/headless/headless.h"
#include "screen/output.h"
#include "ui/dialogs.h"

namespace {

TEST(TitleBox, ShowsNameVersionAndCreditsUntilAKeyIsPressed) {
  Headless pc;
  pc.Start([] {
    InitDialogGlobals();
    ScreenOutput.NormalAttr = 0x07;
    ShowTitleBox();
  });
  ASSERT_FALSE(pc.Ended());  // waiting for the key
  EXPECT_EQ(pc.CursorCol(), 80);
  EXPECT_EQ(pc.CursorRow(), 25);
  // The frame: columns 1-37, rows 1-10.
  EXPECT_EQ(pc.Char(1, 1), 201);
  EXPECT_EQ(pc.Char(37, 1), 187);
  EXPECT_EQ(pc.Char(1, 10), 200);
  EXPECT_EQ(pc.Char(37, 10), 188);
  EXPECT_EQ(pc.Char(38, 1), ' ');
  std::string title = pc.RowText(2).substr(2, 11);
  EXPECT_EQ(title, "Yorla  1.05");
  for (int col = 3; col < 3 + 11; ++col) EXPECT_EQ(pc.Attr(col, 2), 0x0B) << col;
  for (int i = 0; i < kCreditLines; ++i) {
    std::string credit = UnscrambleCredit(ScrambledCredits()[i]);
    ASSERT_FALSE(credit.empty());
    ASSERT_LE(credit.size(), 33u);
    EXPECT_EQ(pc.RowText(3 + i).substr(2, credit.size()), credit) << "row " << 3 + i;
  }
  EXPECT_NE(pc.RowText(4).find("ESC menus   ^K S save   ^K X quit"), std::string::npos);
  EXPECT_NE(pc.RowText(5).find("F12 Russian/English"), std::string::npos);

  pc.Type("q");  // any key: it ends the wait and does nothing else
  EXPECT_EQ(pc.Finish(), 0);
  EXPECT_EQ(pc.RowText(2), std::string(80, ' '));
}

TEST(TitleBox, CreditLinesAreKeptScrambled) {
  for (const std::string& stored : ScrambledCredits()) {
    std::string shown = UnscrambleCredit(stored);
    ASSERT_EQ(stored.size(), shown.size());
    for (size_t i = 0; i < stored.size(); ++i) {
      unsigned char s = static_cast<unsigned char>(stored[i]);
      unsigned char t = static_cast<unsigned char>(shown[i]);
      if (t > 64) {
        EXPECT_EQ(s, t + kCreditScramble) << shown;
      } else {
        EXPECT_EQ(s, t) << shown;  // blanks, digits and punctuation stay as they are
      }
    }
    EXPECT_EQ(stored.find("Yorla"), std::string::npos);
  }
}

}  // namespace
