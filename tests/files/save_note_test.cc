// What the screen says about saving, in the whole program: the header's changed mark while the
// text has unsaved changes, and after a save the note on row 1 until the next key.
#include "files_fixture.h"
#include "ui/dialogs.h"

namespace {

using SaveNote = LetterProgram;

// The header up to the name and the cell after it (the mark or a blank); the form the file is
// saved in follows.
std::string Header(Headless& pc, const std::string& name) {
  return pc.RowText(1).substr(0, 6 + name.size() + 1);
}

TEST_F(SaveNote, TheMarkComesWithAChangeAndGoesWithTheSave) {
  WriteHostFile(Host("letter.txt"), "Dear Ann,\r\nthe roses\r\n");
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  const std::string name = "letter.txt";  // the DOS path inside, the Linux name in the header
  EXPECT_EQ(Header(*Pc, name), "File: " + name + " ") << "opened unchanged";
  Pc->Type("x");
  Pc->Settle();
  EXPECT_EQ(Header(*Pc, name), "File: " + name + "*");
  EXPECT_EQ(Pc->Attr(1, 1), CellWriter.DialogAttr);

  const std::string beside = Pc->RowText(1).substr(49);
  CtrlK('s');
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "xDear Ann,\r\nthe roses\r\n");
  EXPECT_EQ(Pc->RowText(1).substr(0, 49), " Saved: 2 lines" + std::string(34, ' '));
  EXPECT_EQ(Pc->Attr(1, 1), CellWriter.HighlightAttr);
  EXPECT_EQ(Pc->Attr(49, 1), CellWriter.HighlightAttr);
  EXPECT_EQ(Pc->RowText(1).substr(49), beside);
  Pc->Extended(0x4D);  // Right: any key puts the header back, now without the mark
  Pc->Settle();
  EXPECT_EQ(Header(*Pc, name), "File: " + name + " ");
  EXPECT_EQ(Pc->Attr(1, 1), CellWriter.DialogAttr);

  Pc->Type("y");  // changed again, then taken back to the saved text: no mark
  Pc->Settle();
  EXPECT_EQ(Header(*Pc, name), "File: " + name + "*");
  Pc->Ctrl('_');
  Pc->Settle();
  EXPECT_EQ(Header(*Pc, name), "File: " + name + " ");
  EXPECT_EQ(Pc->Finish(), kStillRunning);
}

// A key typed while the note stands is not lost: it does its work and the note goes.
TEST_F(SaveNote, TheKeyAfterTheNoteDoesItsWork) {
  WriteHostFile(Host("letter.txt"), "one\r\n");
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Pc->Type("a");
  Pc->Settle();
  CtrlK('s');
  ASSERT_EQ(Pc->RowText(1).substr(0, 14), " Saved: 1 line");
  Pc->Type("b");
  Pc->Settle();
  EXPECT_TRUE(Shows(5, "abone"));
  const std::string name = "letter.txt";  // the DOS path inside, the Linux name in the header
  EXPECT_EQ(Header(*Pc, name), "File: " + name + "*");
  EXPECT_EQ(Pc->Finish(), kStillRunning);
}

// Save as through the menu says the same, and the header names the new file.
TEST_F(SaveNote, SaveAsSaysItToo) {
  WriteHostFile(Host("letter.txt"), "one\r\n");
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Pc->Type("z");
  Pc->Settle();
  Pc->Esc();  // File, save As
  Pc->Type("fa");
  Pc->Settle();
  ASSERT_TRUE(Shows(11, "Filename:")) << Pc->RowText(11);
  Answer("copy.txt");
  EXPECT_EQ(ReadHostFile(Host("copy.txt")), "zone\r\n");
  EXPECT_EQ(Pc->RowText(1).substr(0, 15), " Saved: 1 line ");
  Pc->Extended(0x4D);
  Pc->Settle();
  const std::string copy = "copy.txt";
  EXPECT_EQ(Header(*Pc, copy), "File: " + copy + " ");

  EXPECT_EQ(Pc->Finish(), kStillRunning);
}

}  // namespace
