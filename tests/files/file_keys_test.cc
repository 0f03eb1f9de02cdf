// The file commands on their Ctrl-K keys, in the whole program.
#include "files/file_commands.h"
#include "files_fixture.h"
#include "ui/messages.h"

namespace {

using FileKeys = LetterProgram;

TEST_F(FileKeys, ReadSaveOpenWriteAndQuit) {
  WriteHostFile(Host("letter.txt"), "Dear Ann,\r\n");
  WriteHostFile(Host("part.txt"), "the roses\r\nbloom");
  WriteHostFile(Host("other.txt"), "other\x1a");
  Pc->Start();
  Pc->Enter();  // the title box
  Pc->Settle();
  ASSERT_TRUE(Shows(5, "Dear Ann,"));

  CtrlK('r');  // read into the text after the cursor line
  EXPECT_TRUE(Shows(11, "Filename:"));
  Answer("part.txt");
  EXPECT_TRUE(Shows(6, "the roses"));
  EXPECT_TRUE(Shows(7, "bloom"));

  CtrlK('s');
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "Dear Ann,\r\nthe roses\r\nbloom\r\n");
  EXPECT_EQ(ReadHostFile(Host("letter.bak")), "Dear Ann,\r\n");

  Pc->Type("x");  // a change, then open another file
  Pc->Settle();
  CtrlK('q');
  EXPECT_TRUE(Shows(11, "Abandon changes (Y/N)? "));
  Pc->Type("y");
  Pc->Settle();
  EXPECT_TRUE(Shows(10, "Open File:"));
  Answer("other.txt");
  EXPECT_TRUE(Shows(5, "other"));
  EXPECT_TRUE(Shows(1, "File: other.txt"));

  CtrlK('w');  // no block marked
  EXPECT_EQ(Messages.LastMessage, kMsgNoBlock);
  Pc->Esc();
  Pc->Settle();

  CtrlK('d');  // save, then the next file
  EXPECT_EQ(ReadHostFile(Host("other.txt")), "other\x1a\x1a");
  EXPECT_TRUE(Shows(10, "Open File:"));
  Pc->Esc();
  Pc->Settle();
  EXPECT_TRUE(Shows(1, "File: <None>"));

  CtrlK('x');  // nothing changed: no question
  EXPECT_EQ(Pc->Finish(), 0);
}

}  // namespace
