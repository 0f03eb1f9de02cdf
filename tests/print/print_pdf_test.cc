// The "pdf:" printer target in the whole program: each job written whole as a PDF file (the
// named one, or NAME.pdf beside the printed text), on A4 unless --paper letter, and a job that
// cannot be written is the printer fault with the text untouched.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/charset.h"
#include "print_fixture.h"
#include "support/pdf_info.h"

namespace {

using namespace std::string_literals;

const std::string kLetter = "Dear Ann,\r\n\x17Page two.\r\n\x1a\x1a"s;  // two sheets
const std::string kFault = "Printer not ready or out of paper";

using test_support::PdfInfo;

bool HavePdfInfo() { return std::system("pdfinfo -v >/dev/null 2>&1") == 0; }

class PrintPdfTest : public ::testing::Test {
 protected:
  // The editor on `text` (a path under the start directory) with the given options.
  void Start(const std::vector<std::string>& options, const std::string& text = "letter.txt") {
    std::vector<std::string> args = options;
    args.push_back(text);
    pc_ = std::make_unique<Headless>(HeadlessConfig{.Args = args, .StartDir = dir_.Path()});
    pc_->Start();
    pc_->Type(" ");  // the title box
    pc_->Settle();
    Printer.DownloadFonts = false;
  }
  // File: Print of the text being edited; then the menu is left and the job's end awaited.
  void PrintTheText() {
    pc_->Esc();
    pc_->Settle();
    pc_->Type("fp");
    pc_->Settle();
    ASSERT_EQ(pc_->RowText(11).substr(6, 25), "Enter filename to print: ") << pc_->RowText(11);
    pc_->Enter();
    pc_->Esc();
    pc_->Esc();
    pc_->Settle();
    pc_->Pause(1100);  // nobody types: the job's outcome may show
    ASSERT_TRUE(pc_->SettlePrinterJobs());
  }
  bool ShowsFault() const { return pc_->RowText(1).find(kFault) != std::string::npos; }
  // The names in the start directory (and `sub`), sorted.
  std::string Names(const std::string& sub = "") const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / sub)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
  }

  TempDir dir_;
  std::unique_ptr<Headless> pc_;
};

TEST_F(PrintPdfTest, AJobReplacesTheNamedPdfWhole) {
  if (!HavePdfInfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  dir_.Write("letter.txt", kLetter);
  dir_.Write("out.pdf", "an older job");
  ASSERT_EQ(chmod((dir_ / "out.pdf").c_str(), 0640), 0);
  Start({"--printer=pdf:out.pdf"});
  PrintTheText();
  EXPECT_FALSE(ShowsFault()) << pc_->RowText(1);
  EXPECT_EQ(PdfInfo(dir_ / "out.pdf", "Pages"), "2");
  EXPECT_EQ(PdfInfo(dir_ / "out.pdf", "Page size").substr(0, 19), "595.433 x 841.667 p") << "A4";
  struct stat st;
  ASSERT_EQ(stat((dir_ / "out.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the access of the file it replaced";
  EXPECT_EQ(Names(), "letter.txt out.pdf ") << "nothing left beside it";
  EXPECT_EQ(dir_.Read("letter.txt"), kLetter);
  // The next job replaces it again, whole.
  pc_->Ctrl('Q');  // at the top of the text, a line of its own
  pc_->Ctrl('R');
  pc_->Ctrl('N');
  pc_->Type("One more line");
  pc_->Settle();
  PrintTheText();  // the menu saves the changed text first
  EXPECT_EQ(PdfInfo(dir_ / "out.pdf", "Pages"), "2");
  EXPECT_EQ(Names(), "letter.bak letter.txt out.pdf ");
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

TEST_F(PrintPdfTest, PaperLetterGivesLetterSheets) {
  if (!HavePdfInfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  dir_.Write("letter.txt", kLetter);
  Start({"--printer=pdf:out.pdf", "--paper", "letter"});
  PrintTheText();
  EXPECT_EQ(PdfInfo(dir_ / "out.pdf", "Page size").substr(0, 11), "612 x 792 p");
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// "pdf:" alone: NAME.pdf beside the printed text, wherever the editor was started.
TEST_F(PrintPdfTest, PdfAloneWritesNamePdfBesideTheText) {
  if (!HavePdfInfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  std::filesystem::create_directory(dir_ / "docs");
  dir_.Write("docs/letter.txt", kLetter);
  Start({"--printer=pdf:"}, "docs/letter.txt");
  PrintTheText();
  EXPECT_FALSE(ShowsFault()) << pc_->RowText(1);
  EXPECT_EQ(PdfInfo(dir_ / "docs/letter.pdf", "Pages"), "2");
  EXPECT_EQ(Names(), "docs ");
  EXPECT_EQ(Names("docs"), "letter.pdf letter.txt ");
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// The print command says where the job went, on row 1 until the next key.
TEST_F(PrintPdfTest, ThePrintCommandSaysWhereTheJobWent) {
  const struct {
    std::string Option, Said;
  } cases[] = {
      {"--printer=pdf:", " Printing to letter.pdf"},
      {"--printer=pdf:out.pdf", " Printing to out.pdf"},
      {"--printer=lpt1.prn", " Printing to lpt1.prn"},
      // A Russian name in its letters as the screen has them, not as its UTF-8 bytes.
      {"--printer=pdf:счёт.pdf", " Printing to " + std::string{static_cast<char>(CharsetCode(U'с')),
                                                              static_cast<char>(CharsetCode(U'ч')),
                                                              static_cast<char>(CharsetCode(U'ё')),
                                                              static_cast<char>(CharsetCode(U'т'))} +
                                      ".pdf"},
  };
  dir_.Write("letter.txt", kLetter);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Option);
    pc_.reset();  // the machine of the case before goes first
    Start({c.Option});
    pc_->Esc();
    pc_->Type("fp");
    pc_->Settle();
    pc_->Enter();
    pc_->Settle();
    EXPECT_EQ(pc_->RowText(1).substr(0, c.Said.size() + 1), c.Said + " ") << pc_->RowText(1);
    pc_->Esc();
    pc_->Esc();
    pc_->Settle();
    EXPECT_EQ(pc_->RowText(1).find("Printing to"), std::string::npos);
    pc_->Pause(1100);
    ASSERT_TRUE(pc_->SettlePrinterJobs());
    pc_->Finish();
  }
}

// A PDF that cannot be written (its directory is missing) is the printer fault; the text in the
// editor and on the disk is as it was.
TEST_F(PrintPdfTest, AnUnwritablePlaceIsThePrinterFault) {
  dir_.Write("letter.txt", kLetter);
  Start({"--printer=pdf:missing/out.pdf"});
  pc_->Type("Kept ");
  pc_->Settle();
  PrintTheText();
  EXPECT_TRUE(ShowsFault()) << pc_->RowText(1);
  pc_->Esc();
  pc_->Settle();
  EXPECT_EQ(pc_->RowText(5).substr(0, 14), "Kept Dear Ann,");
  EXPECT_EQ(dir_.Read("letter.txt"), "Kept " + kLetter) << "saved by the menu, unharmed";
  EXPECT_EQ(Names(), "letter.bak letter.txt ");
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

}  // namespace

namespace {

// ^K P hands the render program the stream File: Print would send for the text, with the pins
// of the Options menu, and the screen stays as it was.
TEST_F(PrintPdfTest, PreviewGetsTheStreamFilePrintSends) {
  dir_.Write("letter.txt", kLetter);
  Start({"--printer=out.prn"});
  Printer.Pins24 = true;
  Printer.DownloadFonts = true;  // the download is part of the stream
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(pc_->RowText(row));
  pc_->Ctrl('K');
  pc_->Type("p");
  pc_->Settle();
  std::vector<Headless::TerminalRun> runs = pc_->TerminalRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Program.substr(runs[0].Program.rfind('/') + 1), "yorla-render");
  EXPECT_EQ(runs[0].Args[0], "--preview");
  EXPECT_NE(std::find(runs[0].Args.begin(), runs[0].Args.end(), "--pins=24"), runs[0].Args.end());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(pc_->RowText(row), before[row - 1]) << row;
  EXPECT_FALSE(dir_.Exists("out.prn")) << "nothing went to the printer";
  // File: Print of the same text, the download answered Yes: the same bytes.
  pc_->Esc();
  pc_->Settle();
  pc_->Type("fp");
  pc_->Settle();
  pc_->Type("y");
  pc_->Settle();
  pc_->Enter();
  pc_->Esc();
  pc_->Esc();
  pc_->Settle();
  EXPECT_FALSE(PrintJob.Printing);
  EXPECT_EQ(dir_.Read("out.prn"), runs[0].Input);
  EXPECT_NE(runs[0].Input.find("Page two."), std::string::npos);
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

// While a file is printed the preview waits (the print job is busy with it): message 215.
TEST_F(PrintPdfTest, NoPreviewWhileAFileIsPrinted) {
  dir_.Write("letter.txt", kLetter);
  Start({});
  pc_->SetPrinterStatus(0x10);  // busy: the job stays
  pc_->Esc();
  pc_->Settle();
  pc_->Type("fp");
  pc_->Settle();
  pc_->Enter();
  pc_->Esc();
  pc_->Esc();
  pc_->Settle();
  ASSERT_TRUE(PrintJob.Printing);
  pc_->Ctrl('K');
  pc_->Type("p");
  pc_->Settle();
  EXPECT_NE(pc_->RowText(1).find("No preview while a file is printed"), std::string::npos)
      << pc_->RowText(1);
  EXPECT_TRUE(pc_->TerminalRuns().empty());
  pc_->Esc();
  pc_->SetPrinterStatus(-1);
  pc_->Settle();
  EXPECT_EQ(pc_->Finish(), kStillRunning);
}

}  // namespace
