// The support-file search: the bare name, then the logged directory, then \Yorla\ (the
// program's own directory); the fatal error screen when the file is nowhere.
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

TEST_F(SupportFileTest, BareNameInTheCurrentDirectoryComesFirst) {
  start_.Write("Yorla.msg", "");
  start_.Write("LOGGED/Yorla.msg", "");
  program_.Write("Yorla.msg", "");
  LoggedDir += "\\LOGGED";
  EXPECT_EQ(FindSupportFile("Yorla.msg"), "Yorla.msg");
}

TEST_F(SupportFileTest, ThenTheLoggedDirectory) {
  start_.Write("LOGGED/Yorla.msg", "");
  program_.Write("Yorla.msg", "");
  const std::string logged = LoggedDir + "\\LOGGED";
  LoggedDir = logged;
  EXPECT_EQ(FindSupportFile("Yorla.msg"), logged + "\\Yorla.msg");
  LoggedDir = logged + "\\";  // a directory that ends in a backslash gets no second one
  EXPECT_EQ(FindSupportFile("Yorla.msg"), logged + "\\Yorla.msg");
}

TEST_F(SupportFileTest, ThenTheProgramDirectory) {
  program_.Write("Yorla.msg", "005 Access denied\r\n");
  LoggedDir += "\\LOGGED";
  EXPECT_EQ(FindSupportFile("Yorla.msg"), "\\Yorla\\Yorla.msg");
  EXPECT_EQ(MessageText(5), " Access denied");
}

TEST_F(SupportFileTest, NowhereEndsTheProgramWithTheFatalScreen) {
  int code = pc_.CallDirect([] { FindSupportFile("Yorla.msg"); });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(pc_.ConsoleLines(), kFatalScreen);
}

TEST_F(SupportFileTest, MessageFileMissingWhenAMessageIsShownIsFatal) {
  pc_.Esc();
  int code = pc_.CallDirect([] { ShowMessage(2); });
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
    ShowMessage(37);
  });
  EXPECT_EQ(pc.RowText(1).substr(0, 21), " Stopped - Press ESC ");
  pc.Esc();
  EXPECT_EQ(pc.Finish(), 0);
}

}  // namespace
