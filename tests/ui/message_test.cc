// Messages on row 1: the text from the message file, the beep, the wait for ESC, row 1 put back;
// error reports and the key queue.
#include <gtest/gtest.h>

#include <random>

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/scan_codes.h"
#include "support/temp_dir.h"
#include "ui/messages.h"
#include "ui_fixture.h"

namespace {

constexpr uint8_t kHighlight = 0x34;

// Row 1 as it stands before the message: 80 'r' in attribute 07h.
void FillRow1() {
  SetWritePos(1, 1);
  CellWriter.WriteAttr = 0x07;
  PutString(std::string(80, 'r'));
}

std::string Padded(const std::string& s, size_t n) {
  std::string r = s;
  r.resize(n, ' ');
  return r;
}

class ShowMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("Yorla.msg",
               "037 Interrupted by Ctrl-U\r\n"
               "040 " + std::string(39, 'f') + "\r\n"  // text of 40 characters
               "041" + std::string(60, 'L') + "\r\n");
  }
  // Runs ShowMessage(n) as the program, row 1 filled first.
  void StartShowing(int n) {
    pc_.Start([this, n] {
      PrepareUi();
      FillRow1();
      shown_ = ShowMessage(n);
    });
  }
  TempDir dir_;
  Headless pc_{{.StartDir = dir_.Path(), .ProgramDir = dir_.Path()}};
  bool shown_ = false;
};

// Stands on row 1 with beep until Esc alone then row 1 comes back.
TEST_F(ShowMessageTest, StandsOnRow1UntilEsc) {
  StartShowing(37);
  ASSERT_FALSE(pc_.Ended());
  EXPECT_EQ(pc_.RowText(1), Padded(" Interrupted by Ctrl-U - Press ESC ", 49) + std::string(31, 'r'));
  for (int col = 1; col <= 49; ++col) EXPECT_EQ(pc_.Attr(col, 1), kHighlight) << col;
  EXPECT_EQ(pc_.Attr(50, 1), 0x07);
  EXPECT_EQ(pc_.Beeps(), 1);
  EXPECT_GE(pc_.Clock(), 125);
  EXPECT_EQ(Messages.LastMessage, kMsgInterrupted);

  // Other keys, extended keys, and an ESC with a key behind it are read and dropped.
  pc_.Type("x");
  pc_.Enter();
  pc_.Extended(kScanF1);
  pc_.Settle();
  EXPECT_FALSE(pc_.Ended());
  pc_.Esc();
  pc_.Type("y");
  pc_.Settle();
  EXPECT_FALSE(pc_.Ended());
  EXPECT_EQ(pc_.RowText(1).substr(0, 22), " Interrupted by Ctrl-U");

  pc_.Esc();
  EXPECT_EQ(pc_.Finish(), 0);
  EXPECT_TRUE(shown_);
  EXPECT_EQ(pc_.RowText(1), std::string(80, 'r'));
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(pc_.Attr(col, 1), 0x07) << col;
  EXPECT_EQ(pc_.Beeps(), 1);
}

TEST_F(ShowMessageTest, LineIsCutTo49Characters) {
  StartShowing(40);  // 40 characters: the tail of " - Press ESC " is lost
  std::string expected(1, ' ');
  expected += std::string(39, 'f') + " - Press r";
  EXPECT_EQ(pc_.RowText(1).substr(0, 50), expected);
  pc_.Esc();
  EXPECT_EQ(pc_.Finish(), 0);
}

TEST_F(ShowMessageTest, TextOf49OrMoreShowsWithoutPressEsc) {
  StartShowing(41);
  EXPECT_EQ(pc_.RowText(1).substr(0, 50), std::string(49, 'L') + "r");
  pc_.Esc();
  EXPECT_EQ(pc_.Finish(), 0);
}

TEST_F(ShowMessageTest, NumberWithoutLineShowsTheFallback) {
  StartShowing(45);
  EXPECT_EQ(pc_.RowText(1).substr(0, 49),
            Padded(" Error Message (45)  - not found - Press ESC ", 49));
  pc_.Esc();
  EXPECT_EQ(pc_.Finish(), 0);
}

class MessageDirectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("Yorla.msg", "002 File not found\r\n");
    pc_.Install();
    PrepareUi();
  }
  TempDir dir_;
  Headless pc_{{.StartDir = dir_.Path(), .ProgramDir = dir_.Path()}};
};

TEST_F(MessageDirectTest, ZeroShowsNothing) {
  FillRow1();
  std::string before = ScreenBytes();
  Messages.LastMessage = kMsgFileNotFound;
  EXPECT_FALSE(ShowMessage(0));  // with no key queued, any wait would fail the test
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_EQ(ScreenBytes(), before);
  EXPECT_EQ(pc_.Beeps(), 0);
}

// ReportError drops codes typed ahead; ShowMessage keeps them.
TEST_F(MessageDirectTest, ReportErrorDropsTypeAhead) {
  QueueCode('a');
  QueueCode('b');
  pc_.Esc();
  EXPECT_TRUE(ShowMessage(kMsgFileNotFound));
  EXPECT_FALSE(KeyQueueEmpty());
  EXPECT_EQ(TakeCode(), 'a');

  pc_.Esc();
  ReportError(kMsgFileNotFound);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(Messages.LastMessage, kMsgFileNotFound);
  EXPECT_EQ(pc_.Beeps(), 2);
}

// The message file is read anew for every lookup; each case writes it and looks one number up.
struct TextCase {
  const char* Name;
  std::string File;
  int Number;
  std::string Text;
};

const std::string kFallback7 = " Error Message (7)  - not found";

TEST_F(MessageDirectTest, TextFromTheFile) {
  const std::string longTail(100, 'x');
  const TextCase cases[] = {
      {"leading zeros", "007Seven\r\n", 7, "Seven"},
      {"leading blanks", "  7 Seven\r\n", 7, " Seven"},
      {"blanks after the digits", "7   Seven\r\n", 7, kFallback7},
      {"blank inside the field", " 0 7 x\r\n", 7, kFallback7},
      {"sign", "+07 x\r\n", 7, kFallback7},
      {"number field only", "  7", 7, ""},
      {"short line", "7\r\n", 7, kFallback7},
      {"last line without line end", "001 One\r\n007 Seven", 7, " Seven"},
      {"first match wins", "007 first\r\n  7 second\r\n", 7, " first"},
      {"out of order", "009 nine\r\n007 seven\r\n003 three\r\n", 7, " seven"},
      {"number above 255", "263 big\r\n007 small\r\n", 7, " small"},
      {"blank lines and comments", "\r\n\r\n; comment\r\n# 7 no\r\n   \r\n007 yes\r\n", 7, " yes"},
      {"line cut to 80", "007" + std::string(77, 'a') + longTail + "\r\n", 7, std::string(77, 'a')},
      {"rest of a long line is no line",
       "001" + std::string(77, 'a') + "007 wrong\r\n007 right\r\n", 7, " right"},
      {"NUL bytes", std::string("0\0" "7 no\r\n007 a\0b\r\n", 17), 7, std::string(" a\0b", 4)},
      {"CR line ends", "001 one\r007 seven\r", 7, " seven"},
      {"LF line ends", "001 one\n007 seven\n", 7, " seven"},
      {"empty file", "", 7, kFallback7},
      {"fallback", "006 six\r\n", 45, " Error Message (45)  - not found"},
      {"byte number", "255 last\r\n", 255, " last"},
  };
  for (const TextCase& c : cases) {
    dir_.Write("Yorla.msg", c.File);
    EXPECT_EQ(MessageText(c.Number), c.Text) << c.Name;
  }
  EXPECT_EQ(Messages.MessageFilePath, "C:\\YORLA\\Yorla.msg");
}

TEST_F(MessageDirectTest, HugeFilesAreReadWithoutHarm) {
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "300 not a byte and not this message\r\n";
  // The numbers of the planted lines, and of none: no message of the program has them.
  constexpr int kPlanted = 99, kNotPlanted = 98;
  dir_.Write("Yorla.msg", lines + "099 at the very end");
  EXPECT_EQ(MessageText(kPlanted), " at the very end");

  dir_.Write("Yorla.msg", "099" + std::string(4 << 20, 'z'));  // one line of 4 MB, no line end
  EXPECT_EQ(MessageText(kPlanted), std::string(77, 'z'));
  EXPECT_EQ(MessageText(kNotPlanted), " Error Message (98)  - not found");
}

TEST_F(MessageDirectTest, AnyContentIsReadWithoutHarm) {
  // Random files made of the bytes that matter to the reader: digits, blanks, line ends, NUL.
  std::mt19937 random(7);
  const std::string alphabet = std::string("0123456789  \r\n\r\n\x1a\xff", 18) + std::string(1, '\0');
  for (int round = 0; round < 300; ++round) {
    std::string file(random() % 2000, ' ');
    for (char& c : file) c = alphabet[random() % alphabet.size()];
    dir_.Write("Yorla.msg", file);
    const int n = static_cast<int>(random() % 256);
    const std::string text = MessageText(n);
    const bool fallback = text == " Error Message (" + std::to_string(n) + ")  - not found";
    EXPECT_TRUE(fallback || text.size() <= 77) << round;
  }
}

}  // namespace

namespace {

// The message file built beside the program: a line for every number the program shows, DOS
// line ends, and texts short enough that " - Press ESC " still fits behind them.
TEST(MessageFileTest, ShippedFileCoversEveryNumber) {
  TempDir dir;
  Headless pc({.StartDir = dir.Path()});
  pc.Install();
  PrepareUi();
  const int numbers[] = {
      // the program's own messages
      kMsgWriteFailed, kMsgTypeAheadFull, kMsgNoRoomOnScreen, kMsgWordTooLong, kMsgNoBlock,
      kMsgBlockNotInText, kMsgBadMarkerNumber, kMsgMarkerNotSet, kMsgMarkerNotInText,
      kMsgMarginOutOfRange, kMsgNoMemory, kMsgInterrupted, kMsgSearchNotFound, kMsgDiskFull,
      kMsgNoMemoryToRead, kMsgJoinTooLong, kMsgTargetNotMade, kMsgTargetNotClosed,
      kMsgSourceNotClosed, kMsgNoBackup, kMsgProgramFileNotOpened, kMsgSettingsNotFound,
      kMsgPrinterNotReady, kMsgPrintReadFailed, kMsgPrintCloseFailed, kMsgPrintOpenFailed,
      kMsgCannotChangeDirectory, kMsgNameTooLong, kMsgSaveSettings, kMsgNoBackupSaveAnyway,
      kMsgSameFile, kMsgExtraNames, kMsgWordListNotPlain, kMsgWordListTooLong,
      // DOS errors and file-service codes the platform reports
      kMsgInvalidFunction, kMsgFileNotFound, kMsgPathNotFound, kMsgTooManyFiles, kMsgAccessDenied,
      kMsgNotEnoughMemory, kMsgInvalidAccessCode, kMsgInvalidDrive, kMsgCannotRemoveCurrentDir,
      kMsgNotSameDrive, kMsgNoMoreFiles, kMsgDiskReadError, kMsgDiskWriteError,
      kMsgFileNotAssigned, kMsgFileNotOpen, kMsgNotOpenForInput, kMsgNotOpenForOutput,
      kMsgInvalidNumberFormat, kMsgWriteProtected, kMsgUnknownUnit, kMsgDriveNotReady,
      kMsgUnknownCommand, kMsgCrcError, kMsgBadDriveRequest, kMsgSeekError, kMsgUnknownMedia,
      kMsgSectorNotFound, kMsgOutOfPaper, kMsgWriteFault, kMsgReadFault, kMsgHardwareFailure};
  for (int n : numbers) {
    const std::string text = MessageText(n);
    EXPECT_NE(text.rfind(" Error Message (", 0), 0u) << n;
    EXPECT_LE(text.size(), 36u) << n << text;
    EXPECT_EQ(text[0], ' ') << n;
  }
  EXPECT_EQ(Messages.MessageFilePath, "C:\\YORLA\\Yorla.msg");
  const std::string bytes = ReadHostFile(YORLA_BUILD_DIR "/Yorla.msg");
  ASSERT_FALSE(bytes.empty());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
    }
  }
}

// A DOS service's result is shown as the message of its number: each result names the message
// that says it.
TEST(MessageFileTest, DosResultsAreTheirMessages) {
  const struct {
    int Result;
    int Message;
  } cases[] = {
      {kDosInvalidFunction, kMsgInvalidFunction},
      {kDosFileNotFound, kMsgFileNotFound},
      {kDosPathNotFound, kMsgPathNotFound},
      {kDosTooManyFiles, kMsgTooManyFiles},
      {kDosAccessDenied, kMsgAccessDenied},
      {kDosInvalidHandle, kMsgWriteFailed},  // a handle no longer open: the write did not happen
      {kDosNoMemory, kMsgNotEnoughMemory},
      {kDosInvalidAccessCode, kMsgInvalidAccessCode},
      {kDosInvalidDrive, kMsgInvalidDrive},
      {kDosNotSameDevice, kMsgNotSameDrive},
      {kDosNoMoreFiles, kMsgNoMoreFiles},
      {kDosDiskFull, kMsgDiskFull},
      {kDosFileExists, kMsgFileExists},
      {kDiskReadError, kMsgDiskReadError},
      {kDiskWriteError, kMsgDiskWriteError},
      {kWriteProtected, kMsgWriteProtected},
      {kDriveNotReady, kMsgDriveNotReady},
      {kHardwareFailure, kMsgHardwareFailure},
      {kDosNameTooLong, kMsgNameTooLong},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Result, c.Message) << "DOS result " << c.Result;
}

}  // namespace
