// Ctrl-U on the whole program: what it can stop it stops and says so; work that it cannot stop
// (a save) or that had reached its end says nothing of it, and says what it found.
#include <chrono>
#include <thread>

#include "files_fixture.h"
#include "ui/messages.h"

namespace {

constexpr const char* kInterrupted = " Interrupted by Ctrl-U - Press ESC";

// A file of `lines` lines "ln", each ended by `end` (CR LF: the editor's own form; LF: UTF-8),
// without an end mark.
Bytes LinesFile(int lines, const std::string& end = "\r\n") {
  Bytes bytes;
  bytes.reserve(static_cast<size_t>(lines) * 4);
  for (int i = 0; i < lines; ++i) bytes += "ln" + end;
  if (end == "\r\n") bytes += "\x1a\x1a";  // the own form, with its end marks
  return bytes;
}

// Files of many lines are compared with ==: a failing EXPECT_EQ would print a line diff of them.
class CtrlU : public LetterProgram {
 protected:
  // After an open that Ctrl-U may have met: the message shows exactly when the reading was
  // stopped, and then (only then) the text holds part of the file and has no file, so a save
  // asks for a name and the file stays as it was. True when it was stopped.
  bool ExpectHonestOpen(const Bytes& file, size_t fileLines) {
    const bool said = Shows(1, kInterrupted);
    if (said) Pc->Esc();
    Pc->Settle();
    EXPECT_EQ(NoFile, said);
    EXPECT_EQ(Shows(1, "<None>"), said) << Pc->RowText(1);
    CtrlK('s');
    EXPECT_EQ(Shows(11, "Filename:"), said);  // a save as for the part, a save for the whole
    if (said) Pc->Esc();
    EXPECT_EQ(Pc->Finish(), kStillRunning);
    const size_t lines = CurrentText().size();
    if (said) {
      EXPECT_LT(lines, fileLines);
      EXPECT_TRUE(ReadHostFile(Host("letter.txt")) == file) << "the file changed";
    } else {
      EXPECT_EQ(lines, fileLines);
      EXPECT_TRUE(ReadHostFile(Host("letter.txt")) == file) << "not saved whole";
    }
    return said;
  }
};

struct OpenCase {
  const char* Name;
  int Lines;
  const char* End;  // of each line
  bool Stops;
  int KeptLines;  // when it stops: the text's lines (0: any number below the file's)
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.Name; }

class CtrlUInTheBurst : public CtrlU, public ::testing::WithParamInterface<OpenCase> {};

// Ctrl-U typed with the key that starts the open. The reading looks at the keyboard every
// 32 KB: a file of exactly 32 KB has been read whole by its first look, and a UTF-8 file (read
// without a look through it first) keeps its first 32 KB.
TEST_P(CtrlUInTheBurst, StopsAnOpenOnlyWhenThereIsMoreToRead) {
  const OpenCase& c = GetParam();
  const Bytes file = LinesFile(c.Lines, c.End);
  WriteHostFile(Host("letter.txt"), file);
  Pc->Start();
  Pc->Enter();  // the title box: the file is read
  Pc->Ctrl('U');
  Pc->Settle();
  EXPECT_EQ(ExpectHonestOpen(file, static_cast<size_t>(c.Lines) + 1), c.Stops);
  if (c.Stops && c.KeptLines > 0) { EXPECT_EQ(CurrentText().size(), static_cast<size_t>(c.KeptLines)); }
}

INSTANTIATE_TEST_SUITE_P(
    Opens, CtrlUInTheBurst,
    ::testing::Values(OpenCase{"two million lines", 2000000, "\r\n", true, 0},
                      OpenCase{"32 KB, read whole at the first look", (32768 - 2) / 4, "\r\n", false, 0},
                      OpenCase{"two million UTF-8 lines, stopped after the first 32 KB", 2000000,
                               "\n", true, 32768 / 3 + 1}));

// Ctrl-U typed at some moment of the open of millions of lines: whichever way it falls, the
// message and the text say the same.
TEST_F(CtrlU, AtAnyMomentOfALongOpenTheMessageAndTheTextAgree) {
  constexpr int kLines = 3000000;
  const Bytes file = LinesFile(kLines);
  int stopped = 0;
  for (int ms : {0, 10, 40, 160, 640}) {
    SCOPED_TRACE(ms);
    TearDown();
    SetUp();
    WriteHostFile(Host("letter.txt"), file);
    Pc->Start();
    Pc->Enter();
    Pc->Release();  // the reading starts
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    Pc->Ctrl('U');
    Pc->Settle();
    stopped += ExpectHonestOpen(file, kLines + 1) ? 1 : 0;
  }
  EXPECT_GE(stopped, 1);  // at 0 ms there is always more to read
}

// A save is all or nothing: Ctrl-U typed during one is ignored, says nothing (the backup it
// makes first is no copy that Ctrl-U stops), and is not left for the question that follows.
struct GoOnCase {
  const char* Name;
  std::function<void(Headless&)> Keys;  // the command, up to its last key
  int Row;
  const char* Question;  // on that row once the command has run
};

void PrintTo(const GoOnCase& c, std::ostream* os) { *os << c.Name; }

class CtrlUDuringWork : public CtrlU, public ::testing::WithParamInterface<GoOnCase> {};

// Is ignored and answers no question after.
TEST_P(CtrlUDuringWork, IsIgnored) {
  const GoOnCase& c = GetParam();
  const Bytes file = LinesFile(200000);
  WriteHostFile(Host("letter.txt"), file);
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Pc->Type("x");
  Pc->Settle();
  c.Keys(*Pc);
  Pc->Ctrl('U');  // typed while the command runs
  Pc->Settle();
  EXPECT_FALSE(Shows(1, "Interrupted")) << Pc->RowText(1);
  EXPECT_NE(Messages.LastMessage, kMsgInterrupted);
  EXPECT_TRUE(Shows(c.Row, c.Question)) << Pc->RowText(c.Row);
  EXPECT_EQ(Pc->Finish(), kStillRunning);
  EXPECT_TRUE(ReadHostFile(Host("letter.txt")) == "x" + file) << "not saved whole";
  EXPECT_TRUE(ReadHostFile(Host("letter.bak")) == file) << "no whole backup";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CtrlUDuringWork,
    ::testing::Values(
        GoOnCase{"a save, then the name of the next file",
                 [](Headless& pc) {
                   pc.Ctrl('K');
                   pc.Type("d");
                 },
                 10, "Open File:"},
        GoOnCase{"a save", [](Headless& pc) {
                   pc.Ctrl('K');
                   pc.Type("s");
                 },
                 1, "Saved: "}));  // the save's note: the save was made whole

// Work that had run to its end when Ctrl-U came says what it found, not that it was stopped.
struct EndedCase {
  const char* Name;
  Bytes File;
  std::function<void(Headless&)> Keys;  // the command, up to its last key
  uint8_t Message;                      // shown at its end (0: none)
};

void PrintTo(const EndedCase& c, std::ostream* os) { *os << c.Name; }

class CtrlUAfterTheEnd : public CtrlU, public ::testing::WithParamInterface<EndedCase> {};

TEST_P(CtrlUAfterTheEnd, SaysWhatTheWorkFound) {
  const EndedCase& c = GetParam();
  WriteHostFile(Host("letter.txt"), c.File);
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  c.Keys(*Pc);
  Pc->Ctrl('U');
  Pc->Settle();
  EXPECT_EQ(Messages.LastMessage, c.Message) << Pc->RowText(1);
  EXPECT_FALSE(Shows(1, "Interrupted")) << Pc->RowText(1);
  if (c.Message != 0) Pc->Esc();
  EXPECT_EQ(Pc->Finish(), kStillRunning);
}

void Find(Headless& pc, const std::string& options) {
  pc.Ctrl('Q');
  pc.Type("f");
  pc.Type("zzz");
  pc.Enter();
  pc.Type(options);
  pc.Enter();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CtrlUAfterTheEnd,
    ::testing::Values(
        EndedCase{"a find from the last line",
                  "one\r\ntwo\r\nthree",
                  [](Headless& pc) {
                    pc.Ctrl('Q');
                    pc.Type("c");
                    Find(pc, "");
                  },
                  kMsgSearchNotFound},
        EndedCase{"a find backward from the first line", "one\r\ntwo\r\nthree",
                  [](Headless& pc) { Find(pc, "b"); }, kMsgSearchNotFound},
        EndedCase{"a reformat of one line", "aaaa bbbb\r\n\r\nnext",
                  [](Headless& pc) { pc.Ctrl('B'); }, 0}));

}  // namespace
