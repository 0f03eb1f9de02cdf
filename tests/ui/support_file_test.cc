// The support-file search: C:\YORLA\ (the program's own directory) only; the fatal error
// screen when the file is not there.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless.h"
#include "support/temp_dir.h"
#include "ui/messages.h"
#include "ui_fixture.h"

namespace {

const std::vector<std::string> kFatalScreen = {
    std::string(79, ' '),
    " * Yorla *  ERROR " + std::string(62, ' '),
    " * Yorla *  ERROR " + std::string(62, ' '),
    " * Yorla *  ERROR " + std::string(62, ' '),
    " * Yorla *  ERROR " + std::string(62, ' '),
    " * Yorla *  ERROR " + std::string(62, ' '),
    std::string(79, ' '),
    " * Yorla * Could not find the file :Yorla.msg   " + std::string(32, ' '),
    std::string(79, ' '),
};

// A start directory with a subdirectory LOGGED, and a program directory of its own.
class SupportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(start_ / "LOGGED");
    pc_.Install();
    PrepareUi();
  }
  TempDir start_;
  TempDir program_;
  Headless pc_{{.StartDir = start_.Path(), .ProgramDir = program_.Path()}};
};

// A file of the same name in the start directory or the logged directory (someone else's,
// often: an unpacked archive, a shared project) is never taken for the program's own.
TEST_F(SupportFileTest, OnlyTheProgramDirectoryIsSearched) {
  start_.Write("Yorla.msg", "005 Planted in the start directory\r\n");
  start_.Write("LOGGED/Yorla.msg", "005 Planted in the logged directory\r\n");
  program_.Write("Yorla.msg", "005 Access denied\r\n");
  for (const std::string& logged : {LoggedDir, LoggedDir + "\\LOGGED"}) {
    LoggedDir = logged;
    EXPECT_EQ(FindSupportFile("Yorla.msg"), "C:\\YORLA\\Yorla.msg") << logged;
    EXPECT_EQ(MessageText(kMsgAccessDenied), " Access denied") << logged;
  }
  // The current directory moved into LOGGED as well.
  ASSERT_EQ(DosChDir(LoggedDir), 0);
  EXPECT_EQ(FindSupportFile("Yorla.msg"), "C:\\YORLA\\Yorla.msg");
}

TEST_F(SupportFileTest, AFileOnlyInTheStartDirectoryIsNotFound) {
  start_.Write("Yorla.msg", "005 Planted\r\n");
  start_.Write("Yorla.fnk", "planted");
  for (const char* name : {"Yorla.msg", "Yorla.fnk"}) {
    int code = pc_.CallDirect([name] { FindSupportFile(name); });
    EXPECT_EQ(code, 1) << name;
  }
}

TEST_F(SupportFileTest, NowhereEndsTheProgramWithTheFatalScreen) {
  int code = pc_.CallDirect([] { FindSupportFile("Yorla.msg"); });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(pc_.ConsoleLines(), kFatalScreen);
}

TEST_F(SupportFileTest, MessageFileMissingWhenAMessageIsShownIsFatal) {
  pc_.Esc();
  int code = pc_.CallDirect([] { ShowMessage(kMsgFileNotFound); });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(pc_.ConsoleLines(), kFatalScreen);
}

// A program started in a directory of its own finds the message file beside the binary.
TEST(SupportFileProgramTest, MessageFileBesideTheProgram) {
  TempDir start;
  TempDir program;
  program.Write("Yorla.msg", "037 Stopped\r\n");
  Headless pc({.StartDir = start.Path(), .ProgramDir = program.Path()});
  pc.Start([] {
    PrepareUi();
    DosChDir(LoggedDir + "\\..");
    ShowMessage(kMsgInterrupted);
  });
  EXPECT_EQ(pc.RowText(1).substr(0, 21), " Stopped - Press ESC ");
  pc.Esc();
  EXPECT_EQ(pc.Finish(), 0);
}

}  // namespace
