// The whole program on the headless machine: start-up, the main loop and the way out.
#include <gtest/gtest.h>

#include <string>

#include "files/file_commands.h"
#include "platform/headless/headless.h"
#include "platform/scan_codes.h"
#include "screen/adapter.h"
#include "support/temp_dir.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

// Starts the program on a new file: a key for the title box, then yes to "File is new".
void StartOnNewFile(Headless& pc) {
  pc.Start();
  pc.Enter();
  pc.Settle();
  pc.Type("y");
  pc.Settle();
}

TEST(Program, StartsRunsAndEndsWithExitCode0OnceQuitFlagIsSet) {
  TempDir dir;
  Headless pc({.Args = {"letter.txt"}, .StartDir = dir.Path(), .StartCursorShape = 0x0B0C});
  StartOnNewFile(pc);
  ASSERT_FALSE(pc.Ended());
  EXPECT_EQ(pc.RowText(2).substr(57, 21), "Line:    1 Col:    1 ");
  EXPECT_EQ(pc.Char(56, 1), 203);
  EXPECT_EQ(pc.CursorCol(), 0);  // the cursor on the first text row of the editing window
  EXPECT_EQ(pc.CursorRow(), 4);

  QuitFlag = true;  // as the quit command leaves it
  pc.Extended(kScanF1);  // a key that does nothing: the loop ends after it
  EXPECT_EQ(pc.Finish(), 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(pc.RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(pc.CursorShape(), 0x0B0C);
}

// A paste arrives as one burst of keys, far more than the key queue holds: none is lost.
TEST(Program, ABurstOf2000KeysArrivesWhole) {
  TempDir dir;
  Headless pc({.Args = {"paste.txt"}, .StartDir = dir.Path()});
  StartOnNewFile(pc);
  std::string burst;
  for (int line = 0; line < 40; ++line) {
    for (int i = 0; i < 49; ++i) burst += static_cast<char>('a' + (line + i) % 26);
    burst += '\r';
  }
  ASSERT_EQ(burst.size(), 2000u);
  pc.Type(burst);
  pc.Settle();
  EXPECT_NE(Messages.LastMessage, kMsgTypeAheadFull);
  std::string text;
  const LineRec* l = CurrentWindow->CurLine;
  while (l->Prev != nullptr) l = l->Prev;
  for (; l != nullptr; l = l->Next) {
    text += std::string(reinterpret_cast<const char*>(l->Text + 1),
                        static_cast<size_t>(LastNonBlank(l))) + "\r";
  }
  EXPECT_EQ(text, burst + "\r");
  pc.Finish();
}

TEST(Program, AnUnreadableCurrentDirectoryEndsWithExitCode1) {
  TempDir dir;
  Headless pc({.StartDir = dir / "gone"});
  pc.Esc();  // dismisses the message
  pc.Start();
  EXPECT_EQ(pc.Finish(), 1);
  EXPECT_EQ(pc.Beeps(), 1);  // the message was shown
  EXPECT_EQ(Messages.LastMessage, kMsgPathNotFound);  // path not found
}

}  // namespace
