// The whole program at the line limit: a full line that no key makes longer, so its file reads
// back whole; reading a file into the text whole or not at all; a longer line named by its
// number.
#include "files/file_commands.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "ui/messages.h"

namespace {

const std::string kFull(kMaxReadLine, 'f');

class Limits : public LetterProgram {
 protected:
  void StartWith(const Bytes& letter) {
    WriteHostFile(Host("letter.txt"), letter);
    Pc->Start();
    Pc->Enter();  // the title box
    Pc->Settle();
  }
};

TEST_F(Limits, KeysIntoAFullLineAreRefusedAndItsFileReadsBackWhole) {
  const Bytes letter = kFull + "\r\nnext\r\n";
  StartWith(letter);
  for (const char* keys : {"x", "\t", "\x10" "b"}) {  // a character, Tab, ^P B at column 1
    SCOPED_TRACE(keys);
    Pc->Type(keys);
    Pc->Settle();
    EXPECT_EQ(Messages.LastMessage, kMsgNoMemory);
    Pc->Esc();
    Pc->Settle();
  }
  CtrlK('s');
  EXPECT_EQ(Pc->Finish(), kStillRunning);
  EXPECT_EQ(CurrentText(), (Text{{kFull}, {"next"}}));
  // the line the reader takes, as it was
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), letter);
}

struct ReadCase {
  const char* Name;
  Bytes File;
  int BadLine;  // the line of the file named by the message
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

class ReadTooLong : public Limits, public ::testing::WithParamInterface<ReadCase> {};

// ^K R at column 30,001 of a line: a file whose lines cannot all be placed inserts nothing.
TEST_P(ReadTooLong, InsertsNothingAndNamesTheLine) {
  const ReadCase& c = GetParam();
  const std::string first(30000, 'a');
  StartWith(first + "\r\nlast");
  WriteHostFile(Host("part.txt"), c.File);
  Pc->Ctrl('Q');
  Pc->Type("d");  // the end of the line
  CtrlK('r');
  Answer("part.txt");
  EXPECT_EQ(Messages.LastMessage, kMsgLineTooLongToRead);
  EXPECT_TRUE(Shows(1, " Line too long to read, line " + std::to_string(c.BadLine) + " - Press ESC"));
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), kStillRunning);
  Text text = CurrentText();
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0].Chars.size(), first.size());
  EXPECT_EQ(text[1], (TextLine{"last"}));
  EXPECT_EQ(CurrentWindow->CursorCol, 30001);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadTooLong,
    ::testing::Values(ReadCase{"its first line too long at the cursor", std::string(2751, 'p') + "\r\nq", 1},
                      ReadCase{"a later line too long anywhere", "p\r\nq\r\n" + kFull + "r", 3}));

// Into an empty text too: the file's first lines do not stay behind.
TEST_F(Limits, ReadOfALineTooLongInsertsNothing) {
  StartWith("");
  WriteHostFile(Host("part.txt"), "p\r\nq\r\n" + kFull + "r");
  CtrlK('r');
  Answer("part.txt");
  EXPECT_EQ(Messages.LastMessage, kMsgLineTooLongToRead);
  EXPECT_TRUE(Shows(1, " Line too long to read, line 3 - Press ESC"));
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), kStillRunning);
  EXPECT_EQ(CurrentText(), (Text{{""}}));
}

TEST_F(Limits, ReadIntoTheTextAtAColumnWhereItFitsInsertsAll) {
  StartWith(std::string(30000, 'a'));
  WriteHostFile(Host("part.txt"), std::string(2750, 'p') + "\r\nq");
  Pc->Ctrl('Q');
  Pc->Type("d");
  CtrlK('r');
  Answer("part.txt");
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_EQ(Pc->Finish(), kStillRunning);
  EXPECT_EQ(CurrentText(), (Text{{std::string(30000, 'a')}, {std::string(30000, ' ') + std::string(2750, 'p')}, {"q"}}));
}

TEST_F(Limits, ALongerLineOpenedIsNamedByItsNumber) {
  StartWith("one\r\ntwo\r\n" + std::string(kMaxReadLine + 1, 'w') + "\r\nfour");
  // the open at start stopped on line 3: the message is up
  EXPECT_TRUE(Shows(1, " Line too long to read, line 3 - Press ESC"));
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), kStillRunning);
  EXPECT_TRUE(NoFile);
}

}  // namespace
