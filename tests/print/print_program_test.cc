// The print command in the running editor: the download question, a job printed while the
// user types, a busy printer, the abort questions, a printer fault, a file that cannot be
// opened, and a missing printer font.
#include <filesystem>
#include <string>

#include "edit/enter_char.h"
#include "files/file_commands.h"
#include "frame/main_loop.h"
#include "platform/scan_codes.h"
#include "print_fixture.h"
#include "ui/messages.h"

namespace {

using namespace std::string_literals;

constexpr int kBusy = 0x10;          // selected, busy
constexpr int kOutOfPaper = 0xB0;    // not busy, selected, out of paper

class PrintProgramTest : public ::testing::Test {
 protected:
  void Start(HeadlessConfig config = {}) {
    dir_.Write("letter.txt", "Hello\r\n");
    config.Args = {"letter.txt"};
    config.StartDir = dir_.Path();
    pc_ = std::make_unique<Headless>(config);
    pc_->Start();
    pc_->Type(" ");  // the title box
    pc_->Settle();
  }
  // File: Print from the menu bar; the menu stays open after the command.
  void RequestPrint() {
    pc_->Esc();
    pc_->Settle();
    pc_->Type("f");
    pc_->Settle();
    pc_->Type("p");
    pc_->Settle();
  }
  void CloseMenu() {
    pc_->Esc();  // the drop-down
    pc_->Settle();
    pc_->Esc();  // the bar
    pc_->Settle();
  }
  std::string Prompt() const { return pc_->RowText(11).substr(6, 30); }
  bool Asks(const std::string& text) const { return pc_->RowText(11).substr(6, text.size()) == text; }
  std::string Sent() const {
    std::vector<uint8_t> all = pc_->PrinterBytes();
    return std::string(all.begin(), all.end());
  }
  // Asks for the print of `name` (the download question answered No when it comes), and
  // leaves the menu unless told to stay in it.
  void PrintFile(const std::string& name, bool leaveMenu = true) {
    RequestPrint();
    if (Printer.DownloadFonts) {
      pc_->Type("n");
      pc_->Settle();
    }
    ASSERT_TRUE(Asks("Enter filename to print: ")) << pc_->RowText(11);
    pc_->Type(name);
    pc_->Enter();
    pc_->Settle();
    if (leaveMenu) CloseMenu();
  }

  TempDir dir_;
  std::unique_ptr<Headless> pc_;
};

// Download question takes its default on Enter and ignores Esc.
TEST_F(PrintProgramTest, DownloadQuestionDefaultsOnEnter) {
  Start();
  Printer.DownloadFonts = true;  // as the Options item sets it
  RequestPrint();
  EXPECT_EQ(Prompt(), "Download the printer? (Y/N):Y ");
  EXPECT_EQ(pc_->Attr(7, 11), 0x07);
  pc_->Esc();
  pc_->Type("x");
  pc_->Settle();
  EXPECT_EQ(Prompt(), "Download the printer? (Y/N):Y ");
  EXPECT_TRUE(Sent().empty());
  pc_->Enter();  // not yet downloaded: Enter downloads
  pc_->Settle();
  EXPECT_EQ(Sent().substr(0, 9), "\x1b\x36\x1b%\0\0\0\x1b&"s);
  EXPECT_EQ(Sent().substr(Sent().size() - 3), "\x1b%\x01");
  EXPECT_TRUE(Printer.FontsDownloaded);
  EXPECT_TRUE(Asks("Enter filename to print: ")) << pc_->RowText(11);
  // The default: the current file, by its Linux name below the start directory.
  const std::string shown = DosShownName(CurrentFileName).substr(0, 40);
  EXPECT_EQ(shown, "letter.txt");
  EXPECT_EQ(pc_->RowText(11).substr(31, shown.size()), shown);
  pc_->Esc();
  pc_->Settle();
  EXPECT_FALSE(PrintJob.Printing);

  const size_t sent = Sent().size();
  RequestPrint();
  EXPECT_EQ(Prompt(), "Download the printer? (Y/N):N ");
  pc_->Enter();  // downloaded already: Enter skips it
  pc_->Settle();
  EXPECT_EQ(Sent().size(), sent);
  EXPECT_TRUE(Asks("Enter filename to print: ")) << pc_->RowText(11);
  pc_->Esc();
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// The printer is busy when the job starts: the editor goes on, typing lands, nothing is sent;
// once the printer is ready the job runs to its end.
TEST_F(PrintProgramTest, BusyPrinterLetsEditingGoOn) {
  Start();
  dir_.Write("job.txt", "ABC\r\nDEF\x1a\x1a");
  pc_->SetPrinterStatus(kBusy);
  PrintFile("job.txt");
  EXPECT_TRUE(PrintJob.Printing);
  EXPECT_EQ(pc_->RowText(11).substr(4, 68), std::string(68, ' '));  // the box is gone
  pc_->Type("typed ");
  pc_->Settle();
  EXPECT_EQ(pc_->RowText(5).substr(0, 11), "typed Hello");
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(PrintJob.Printing);

  pc_->SetPrinterStatus(-1);
  pc_->Settle();
  EXPECT_FALSE(PrintJob.Printing);
  EXPECT_EQ(Sent(), "ABC\nDEF\n\f");
  EXPECT_EQ(dir_.Read("lpt1.prn"), "ABC\nDEF\n\f");
  EXPECT_EQ(pc_->RowText(5).substr(0, 11), "typed Hello");
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// As delivered (download off, 9 pins) Russian letters go as bit images of the built font.
TEST_F(PrintProgramTest, RussianPrintsAsNinePinBitImages) {
  Start();
  EXPECT_FALSE(Printer.DownloadFonts);
  EXPECT_FALSE(Printer.Pins24);
  const std::string font = ReadHostFile(std::string(YORLA_BUILD_DIR) + "/Yorla.p9");
  auto glyph = [&](uint8_t code) {
    for (size_t at = 0; at + kRecordBytes9 <= font.size(); at += kRecordBytes9) {
      if (static_cast<uint8_t>(font[at]) == code) return font.substr(at + 1, kGlyphBytes9);
    }
    return std::string();
  };
  dir_.Write("job.txt", "\x80\xe0 AB\x1a\x1a");
  PrintFile("job.txt");
  EXPECT_EQ(Sent(), "\x1bL\x21\x00"s + glyph(0x80) + glyph(0xE0) + std::string(11, '\0') + "AB" +
                        "\n\f");
  EXPECT_NE(glyph(0x80), std::string(11, '\0'));
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// A Linux text file (UTF-8, LF line ends) prints as the editor's own codes, each LF a line end,
// and gets its page ejected at the end.
TEST_F(PrintProgramTest, Utf8FileIsPrintedAsTheEditorsCodes) {
  Start();
  Printer.DownloadFonts = true;  // the codes go to the printer as they are
  dir_.Write("job.txt", "Привет\nмир\ta\n");
  PrintFile("job.txt");
  EXPECT_FALSE(PrintJob.Printing);
  EXPECT_EQ(Sent(), "\x90\xe2\xaa\xa3\xa6\xe4"s + "\n\xae\xaa\xe2     a" + "\n" + "\n\f");
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// Characters the editor's set lacks print as the nearest the printer's characters come; a
// Windows text's CR LF ends as line ends.
TEST_F(PrintProgramTest, Utf8ExtraCharactersPrintAsTheirNearest) {
  Start();
  Printer.DownloadFonts = true;
  dir_.Write("job.txt", "Wait… © 2021 – “café”\r\nend\r\n");
  PrintFile("job.txt");
  EXPECT_FALSE(PrintJob.Printing);
  EXPECT_EQ(Sent(), "Wait... (c) 2021 - \"cafe\""s + "\nend" + "\n" + "\n\f");
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

TEST_F(PrintProgramTest, AbortQuestionStopsTheJobOnlyOnY) {
  Start();
  dir_.Write("job.txt", "ABC\x1a\x1a");
  pc_->SetPrinterStatus(kBusy);
  PrintFile("job.txt");
  ASSERT_TRUE(PrintJob.Printing);
  for (const char* key : {"n", "q", "y"}) {
    RequestPrint();
    EXPECT_EQ(pc_->RowText(11).substr(6, 21), "Abort printing (Y/N):");
    pc_->Type(key);
    pc_->Settle();
    EXPECT_EQ(PrintJob.Printing, key[0] != 'y') << key;
  }
  pc_->SetPrinterStatus(-1);
  pc_->Settle();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// Quit while printing asks and goes on with an empty text on n.
TEST_F(PrintProgramTest, QuitWhilePrintingAsks) {
  Start();
  dir_.Write("job.txt", "ABC\x1a\x1a");
  pc_->SetPrinterStatus(kBusy);
  PrintFile("job.txt");
  pc_->Ctrl('K');
  pc_->Type("x");
  pc_->Settle();
  EXPECT_NE(pc_->RowText(11).find("Abort Printing (Y/N)?"), std::string::npos);
  pc_->Type("n");
  pc_->Settle();
  EXPECT_TRUE(PrintJob.Printing);
  EXPECT_EQ(pc_->RowText(5).substr(0, 5), "     ");
  pc_->Ctrl('K');
  pc_->Type("x");
  pc_->Settle();
  pc_->Type("y");  // a dialog drops the keys typed ahead of it
  EXPECT_EQ(pc_->Finish(), 0);
  EXPECT_FALSE(PrintJob.Printing);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PrintProgramTest, OutOfPaperShows208AndStopsTheJob) {
  Start();
  dir_.Write("job.txt", "ABC\r\nDEF\x1a\x1a");
  pc_->SetPrinterStatus(kOutOfPaper);
  PrintFile("job.txt", false);  // the job's first step runs while the menu waits
  EXPECT_EQ(pc_->RowText(1).substr(1, 33), "Printer not ready or out of paper");
  pc_->Esc();
  pc_->Settle();
  CloseMenu();
  EXPECT_FALSE(PrintJob.Printing);
  EXPECT_TRUE(Printer.PrinterFault);
  EXPECT_EQ(Sent(), "A");  // the byte that met the fault, and nothing after it

  // A fault during the download: no file name is asked for. The next command clears it.
  Printer.DownloadFonts = true;
  RequestPrint();
  pc_->Type("y");
  pc_->Settle();
  EXPECT_EQ(pc_->RowText(1).substr(1, 33), "Printer not ready or out of paper");
  pc_->Esc();
  pc_->Settle();
  EXPECT_EQ(pc_->RowText(11).substr(20, 52), std::string(52, ' '));  // the box is gone
  EXPECT_FALSE(Printer.FontsDownloaded);
  CloseMenu();
  pc_->SetPrinterStatus(-1);
  PrintFile("job.txt");
  EXPECT_FALSE(Printer.PrinterFault);
  EXPECT_EQ(Sent(), "A\x1b" "ABC\nDEF\n\f");
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// A device that takes no byte (its writes fail): the printer fault, shown once, and the job
// stops there instead of counting as printed.
TEST_F(PrintProgramTest, DeviceWhoseWritesFailShows208Once) {
  Start({.PrinterPath = "/dev/full"});
  dir_.Write("job.txt", "ABC\r\nDEF\r\nGHI\x1a\x1a");
  PrintFile("job.txt", false);
  EXPECT_EQ(pc_->RowText(1).substr(1, 33), "Printer not ready or out of paper");
  pc_->Esc();
  pc_->Settle();
  EXPECT_NE(pc_->RowText(1).substr(1, 33), "Printer not ready or out of paper") << "shown once";
  CloseMenu();
  EXPECT_FALSE(PrintJob.Printing);
  EXPECT_TRUE(Printer.PrinterFault);
  EXPECT_EQ(Sent(), "A") << "nothing after the byte that failed";
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

TEST_F(PrintProgramTest, FileThatCannotBeOpenedShows214) {
  Start();
  PrintFile("nofile.txt", false);
  EXPECT_EQ(pc_->RowText(1).substr(1, 29), "Cannot open the file to print");
  pc_->Esc();
  pc_->Settle();
  EXPECT_EQ(pc_->RowText(11).substr(20, 52), std::string(52, ' '));  // the box is gone
  EXPECT_FALSE(PrintJob.Printing);
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// The program's directory without the 9-pin font: File: Print saves the changed text first,
// then the print command ends the program with the fatal screen.
TEST_F(PrintProgramTest, MissingPrinterFontIsFatalAfterSave) {
  TempDir program;
  for (const auto& e : std::filesystem::directory_iterator(YORLA_BUILD_DIR)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.rfind("Yorla.", 0) == 0 && name != "Yorla.p9") {
      std::filesystem::copy_file(e.path(), program / name);
    }
  }
  Start({.ProgramDir = program.Path()});
  pc_->Type("Changed ");
  pc_->Settle();
  RequestPrint();
  EXPECT_EQ(pc_->Finish(), 1);
  std::string console;
  for (const std::string& l : pc_->ConsoleLines()) console += l + "\n";
  EXPECT_NE(console.find(" * Yorla * Could not find the file :Yorla.p9   "), std::string::npos)
      << console;
  EXPECT_EQ(dir_.Read("letter.txt"), "Changed Hello\r\n");
  EXPECT_FALSE(dir_.Exists("letter.sav"));  // nothing was left unsaved
}

// A fatal end while the text holds unsaved changes keeps them in the emergency file.
TEST_F(PrintProgramTest, MissingPrinterFontKeepsChanges) {
  TempDir program;
  for (const auto& e : std::filesystem::directory_iterator(YORLA_BUILD_DIR)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.rfind("Yorla.", 0) == 0 && name != "Yorla.p24") {
      std::filesystem::copy_file(e.path(), program / name);
    }
  }
  dir_.Write("letter.txt", "Hello\r\n");
  pc_ = std::make_unique<Headless>(
      HeadlessConfig{.Args = {"letter.txt"}, .StartDir = dir_.Path(), .ProgramDir = program.Path()});
  pc_->Start([] {
    Startup();
    EnterChar('X');  // a change not saved
    Printer.Pins24 = true;
    PrintCommand();
  });
  pc_->Type(" ");  // the title box
  EXPECT_EQ(pc_->Finish(), 1);
  EXPECT_EQ(dir_.Read("letter.sav"), "XHello\r\n");
  EXPECT_EQ(dir_.Read("letter.txt"), "Hello\r\n");
}

}  // namespace
