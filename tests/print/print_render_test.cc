// What the editor's printing sends, rendered: small texts printed on the headless machine (bold,
// underline, enlarged, a new-page marker, a Russian line as 9-pin bit images, the same line as
// 24-pin downloaded characters) are turned into PNG pages by the ESC/P renderer, and the pages'
// count and size and the ink of known characters at their row and column are checked against
// the glyphs' dots; and a text printed through a CUPS queue of a test's own arrives as one PDF.
#include <cups/cups.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "escp/cairo_pages.h"
#include "escp/png_ink.h"
#include "print_fixture.h"
#include "support/pdf_info.h"
#include "support/private_cups.h"

namespace {

using namespace std::string_literals;
using escp::kInch;
using escp::kLeftOffset;
using escp::kTopOfForm;
using ink::Box;

constexpr int32_t kPica = kInch / 10;
constexpr int32_t kLine = kInch / 6;

// The text printed, in the editor's bytes: bold B at column 7, underlined u at 15, enlarged W at
// 21 on line 1; a Russian line (codes 128, 129, a blank, 130) on line 2; a new page marker; "Page
// two" on the next sheet.
const std::string kText = "Bold: \x02" "B\x02 under \x13u\x13 big \x03W\x03\r\n"
                          "\x80\x81 \x82\r\n"
                          "\x17Page two\r\n\x1a\x1a"s;

// The box of a column-by-column glyph's dots: `bytesPerColumn` bytes a column, columns `step`
// apart from x, dots `pitch` apart (their diameter) from y.
Box DotsBox(const uint8_t* bytes, int columns, int bytesPerColumn, int32_t x, int32_t y,
            int32_t step, int32_t pitch) {
  Box b;
  for (int c = 0; c < columns; ++c) {
    for (int d = 0; d < 8 * bytesPerColumn; ++d) {
      if (bytes[c * bytesPerColumn + d / 8] & (0x80 >> (d % 8))) {
        b.Add(x + c * step, y + d * pitch, x + c * step + pitch, y + (d + 1) * pitch);
      }
    }
  }
  return b;
}

class PrintRenderTest : public PrintTest {
 protected:
  std::vector<ink::Png> Pages(int pins) {
    escp::Document doc = ink::Render(Sent(), pins);
    EXPECT_TRUE(doc.Warnings.empty()) << doc.Warnings.front();
    std::vector<ink::Png> pngs;
    for (size_t i = 0; i < doc.Pages.size(); ++i) {
      std::string error, path = dir_ / escp::PngName(static_cast<int>(i));
      EXPECT_TRUE(escp::WritePng(doc.Pages[i], doc.Font8x16, escp::kPngDpi, path, error));
      pngs.push_back(ink::ReadPng(path));
      EXPECT_EQ(pngs.back().Width, 1489);
      EXPECT_EQ(pngs.back().Height, 2104);
    }
    return pngs;
  }
  static void ExpectInk(const ink::Png& png, const Box& want, const std::string& what) {
    Box px = ink::ToPixels(want, escp::kPngDpi);
    Box seen = ink::DarkIn(png, px.Left - 3, px.Top - 3, px.Right + 3, px.Bottom + 3);
    EXPECT_TRUE(ink::Near(seen, px)) << what << ": " << seen << ", the dots say " << px;
  }
  // The markers' characters on line 1 and "Page two" on sheet 2, as every case prints them.
  static void ExpectMarkedLine(const std::vector<ink::Png>& pages) {
    ASSERT_EQ(pages.size(), 2u);
    Box bold = ink::GlyphBox('B', kLeftOffset + 6 * kPica, kTopOfForm);
    bold.Right += kPica / 16;
    ExpectInk(pages[0], bold, "bold B");
    Box u = ink::GlyphBox('u', kLeftOffset + 14 * kPica, kTopOfForm);
    u = Box{kLeftOffset + 14 * kPica, u.Top, kLeftOffset + 15 * kPica,
            kTopOfForm + 15 * escp::kGlyphRow};
    ExpectInk(pages[0], u, "underlined u");
    ExpectInk(pages[0], ink::GlyphBox('W', kLeftOffset + 20 * kPica, kTopOfForm, kPica / 4),
              "enlarged W");
    ExpectInk(pages[1], ink::GlyphBox('P', kLeftOffset, kTopOfForm), "P on sheet 2");
  }
};

TEST_F(PrintRenderTest, NinePinsPrintRussianLettersAsBitImages) {
  Printer.DownloadFonts = false;
  Printer.Pins24 = false;
  PreparePrinter();  // loads Yorla.p9
  PrintBursts(kText);
  std::vector<ink::Png> pages = Pages(9);
  ExpectMarkedLine(pages);
  if (pages.size() != 2) return;
  int32_t step = kInch / 120, pitch = kInch / 72;
  const uint8_t codes[] = {0x80, 0x81, 0, 0x82};
  for (int i = 0; i < 4; ++i) {
    if (codes[i] == 0) continue;
    const Glyph9& g = Printer.PrinterGlyphs9[codes[i]];
    ASSERT_TRUE(g.Present);
    ExpectInk(pages[0],
              DotsBox(g.Bytes, kGlyphBytes9, 1, kLeftOffset + i * 11 * step, kTopOfForm + kLine,
                      step, pitch),
              "Russian letter " + std::to_string(i + 1) + " of line 2");
  }
}

TEST_F(PrintRenderTest, TwentyFourPinsPrintDownloadedRussianLetters) {
  Printer.DownloadFonts = true;
  Printer.Pins24 = true;
  SendFontsToPrinter();
  LoadPrinterFont();  // the glyphs the download sent, to compare with
  PrintBursts(kText);
  std::vector<ink::Png> pages = Pages(24);
  ExpectMarkedLine(pages);
  if (pages.size() != 2) return;
  int32_t step = kInch / 360, pitch = kInch / 180;
  const uint8_t codes[] = {0x80, 0x81, 0, 0x82};
  for (int i = 0; i < 4; ++i) {
    if (codes[i] == 0) continue;
    const Glyph24& g = Printer.PrinterGlyphs24[codes[i]];
    ASSERT_TRUE(g.Present);
    ExpectInk(pages[0],
              DotsBox(g.Bytes, DownloadWidth24(g.Bytes), 3, kLeftOffset + i * kPica + 4 * step,
                      kTopOfForm + kLine, step, pitch),
              "downloaded letter " + std::to_string(i + 1) + " of line 2");
  }
}

// File: Print of the text being edited, with Download printer off, in the whole program.
void PrintTheText(Headless& pc) {
  pc.Start();
  pc.Type(" ");  // the title box
  pc.Settle();
  Printer.DownloadFonts = false;
  pc.Esc();
  pc.Settle();
  pc.Type("fp");
  pc.Settle();
  ASSERT_EQ(pc.RowText(11).substr(6, 25), "Enter filename to print: ") << pc.RowText(11);
  pc.Enter();  // the default: the file's own name
  pc.Settle();
}

// The whole program prints a text through a CUPS queue: one PDF job of two pages, nothing kept
// beside the start directory.
TEST(PrintThroughCups, ATextFromTheEditorArrivesAsOnePdf) {
  PrivateCups cups;
  if (!cups.Ready()) GTEST_SKIP() << "no private CUPS server: " << cups.Why();
  cups.UseIt();
  TempDir dir;
  dir.Write("letter.txt", kText);
  Headless pc({.Args = {"--printer=cups:q", "letter.txt"}, .StartDir = dir.Path()});
  PrintTheText(pc);
  pc.Esc();
  pc.Esc();
  pc.Pause(1100);  // the outcome comes once nobody types
  ASSERT_TRUE(pc.SettlePrinterJobs());
  EXPECT_EQ(pc.RowText(1).find("Printer not ready"), std::string::npos) << pc.RowText(1);
  std::string job = cups.WaitForJob(30);
  ASSERT_FALSE(job.empty()) << "no job reached the queue:\n" << cups.ErrorLog();
  EXPECT_EQ(ReadHostFile(job).substr(0, 5), "%PDF-");
  const int pages = test_support::PdfPages(job);
  if (pages >= 0) { EXPECT_EQ(pages, 2); }
  EXPECT_FALSE(dir.Exists("letter.pdf"));
  EXPECT_EQ(pc.Finish(), kStillRunning);
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// CUPS refuses the job (nothing listens where it is looked for): the printer fault shows once
// the menu is left, and the PDF is kept in the start directory.
TEST(PrintThroughCups, RefusedJobShowsFaultAndKeepsThePdf) {
  setenv("CUPS_SERVER", "127.0.0.1:1", 1);
  cupsSetServer(nullptr);
  TempDir dir;
  dir.Write("letter.txt", kText);
  Headless pc({.Args = {"--printer=cups:nowhere", "letter.txt"}, .StartDir = dir.Path()});
  PrintTheText(pc);
  pc.Esc();
  pc.Esc();
  pc.Pause(1100);  // the outcome comes once nobody types
  ASSERT_TRUE(pc.SettlePrinterJobs());
  EXPECT_NE(pc.RowText(1).find("Printer not ready or out of paper - Press ESC"), std::string::npos)
      << pc.RowText(1);
  EXPECT_TRUE(Printer.PrinterFault);
  EXPECT_FALSE(PrintJob.Printing);
  EXPECT_EQ(dir.Read("letter.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(pc.Finish(), kStillRunning);
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// The number of pages pdfinfo finds, or -1 without pdfinfo (or without the file).
int PdfPages(const std::string& path) {
  FILE* p = popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
  if (p == nullptr) return -1;
  char line[256];
  int pages = -1;
  while (std::fgets(line, sizeof line, p)) std::sscanf(line, "Pages: %d", &pages);
  pclose(p);
  return pages;
}

// A refused job's PDF is kept with the access of the printed file, as a backup would be: a
// letter only its owner may read does not become a PDF everybody may read.
TEST(PrintThroughCups, AKeptPdfHasTheAccessOfThePrintedFile) {
  setenv("CUPS_SERVER", "127.0.0.1:1", 1);
  cupsSetServer(nullptr);
  for (mode_t mode : {0600, 0640, 0664}) {
    TempDir dir;
    dir.Write("letter.txt", kText);
    ASSERT_EQ(chmod((dir / "letter.txt").c_str(), mode), 0);
    mode_t mask = umask(022);
    Headless pc({.Args = {"--printer=cups:nowhere", "letter.txt"}, .StartDir = dir.Path()});
    PrintTheText(pc);
    pc.Esc();
    pc.Esc();
    pc.Pause(1100);
    EXPECT_TRUE(pc.SettlePrinterJobs());
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat((dir / "letter.pdf").c_str(), &st), 0) << "the PDF was kept";
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(pc.Finish(), kStillRunning);
  }
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

bool ScreenShows(const Headless& pc, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (pc.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// File: Print of `name` (a file in the start directory), the menu left after it.
void PrintFile(Headless& pc, const std::string& name) {
  pc.Esc();
  pc.Settle();
  pc.Type("fp");
  pc.Settle();
  ASSERT_EQ(pc.RowText(11).substr(6, 25), "Enter filename to print: ") << pc.RowText(11);
  pc.Type(name);
  pc.Enter();
  pc.Esc();
  pc.Esc();
  pc.Settle();
}

// A job of more than 300 sheets (a binary file printed by mistake) asks before it is converted
// whole, once the keyboard has been quiet for a moment: N drops it (nothing printed or kept, no
// fault), Y prints all of it. A job of 300 sheets prints unasked.
TEST(PrintThroughCups, AJobOfManySheetsAsksBeforeItGoesOn) {
  setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // CUPS refuses: every PDF printed is kept
  cupsSetServer(nullptr);
  TempDir dir;
  dir.Write("letter.txt", "Hello\r\n");
  // A line and the new page marker a sheet; the end marks eject the last one.
  std::string sheet = "x\x17";
  dir.Write("many.txt", [&] {
    std::string t;
    for (int i = 0; i < 300; ++i) t += sheet;
    return t + "\x1a\x1a";
  }());
  dir.Write("some.txt", [&] {
    std::string t;
    for (int i = 0; i < 299; ++i) t += sheet;
    return t + "\x1a\x1a";
  }());
  const std::string question = "The job has more than 300 sheets. Print them all (Y/N)?";
  const std::string fault = "Printer not ready or out of paper";
  Headless pc({.Args = {"--printer=cups:nowhere", "letter.txt"}, .StartDir = dir.Path()});
  pc.Start();
  pc.Type(" ");  // the title box
  pc.Settle();
  Printer.DownloadFonts = false;

  PrintFile(pc, "many.txt");
  EXPECT_FALSE(PrintJob.Printing);
  pc.Pause(1100);  // nobody types
  ASSERT_TRUE(pc.SettlePrinterJobs());
  ASSERT_TRUE(ScreenShows(pc, question));
  pc.Type("n");
  ASSERT_TRUE(pc.SettlePrinterJobs());
  pc.Pause(1100);
  ASSERT_TRUE(pc.SettlePrinterJobs());
  EXPECT_FALSE(ScreenShows(pc, question));
  EXPECT_FALSE(ScreenShows(pc, fault)) << "a job dropped is no fault";
  EXPECT_FALSE(dir.Exists("many.pdf")) << "nor kept";

  PrintFile(pc, "many.txt");
  pc.Pause(1100);
  ASSERT_TRUE(pc.SettlePrinterJobs());
  ASSERT_TRUE(ScreenShows(pc, question));
  pc.Type("y");
  pc.Settle();
  pc.Pause(1100);
  ASSERT_TRUE(pc.SettlePrinterJobs());
  EXPECT_TRUE(ScreenShows(pc, fault)) << "refused by the server";
  int pages = PdfPages(dir / "many.pdf");
  if (pages >= 0) {
    EXPECT_EQ(pages, 301);
  }
  pc.Esc();
  pc.Settle();

  PrintFile(pc, "some.txt");
  pc.Pause(1100);
  ASSERT_TRUE(pc.SettlePrinterJobs());
  EXPECT_FALSE(ScreenShows(pc, question));
  EXPECT_TRUE(ScreenShows(pc, fault));
  pages = PdfPages(dir / "some.pdf");
  if (pages >= 0) {
    EXPECT_EQ(pages, 300);
  }
  EXPECT_EQ(pc.Finish(), kStillRunning);
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

}  // namespace
