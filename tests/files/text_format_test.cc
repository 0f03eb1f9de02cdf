// The text file format: bytes read into lines and lines written as bytes.
#include "files/text_file.h"
#include "files_fixture.h"
#include "keys/keyboard.h"
#include "ui/messages.h"

namespace {

// Two tables drive the text file format in both directions: a write case sets the text and
// compares the file's bytes, while a read case reads a host file into an empty text, compares the
// lines, then writes them back and compares again. The single tests after them cover what the
// tables leave out: the cursor, the window's name, over-long lines, partial ranges and failed
// calls. kEnd is defined first because both tables build their bytes from it as they are
// initialised, in order of definition.
const Bytes kEnd = "\x1a\x1a";

struct WriteCase {
  const char* Name;
  Text Lines;
  Bytes File;
};

// A line end stands only between two lines, so A and B give A, 0D 0A, B and then the two 1A. A
// wrapped line has 09 in place of 0D, but only when another line follows it.
const WriteCase kWriteCases[] = {
    {"one empty line is only the end marks", {{""}}, kEnd},
    {"no line end after the last line", {{"A"}, {"B"}}, "A\r\nB" + kEnd},
    {"a wrapped line ends in 09 0A", {{"A", true}, {"B"}}, "A\t\nB" + kEnd},
    {"the last line's soft break writes nothing", {{"A"}, {"B", true}}, "A\r\nB" + kEnd},
    {"trailing blanks dropped, leading kept, blank line empty",
     {{"A   "}, {"     "}, {"  B"}},
     "A\r\n\r\n  B" + kEnd},
    {"bytes as stored", {{std::string("\x80\xa1\xe0\xf1\x01", 5)}}, "\x80\xa1\xe0\xf1\x01" + kEnd},
};

class WriteFormat : public FilesTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteFormat, WritesTheBytes) {
  SetText(GetParam().Lines);
  ASSERT_TRUE(WriteLines(Dos("OUT.TXT"), FirstLine(), nullptr));
  EXPECT_EQ(ReadHostFile(Host("out.txt")), GetParam().File);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFormat, ::testing::ValuesIn(kWriteCases));

struct ReadCase {
  const char* Name;
  Bytes File;
  Text Lines;     // read into an empty text
  // Need not equal File: A, LF, B is written back as A, CR LF, B and the end marks.
  Bytes Written;  // the text written back
};

const ReadCase kReadCases[] = {
    {"CR LF lines and a last empty line", "A\r\nB\r\n" + kEnd, {{"A"}, {"B"}, {""}}, "A\r\nB\r\n" + kEnd},
    {"bare LF lines", "A\nB", {{"A"}, {"B"}}, "A\r\nB" + kEnd},
    {"CR alone is ignored", "A\rB\r" + kEnd, {{"AB"}}, "AB" + kEnd},
    {"soft break round trip", "A\t\nB" + kEnd, {{"A", true}, {"B"}}, "A\t\nB" + kEnd},
    {"a tab inside a line marks it", "x\ty\x1a", {{"xy", true}}, "xy" + kEnd},
    {"a tab inside a line with a next line", "x\ty\r\nz" + kEnd, {{"xy", true}, {"z"}}, "xy\t\nz" + kEnd},
    {"bytes after 1A are not read", "A\x1a" "B\r\nC\xff", {{"A"}}, "A" + kEnd},
    {"a file of only 1A reads as nothing", "\x1a", {{""}}, kEnd},
    {"an empty file reads as nothing", "", {{""}}, kEnd},
    {"NUL and control bytes are characters", Bytes("\0A\x01\x1b", 4), {{Bytes("\0A\x01\x1b", 4)}},
     Bytes("\0A\x01\x1b", 4) + kEnd},
    {"trailing blanks of a line are lost on writing", "A  \r\n  ", {{"A"}, {""}}, "A\r\n" + kEnd},
};

class ReadFormat : public FilesTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFormat, ReadsTheLinesAndWritesThemBack) {
  WriteHostFile(Host("in.txt"), GetParam().File);
  ReadTextFile(Dos("IN.TXT"));
  EXPECT_EQ(CurrentText(), GetParam().Lines);
  EXPECT_TRUE(TextChanged);
  EXPECT_EQ(Messages.LastMessage, 0);
  ASSERT_TRUE(WriteLines(Dos("OUT.TXT"), FirstLine(), nullptr));
  EXPECT_EQ(ReadHostFile(Host("out.txt")), GetParam().Written);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFormat, ::testing::ValuesIn(kReadCases));

TEST_F(FilesTest, EmptyFileIntoATextInsertsOneEmptyLine) {
  WriteHostFile(Host("empty.txt"), "");
  SetText({{"one"}, {"two"}});
  ReadTextFile(Dos("EMPTY.TXT"));
  // The new line goes in after the cursor's line, and the cursor stays on "one".
  EXPECT_EQ(CurrentText(), (Text{{"one"}, {""}, {"two"}}));
  EXPECT_EQ(CurrentWindow->CurLine, FirstLine());
}

// Reading at column ten keeps the cursor and indents the first line only.
TEST_F(FilesTest, ReadingAtColumnTenIndentsTheFirstLine) {
  WriteHostFile(Host("in.txt"), "x\r\ny");
  SetText({{"one"}, {"two"}});
  WindowRec* w = CurrentWindow;
  w->CursorCol = 10;
  LineRec* cursorLine = w->CurLine;
  ReadTextFile(Dos("IN.TXT"));
  EXPECT_EQ(CurrentText(), (Text{{"one"}, {"         x"}, {"y"}, {"two"}}));
  EXPECT_EQ(w->CurLine, cursorLine);
  EXPECT_EQ(w->CursorCol, 10);
  EXPECT_EQ(w->CursorRow, 1);
}

TEST_F(FilesTest, ReadingNamesOnlyAnUnnamedWindow) {
  WriteHostFile(Host("in.txt"), "x");
  CurrentWindow->FileName = "NONAME";
  ReadTextFile(Dos("IN.TXT"));
  EXPECT_EQ(CurrentWindow->FileName, Dos("IN.TXT"));
  // The first read replaced NONAME; the second finds another name in place and must leave it.
  CurrentWindow->FileName = "C:\\OTHER.TXT";
  ReadTextFile(Dos("IN.TXT"));
  EXPECT_EQ(CurrentWindow->FileName, "C:\\OTHER.TXT");
}

class LineLimit : public FilesTest, public ::testing::WithParamInterface<int32_t> {};

// A longer line (made elsewhere) is too long, at its line number, not a lack of memory.
TEST_P(LineLimit, StopsTheReading) {
  int32_t length = GetParam();
  bool stops = length > kMaxReadLine;
  // A byte that is no UTF-8 keeps the file in the own form, told at once: no look through the
  // whole file reads the keyboard before the reading.
  WriteHostFile(Host("long.txt"), "first\xff\r\n" + std::string(length, 'w') + "\r\nnext");
  if (stops) Pc->Esc();  // for the message
  ReadTextFile(Dos("LONG.TXT"));
  Text text = CurrentText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back().Chars.size(), stops ? size_t(kMaxReadLine) : size_t(4));
  EXPECT_EQ(text.size(), stops ? 2u : 3u);
  EXPECT_EQ(Messages.LastMessage, stops ? kMsgLineTooLongToRead : 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LineLimit, ::testing::Values(kMaxReadLine, kMaxReadLine + 1, 100000));

TEST_F(FilesTest, WritingStopsAtTheLastLineOrRunsToTheEnd) {
  SetText({{"1"}, {"2"}, {"3"}, {"4"}});
  LineRec* second = FirstLine()->Next;
  LineRec* third = second->Next;
  ASSERT_TRUE(WriteLines(Dos("MID.TXT"), second, third));
  EXPECT_EQ(ReadHostFile(Host("mid.txt")), "2\r\n3" + kEnd);
  // last before first: the walk never meets it and writes through the end
  ASSERT_TRUE(WriteLines(Dos("REST.TXT"), third, second));
  EXPECT_EQ(ReadHostFile(Host("rest.txt")), "3\r\n4" + kEnd);
}

TEST_F(FilesTest, NothingToWrite) {
  EXPECT_FALSE(WriteLines("", FirstLine(), nullptr));
  EXPECT_EQ(Messages.LastMessage, 0);
  Pc->Esc();
  EXPECT_FALSE(WriteLines(Dos("X.TXT"), nullptr, nullptr));
  EXPECT_EQ(Messages.LastMessage, kMsgNoBlock);
  EXPECT_TRUE(DirNames().empty());
}

// Reading a missing file shows its code and still counts as a change.
TEST_F(FilesTest, ReadingAMissingFileShowsItsCode) {
  Pc->Esc();
  ReadTextFile(Dos("NONE.TXT"));
  EXPECT_EQ(Messages.LastMessage, kMsgFileNotFound);
  EXPECT_TRUE(TextChanged);
  EXPECT_EQ(CurrentText(), (Text{{""}}));
}

}  // namespace
