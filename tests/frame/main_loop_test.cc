// Executing queued codes: the menu keys, dropped extended keys, and what reaches the editor.
#include <gtest/gtest.h>

#include <string>

#include "frame/main_loop.h"
#include "keys/keyboard.h"
#include "platform/headless/headless.h"
#include "platform/scan_codes.h"
#include "screen/adapter.h"
#include "text/line.h"
#include "text/window.h"

namespace {

struct Execute : ::testing::Test {
  Headless pc;
  void SetUp() override {
    pc.Install();
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    CursorDirty = false;
  }
  std::string CursorLine() const {
    const LineRec* l = CurrentWindow->CurLine;
    return std::string(reinterpret_cast<const char*>(l->Text + 1),
                       static_cast<size_t>(LastNonBlank(l)));
  }
};

// ESC and F10 open the menu (the ESC queued after each leaves it again, and closing the menu
// sets CursorDirty); the other extended keys left as pairs are taken whole and reach neither the
// command dispatcher (which would set CursorDirty) nor character entry.
TEST_F(Execute, MenuKeysOpenTheMenuExtendedKeysWhole) {
  const struct {
    const char* What;
    bool Extended;
    uint8_t Key;
    bool OpensMenu;  // the menu, or F1's help, which ESC closes as well
  } cases[] = {{"F1", true, kScanF1, true},
               {"F10", true, kScanF10, true},
               {"ESC", false, 27, true},
               {"F5", true, kScanF5, false}};
  for (const auto& c : cases) {
    CursorDirty = false;
    if (c.Extended) {
      pc.Extended(c.Key);
    } else {
      pc.Esc();
    }
    if (c.OpensMenu) pc.Esc();  // read by the menu bar, which it leaves
    ASSERT_TRUE(PollKeyboard()) << c.What;
    ExecuteOne();
    EXPECT_TRUE(KeyQueueEmpty()) << c.What;
    EXPECT_EQ(CursorDirty, c.OpensMenu) << c.What;
    EXPECT_FALSE(TextChanged) << c.What;
    EXPECT_EQ(CursorLine(), "") << c.What;
  }
  EXPECT_EQ(pc.RowText(3).substr(57, 21), "ESC for pulldown menu");
}

TEST_F(Execute, Code255DoesNothing) {
  QueueCode(255);
  ExecuteOne();
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_FALSE(CursorDirty);
  EXPECT_EQ(CursorLine(), "");
}

TEST_F(Execute, CharactersAndControlCodesReachTheEditor) {
  pc.Type("ab");
  while (PollKeyboard()) ExecuteOne();
  EXPECT_EQ(CursorLine(), "ab");
  EXPECT_TRUE(TextChanged);
  pc.Extended(kScanHome);  // ^Q S: to the start of the line
  while (PollKeyboard()) ExecuteOne();
  EXPECT_TRUE(CursorDirty);
  EXPECT_EQ(CurrentWindow->CursorCol, 1);
}

TEST_F(Execute, AbortFlagIsClearedBeforeEachCommand) {
  Keyboard.AbortFlag = true;
  QueueCode(255);
  ExecuteOne();
  EXPECT_FALSE(Keyboard.AbortFlag);
}

// A run on the CGA path leaves DisplayMode 1 behind in the process; the next run's start-up
// clears and draws in the text mode until its adapter is detected.
TEST(StartValues, NoDisplayModeIsCarriedIntoTheNextRun) {
  Headless pc;
  pc.Install();
  Display.DisplayMode = 1;
  InitGlobals();
  EXPECT_EQ(Display.DisplayMode, 0);
  EXPECT_EQ(pc.Attr(1, 1), 0x07);
}

}  // namespace
