// The whole program on the headless machine: a message shown from the main loop, the saved
// settings applied at start-up, the switches from the keyboard, and the fatal screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless.h"
#include "screen/output.h"
#include "settings/settings_block.h"
#include "support/temp_dir.h"

namespace {

// Starts the editor on an existing letter.txt and takes it past the title box.
void StartEditor(Headless& pc) {
  pc.Start();
  pc.Type(" ");  // the title box waits for one key
  pc.Settle();
  ASSERT_FALSE(pc.Ended());
}

// Ctrl-U shows message 37 on row 1 only when it stops something.
TEST(UiProgramTest, CtrlUShowsMessage37WhenItStops) {
  TempDir dir;
  dir.Write("letter.txt", "Hello\r\n");
  Headless pc({.Args = {"letter.txt"}, .StartDir = dir.Path()});
  StartEditor(pc);
  const std::string row1 = pc.RowText(1);
  const int beeps = pc.Beeps();

  // Between commands nothing runs: no message, no beep.
  pc.Ctrl('U');
  pc.Settle();
  EXPECT_EQ(pc.RowText(1), row1);
  EXPECT_EQ(pc.Beeps(), beeps);

  // The wait for the second key of ^K is stopped.
  pc.Ctrl('K');
  pc.Ctrl('U');
  pc.Settle();
  EXPECT_EQ(pc.RowText(1).substr(0, 49),
            std::string(" Interrupted by Ctrl-U - Press ESC ") + std::string(14, ' '));
  EXPECT_EQ(pc.Attr(1, 1), 0x34);
  EXPECT_EQ(pc.RowText(1).substr(49), row1.substr(49));
  EXPECT_EQ(pc.Beeps(), beeps + 1);

  pc.Type("abc");  // dropped: the wait reads the keyboard itself
  pc.Esc();
  pc.Type("d");
  pc.Settle();
  EXPECT_EQ(pc.RowText(1).substr(0, 22), " Interrupted by Ctrl-U");
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(pc.RowText(1), row1);
  EXPECT_EQ(pc.RowText(5).substr(0, 6), "Hello ");  // nothing typed during the wait arrived
  EXPECT_EQ(pc.Finish(), kStillRunning);
}

// Editing window starts with the saved switches and Ctrl-V twice comes back.
TEST(UiProgramTest, WindowStartsWithSavedSwitches) {
  TempDir dir;
  dir.Write("letter.txt", "Hello\r\n");
  Headless pc({.Args = {"letter.txt"}, .StartDir = dir.Path()});
  StartEditor(pc);
  EXPECT_EQ(pc.RowText(2).substr(52, 2), "IN");
  EXPECT_EQ(pc.RowText(3).substr(52, 2), "WW");
  EXPECT_EQ(pc.RowText(3).substr(57, 21), "ESC for pulldown menu");

  pc.Ctrl('V');
  pc.Settle();
  EXPECT_EQ(pc.RowText(2).substr(52, 2), "  ");
  pc.Type("J");  // overwrite mode
  pc.Ctrl('V');
  pc.Type("y");  // insert mode again
  pc.Ctrl('O');
  pc.Type("w");
  pc.Settle();
  EXPECT_EQ(pc.RowText(5).substr(0, 7), "Jyello ");
  EXPECT_EQ(pc.RowText(2).substr(52, 2), "IN");
  EXPECT_EQ(pc.RowText(3).substr(52, 2), "  ");
  EXPECT_EQ(pc.Finish(), kStillRunning);
}

// On the CGA graphics screen the idle pass draws the block cursor at the editing window's cursor.
TEST(UiProgramTest, GraphicsCursorFollowsTheEditingWindow) {
  TempDir dir;
  dir.Write("letter.txt", "Hello\r\n\x1a\x1a");  // the own form: a second, empty line
  Headless pc({.Args = {"letter.txt"}, .StartDir = dir.Path(), .Display = Adapter::Cga});
  StartEditor(pc);
  ASSERT_EQ(pc.VideoMode(), 6);
  pc.Ctrl('D');
  pc.Ctrl('D');
  pc.Ctrl('X');
  pc.Settle();
  EXPECT_EQ(ScreenOutput.BlockCursorCol, 2);  // column 3 of the text, 0-based
  EXPECT_EQ(ScreenOutput.BlockCursorRow, 5);  // second text row: screen row 6
  EXPECT_EQ(pc.Finish(), kStillRunning);
}

// No message file anywhere ends the program with the fatal screen.
TEST(UiProgramTest, NoMessageFileIsTheFatalScreen) {
  // The program's own directory with its other support files but without the message file.
  TempDir program;
  for (const auto& e : std::filesystem::directory_iterator(YORLA_BUILD_DIR)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.rfind("Yorla.", 0) == 0 && name != "Yorla.msg") {
      std::filesystem::copy_file(e.path(), program / name);
    }
  }
  TempDir dir;
  dir.Write("letter.txt", "Hello\r\n");
  Headless pc({.Args = {"letter.txt"}, .StartDir = dir.Path(), .ProgramDir = program.Path()});
  StartEditor(pc);
  pc.Ctrl('K');
  pc.Ctrl('U');
  EXPECT_EQ(pc.Finish(), 1);
  const std::vector<std::string> lines = pc.ConsoleLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1], " * Yorla *  ERROR " + std::string(62, ' '));
  EXPECT_EQ(lines[7], " * Yorla * Could not find the file :Yorla.msg" + std::string(35, ' '));
}

}  // namespace
