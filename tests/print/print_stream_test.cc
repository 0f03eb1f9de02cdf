// What the printer receives for a printed file: lines sent whole with the LF at their head,
// markers translated, dot-command lines skipped, long lines cut, zero bytes kept, the end of a
// file with or without its end marks, and Russian runs as bit images.
#include <string>
#include <vector>

#include "print_fixture.h"

namespace {

using Bursts = std::vector<std::string>;
using namespace std::string_literals;

struct StreamCase {
  const char* What;
  std::string File;
  Bursts Expected;  // the bytes of each step that sent any
};

const std::string kLong(300, 'x');

const StreamCase kStreamCases[] = {
    {"a file as the editor writes it: the CR is never sent, each LF heads the next line",
     "ABC\r\nDEF\x1a\x1a", {"ABC", "\nDEF", "\n\f"}},
    {"without the end marks the last line is printed and the page ejected all the same",
     "ABC\r\nDEF", {"ABC", "\nDEF", "\n\f"}},
    {"a last line ended by CR LF and no marks", "ABC\r\n", {"ABC", "\n", "\n\f"}},
    {"one end mark only", "ABC\r\nDEF\x1a", {"ABC", "\nDEF", "\n\f"}},
    {"marks beyond two add nothing", "ABC\x1a\x1a\x1a", {"ABC", "\n\f", "\n\f"}},
    {"an empty file sends nothing", "", {}},
    {"dot-command lines at the first and fifth line are not printed, nor their line ends",
     ".PA\r\nL2\r\nL3\r\nL4\r\n.XX 5\r\nL6\x1a\x1a", {"L2", "\nL3", "\nL4", "\nL6", "\n\f"}},
    {"a dot further in a line is text", "A.B\r\n..\r\nC\x1a\x1a", {"A.B", "\nC", "\n\f"}},
    {"two bold markers around a word; an odd one leaves bold on",
     "\x02" "bold\x02 x \x02" "on\x1a\x1a", {"\x1b" "Ebold\x1b" "F x \x1b" "Eon", "\n\f"}},
    {"underline and enlarged switch the same way",
     "\x13u\x13\x03" "e\x03\x1a\x1a", {"\x1b-\x01u\x1b-\x00"s "\x1bW\x01" "e\x1bW\x00"s, "\n\f"}},
    {"a new page marker ends the line and ejects the page", "P1\x17P2\x1a\x1a",
     {"P1", "\n\fP2", "\n\f"}},
    {"a word-wrapped line ends in TAB LF", "one\t\ntwo\x1a\x1a", {"one", "\ntwo", "\n\f"}},
    {"a line longer than 255 characters is cut after its 255th", kLong + "\r\nend\x1a\x1a",
     {std::string(255, 'x'), "\nend", "\n\f"}},
    {"a zero byte is printed as it is and the block goes on after it",
     "AB\0CD\r\n"s + std::string(130, 'y') + "\x1a\x1a",
     {"AB\0CD"s, "\n" + std::string(130, 'y'), "\n\f"}},
};

TEST_F(PrintTest, StreamsOfFiles) {
  for (const StreamCase& c : kStreamCases) {
    SCOPED_TRACE(c.What);
    InitPrinting();
    Printer.DownloadFonts = true;
    EXPECT_EQ(PrintBursts(c.File), c.Expected);
  }
}

TEST_F(PrintTest, MarkerStatesStartOffAtEachJobAndStayAfterIt) {
  PrintBursts("\x02\x13\x1a\x1a");
  EXPECT_TRUE(PrintJob.BoldOn);
  EXPECT_TRUE(PrintJob.UnderlineOn);
  EXPECT_FALSE(PrintJob.EnlargedOn);
  EXPECT_EQ(PrintBursts("\x02x\x1a\x1a"), (Bursts{"\x1b" "Ex", "\n\f"}));
}

// A zero byte at the end of one 128-byte block and one at the start of the next.
TEST_F(PrintTest, ZeroBytesAtTheBlockEdgesLoseNothing) {
  std::string file = std::string(127, 'a') + '\0' + '\0' + std::string(10, 'b') + "\x1a\x1a";
  EXPECT_EQ(PrintBursts(file), (Bursts{std::string(127, 'a') + "\0\0"s + std::string(10, 'b'),
                                      "\n\f"}));
}

// A UTF-8 file's characters cut by the 128-byte blocks come out whole.
TEST_F(PrintTest, Utf8CharactersAcrossBlockEdges) {
  std::string file;
  for (int i = 0; i < 201; ++i) file += "я";  // 402 bytes: the blocks cut three of them
  dir_.Write("job.txt", file + "\n");
  DosHandle h = kNoHandle;
  ASSERT_EQ(DosOpen("JOB.TXT", kOpenRead, h), 0);
  StartPrintJob(h, static_cast<int64_t>(file.size()) + 1, true);
  EXPECT_EQ(RunJob(), (Bursts{std::string(201, '\xf1'), "\n", "\n\f"}));
}

// Download printer off, 9 pins: Russian runs go as 8-dot bit images of 11 columns a
// character, with blanks inside a run as empty columns.
TEST_F(PrintTest, NinePinBitImageRunOfFiveCharacters) {
  std::string font;
  for (uint8_t code : {128, 129, 130, 131}) {
    std::vector<uint8_t> columns;
    for (int i = 0; i < kGlyphBytes9; ++i) columns.push_back(static_cast<uint8_t>(code + i));
    font += Record9(code, columns);
  }
  prog_.Write("Yorla.p9", font);
  Printer.DownloadFonts = false;
  LoadPrinterFont();
  auto glyph = [](uint8_t code) {
    std::string g;
    for (int i = 0; i < kGlyphBytes9; ++i) g += static_cast<char>(code + i);
    return g;
  };
  std::string image = "\x1bL\x37\x00"s + glyph(128) + glyph(129) + std::string(11, '\0') +
                      glyph(130) + glyph(131);
  ASSERT_EQ(image.size(), 4u + 55u);
  EXPECT_EQ(PrintBursts("\x80\x81 \x82\x83\x1a\x1a"), (Bursts{image, "\n\f"}));

  // Text runs and picture runs alternate; a code without a glyph prints as blank columns, and
  // blanks before a Russian word stay text.
  std::string mixed = "ab \x80 \x9f" "c\x1a\x1a";
  std::string picture = "\x1bL\x21\x00"s + glyph(128) + std::string(22, '\0');
  EXPECT_EQ(PrintBursts(mixed), (Bursts{"ab " + picture + "c", "\n\f"}));
}

// Download printer off, 24 pins: runs of GlyphColumns24 columns of 3 bytes a character.
TEST_F(PrintTest, TwentyFourPinBitImageRun) {
  prog_.Write("Yorla.p24", Record24(0xE0, {{1, 0x11}, {6, 0x66}}) + Record24(0xE1, {{4, 0x44}}));
  Printer.DownloadFonts = false;
  Printer.Pins24 = true;
  LoadPrinterFont();
  ASSERT_EQ(Printer.GlyphColumns24, 2);
  std::string image = "\x1b*\x28\x06\x00"s + "\x11\0\0\0\0\x66"s + "\0\0\0\x44\0\0"s +
                      std::string(6, '\0');
  EXPECT_EQ(PrintBursts("\xe0\xe1 \x1a\x1a"), (Bursts{image, "\n\f"}));
}

// Reading the memory of a process at its start fails (the page is not mapped): a read error.
TEST_F(PrintTest, ReadErrorShowsMessage211AndStopsTheJob) {
  DosHandle h = kNoHandle;
  ASSERT_EQ(DosOpen("C:\\PROC\\SELF\\MEM", kOpenRead, h), 0);
  StartPrintJob(h, 300);
  pc_.Esc();
  RunJob();
  EXPECT_EQ(Messages.LastMessage, kMsgPrintReadFailed);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
