// yorla-render: its command line, and the PDF and PNG pages it writes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "escp/cairo_pages.h"
#include "escp/render_command.h"
#include "png_ink.h"
#include "support/pdf_info.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

// Checks the renderer at three levels, each with less of the real program left out. Tables of
// argument lists go through ParseRenderArgs, and the fields of the returned request are compared.
// Parsed requests are then handed to RunRender in process, with a ROM font and a vector that
// collects its messages, and the files it writes in a temporary directory are read back. Last, the
// built yorla-render runs through the shell and is judged by its exit code, its error text and the
// PDF it leaves. Checks on page count or page size are passed over when the helper gives no
// answer.
struct Args {
  std::vector<std::string> Line;
  // 0 when the line has no --pins, so a request can tell "not said" from 9 or 24.
  int Pins;
  escp::Paper Paper;
  std::string Png, In, Out;
  bool Help;
  // The line must be refused with a text in Error; the other expected values of such a row are
  // never compared.
  bool Bad;
};

TEST(RenderCommand, HelpFitsAnEightyColumnTerminal) {
  for (const std::string& line : escp::RenderUsage()) EXPECT_LE(line.size(), 80u) << line;
}

TEST(RenderCommand, CommandLines) {
  // Options may stand before or between the file names, with the value after a blank or after "=".
  // After "--" a name may begin with dashes, so "--odd.prn" is the input there and not an unknown
  // option.
  const Args cases[] = {
      {{"a.prn", "a.pdf"}, 0, escp::Paper::A4, "", "a.prn", "a.pdf", false, false},
      {{"--pins", "24", "a.prn", "a.pdf"}, 24, escp::Paper::A4, "", "a.prn", "a.pdf", false, false},
      {{"--pins=9", "--paper=letter", "a.prn", "a.pdf"}, 9, escp::Paper::Letter, "", "a.prn",
       "a.pdf", false, false},
      {{"a.prn", "--png", "pages", "a.pdf"}, 0, escp::Paper::A4, "pages", "a.prn", "a.pdf", false,
       false},
      {{"--", "--odd.prn", "a.pdf"}, 0, escp::Paper::A4, "", "--odd.prn", "a.pdf", false, false},
      {{"--help"}, 0, escp::Paper::A4, "", "", "", true, false},
      {{"--pins", "12", "a.prn", "a.pdf"}, 9, escp::Paper::A4, "", "", "", false, true},
      {{"--paper", "a5", "a.prn", "a.pdf"}, 9, escp::Paper::A4, "", "", "", false, true},
      {{"--png"}, 9, escp::Paper::A4, "", "", "", false, true},
      {{"--colour", "a.prn", "a.pdf"}, 9, escp::Paper::A4, "", "", "", false, true},
      {{"a.prn"}, 9, escp::Paper::A4, "", "", "", false, true},
      {{"a.prn", "b.pdf", "c.pdf"}, 9, escp::Paper::A4, "", "", "", false, true},
  };
  for (const Args& c : cases) {
    escp::RenderRequest r = escp::ParseRenderArgs(c.Line);
    std::string line;
    for (const std::string& a : c.Line) line += a + " ";
    // Tests both directions: a good line must leave Error empty, a bad one must fill it. The
    // joined line is there only to name the row that fails.
    EXPECT_EQ(!r.Error.empty(), c.Bad) << line << r.Error;
    if (c.Bad) continue;
    EXPECT_EQ(r.Help, c.Help) << line;
    EXPECT_EQ(r.Pins, c.Pins) << line;
    EXPECT_EQ(r.PaperSize, c.Paper) << line;
    EXPECT_EQ(r.PngDir, c.Png) << line;
    EXPECT_EQ(r.In, c.In) << line;
    EXPECT_EQ(r.Out, c.Out) << line;
  }
}

TEST(RenderCommand, PrintCommandLines) {
  struct PrintArgs {
    std::vector<std::string> Line;
    std::string Queue, Title, Keep, In;
    // True only when the line itself has --paper. The row with "--paper a4" expects true although
    // A4 is also what a line without the option gives, so the size alone could not show the
    // difference.
    bool PaperGiven;
    bool Bad;
  };
  // The queue is taken only after "=": in "--print a.prn" the name is the input and Queue stays
  // empty, as it does for "--print=". A lone "-" counts as an input name. With --print a second
  // file name or --png is refused, and --keep is refused without --print.
  const PrintArgs cases[] = {
      {{"--print", "a.prn"}, "", "", "", "a.prn", false, false},
      {{"--print=laser", "--title", "C:\\A.TXT", "--keep=/tmp/k", "--", "-"}, "laser",
       "C:\\A.TXT", "/tmp/k", "-", false, false},
      {{"--print=", "--paper", "a4", "-"}, "", "", "", "-", true, false},
      {{"--print", "a.prn", "a.pdf"}, "", "", "", "", false, true},
      {{"--print", "--png", "pages", "a.prn"}, "", "", "", "", false, true},
      {{"--print", "--keep=", "a.prn"}, "", "", "", "", false, true},
      {{"--keep", "d", "a.prn", "a.pdf"}, "", "", "", "", false, true},
      {{"--print", "--timeout", "0", "a.prn"}, "", "", "", "", false, true},
      {{"--print", "--timeout=ten", "a.prn"}, "", "", "", "", false, true},
  };
  for (const PrintArgs& c : cases) {
    escp::RenderRequest r = escp::ParseRenderArgs(c.Line);
    std::string line;
    for (const std::string& a : c.Line) line += a + " ";
    EXPECT_EQ(!r.Error.empty(), c.Bad) << line << r.Error;
    if (c.Bad) continue;
    // Holds for each accepted row, since all of them have --print; a row without it would need a
    // column of its own.
    EXPECT_TRUE(r.Print) << line;
    EXPECT_EQ(r.Queue, c.Queue) << line;
    EXPECT_EQ(r.Title, c.Title) << line;
    EXPECT_EQ(r.KeepDir, c.Keep) << line;
    EXPECT_EQ(r.In, c.In) << line;
    EXPECT_EQ(r.PaperGiven, c.PaperGiven) << line;
  }
}

TEST(RenderCommand, MaxSheetsCommandLines) {
  // A line without the option gives 0, while an explicit 0 is refused, so 0 in the request means
  // that no limit was given. A count of seven digits or more, such as 10000000, is refused too.
  const struct {
    std::vector<std::string> Line;
    int MaxSheets;  // -1: the line is refused
  } cases[] = {
      {{"--print", "a.prn"}, 0},
      {{"--print", "--max-sheets=300", "a.prn"}, 300},
      {{"--max-sheets", "1", "a.prn", "a.pdf"}, 1},
      {{"--print", "--max-sheets=0", "a.prn"}, -1},
      {{"--print", "--max-sheets=many", "a.prn"}, -1},
      {{"--print", "--max-sheets=", "a.prn"}, -1},
      {{"--print", "--max-sheets", "10000000", "a.prn"}, -1},
  };
  for (const auto& c : cases) {
    escp::RenderRequest r = escp::ParseRenderArgs(c.Line);
    std::string line;
    for (const std::string& a : c.Line) line += a + " ";
    EXPECT_EQ(!r.Error.empty(), c.MaxSheets < 0) << line << r.Error;
    if (c.MaxSheets >= 0) {
      EXPECT_EQ(r.MaxSheets, c.MaxSheets) << line;
    }
  }
}

// --keep-like needs both a value of its own and a --keep beside it; each of the refused lines
// lacks one of the two.
TEST(RenderCommand, KeepLikeCommandLines) {
  escp::RenderRequest r = escp::ParseRenderArgs({"--print", "--keep=d", "--keep-like", "f", "-"});
  EXPECT_EQ(r.Error, "");
  EXPECT_EQ(r.KeepLike, "f");
  EXPECT_NE(escp::ParseRenderArgs({"--print", "--keep-like=f", "-"}).Error, "") << "no --keep";
  EXPECT_NE(escp::ParseRenderArgs({"--print", "--keep=d", "--keep-like=", "-"}).Error, "");
}

using test_support::PdfInfo;
using test_support::PdfPages;

TEST(RenderCommand, WritesOnePdfPageAndOnePngPerSheet) {
  TempDir dir;
  // The s suffix keeps the whole literal: without it the string would end at the \x00. That byte
  // is the high half of the ESC K column count, 2 + 0 * 256 = 2, so the two \xff bytes are
  // graphics data and not text.
  dir.Write("in.prn", "Page one\r\n\x0cPage two\x1bK\x02\x00\xff\xff\r\n\x0c"s);
  escp::RenderRequest r = escp::ParseRenderArgs(
      {"--paper", "letter", "--png", dir / "pages", dir / "in.prn", dir / "out.pdf"});
  std::vector<std::string> messages;
  ASSERT_EQ(escp::RunRender(r, RomFont8x16, messages), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(dir.Read("out.pdf").substr(0, 5), "%PDF-");
  // A negative count means the pages could not be counted, and the check is then left out.
  int pages = PdfPages(dir / "out.pdf");
  if (pages >= 0) { EXPECT_EQ(pages, 2); }
  for (const char* name : {"pages/page-001.png", "pages/page-002.png"}) {
    ink::Png png = ink::ReadPng(dir / name);
    ASSERT_TRUE(png.Ok) << name;
    EXPECT_EQ(png.Width, 1530);  // 8.5 x 11 inches at 180 dots per inch
    EXPECT_EQ(png.Height, 1980);
  }
  // The job ends in a form feed, which must close the second sheet without starting an empty third
  // one.
  EXPECT_FALSE(dir.Exists("pages/page-003.png"));
  // "P" at the first line's first column, in the PNG as in the glyph.
  ink::Png first = ink::ReadPng(dir / "pages/page-001.png");
  ink::Box cell =
      ink::ToPixels(ink::GlyphBox('P', escp::kLeftOffset, escp::kTopOfForm), escp::kPngDpi);
  // The search reaches 4 pixels past the expected box on every side, so that ink printed slightly
  // off is seen where it is. Searching the exact box would clip it and hide the shift.
  ink::Box seen = ink::DarkIn(first, cell.Left - 4, cell.Top - 4, cell.Right + 4, cell.Bottom + 4);
  EXPECT_TRUE(ink::Near(seen, cell)) << seen << " against " << cell;
}

TEST(RenderCommand, ReportsWhatItCannotDo) {
  TempDir dir;
  std::vector<std::string> messages;
  escp::RenderRequest missing = escp::ParseRenderArgs({dir / "none.prn", dir / "out.pdf"});
  EXPECT_EQ(escp::RunRender(missing, RomFont8x16, messages), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("none.prn"), std::string::npos);
  // The literal is split because A is a hex digit: "\xeeA" would be read as one escape.
  dir.Write("in.prn", "\x1b\xee" "A");
  // Emptied so that the count below covers the second run alone.
  messages.clear();
  // The directories no/such do not exist, so the job is read and rendered but its PDF cannot be
  // written. The warning about the unknown escape comes first, then the message for the failed
  // write.
  escp::RenderRequest unwritable = escp::ParseRenderArgs({dir / "in.prn", dir / "no/such/out.pdf"});
  EXPECT_EQ(escp::RunRender(unwritable, RomFont8x16, messages), 1);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "warning: ESC EE");
}

// The installed command itself: help, a wrong command line, and a page.
TEST(RenderCommand, TheProgram) {
  TempDir dir;
  std::string program = std::string(YORLA_BUILD_DIR) + "/yorla-render";
  auto run = [&](const std::string& args) {
    // Both output streams go to out.txt, which each run overwrites, so it must be read before the
    // next run.
    int status = std::system((program + " " + args + " >" + (dir / "out.txt") + " 2>&1").c_str());
    // A program ended by a signal gives -1, which equals none of the expected exit codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("--help"), 0);
  EXPECT_NE(dir.Read("out.txt").find("--pins 9|24"), std::string::npos);
  // A wrong command line ends with 2, apart from the 1 of a job that could not be done.
  EXPECT_EQ(run("--pins 10 a b"), 2);
  EXPECT_NE(dir.Read("out.txt").find("--pins takes 9 or 24"), std::string::npos);
  dir.Write("a.prn", "A\x0c");
  EXPECT_EQ(run("--pins 24 " + (dir / "a.prn") + " " + (dir / "a.pdf")), 0);
  EXPECT_EQ(dir.Read("a.pdf").substr(0, 5), "%PDF-");
}

// A job of more sheets than --max-sheets is neither printed nor kept: exit code 3, at once.
TEST(RenderCommand, AJobOfTooManySheetsIsNotPrinted) {
  TempDir dir;
  // Each sheet is a literal of its own, since the digit after \x0c would otherwise be taken into
  // the escape.
  dir.Write("two.prn", "1\x0c" "2\x0c");
  dir.Write("three.prn", "1\x0c" "2\x0c" "3\x0c");
  auto print = [&](const std::string& job) {
    // CUPS_SERVER points at a local port where no server is expected, so no real printer gets the
    // job. A job that passes the limit then ends with 1, which tells it from the exit code for too
    // many sheets.
    std::string line = "CUPS_SERVER=127.0.0.1:1 '" YORLA_BUILD_DIR "/yorla-render' --print=q "
                       "--max-sheets=2 --keep '" + dir.Path() + "' '" + (dir / job) + "' 2>'" +
                       (dir / "err.txt") + "'";
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(print("three.prn"), escp::kExitTooManySheets) << dir.Read("err.txt");
  EXPECT_NE(dir.Read("err.txt").find("the job has 3 sheets"), std::string::npos)
      << dir.Read("err.txt");
  EXPECT_FALSE(dir.Exists("three.pdf"));
  // Two sheets under --max-sheets=2 go on, so the limit itself is allowed. The PDF is kept
  // although printing failed, under the job's name with .pdf.
  EXPECT_EQ(print("two.prn"), 1) << "refused by the server, as the limit lets it go on";
  int pages = PdfPages(dir / "two.pdf");
  if (pages >= 0) {
    EXPECT_EQ(pages, 2);
  }
}

// --print-to writes the job's PDF whole, on the locale's paper unless --paper says; a job that
// cannot be written leaves the file that was there.
TEST(RenderCommand, PrintToTakesTheLocalesPaper) {
  TempDir dir;
  dir.Write("job.prn", "A page\x0c");
  // A locale of US letter paper, made for the test (none may be installed).
  std::string make = "localedef -i en_US -f UTF-8 '" + (dir / "en_US.UTF-8") + "' >/dev/null 2>&1";
  // When the locale cannot be made, only the US letter checks are left out; the A4 ones still run.
  bool letterLocale = std::system(make.c_str()) == 0;
  auto print = [&](const std::string& env, const std::string& args) {
    std::string line = env + " '" YORLA_BUILD_DIR "/yorla-render' " + args + " '" +
                       (dir / "job.prn") + "' 2>'" + (dir / "err.txt") + "'";
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The first three characters are the page width in points: A4 gives 595 (210 mm / 25.4 * 72 =
  // 595.3) and letter 612 (8.5 * 72). A "?" means the size is not known.
  auto size = [&](const std::string& pdf) { return PdfInfo(dir / pdf, "Page size").substr(0, 3); };
  // LC_ALL is emptied because a value inherited from the tester's environment would override
  // LC_PAPER.
  EXPECT_EQ(print("LC_ALL= LC_PAPER=C", "--print-to=" + (dir / "a4.pdf")), 0) << dir.Read("err.txt");
  EXPECT_EQ(dir.Read("a4.pdf").substr(0, 5), "%PDF-");
  if (size("a4.pdf") != "?") {
    EXPECT_EQ(size("a4.pdf"), "595");
  }
  if (letterLocale) {
    // LOCPATH makes glibc look in the temporary directory, where the locale was just built.
    std::string env = "LOCPATH='" + dir.Path() + "' LC_ALL= LC_PAPER=en_US.UTF-8";
    EXPECT_EQ(print(env, "--print-to=" + (dir / "us.pdf")), 0) << dir.Read("err.txt");
    if (size("us.pdf") != "?") {
      EXPECT_EQ(size("us.pdf"), "612");
    }
    EXPECT_EQ(print(env, "--paper a4 --print-to=" + (dir / "us-a4.pdf")), 0);
    if (size("us-a4.pdf") != "?") {
      EXPECT_EQ(size("us-a4.pdf"), "595");
    }
  }
  dir.Write("kept.pdf", "the last job");
  EXPECT_EQ(print("", "--max-sheets=1 --print-to=" + (dir / "kept.pdf")), 0);
  EXPECT_EQ(print("", "--print-to=" + (dir / "none/x.pdf")), 1);
  EXPECT_NE(dir.Read("err.txt").find("none"), std::string::npos) << dir.Read("err.txt");
  dir.Write("two.prn", "1\x0c" "2\x0c");
  // Written again because the run with --max-sheets=1 above succeeded and replaced it.
  dir.Write("kept.pdf", "the last job");
  // Built by hand, as the print helper always passes job.prn, and this case needs a job of two
  // sheets.
  std::string line = "'" YORLA_BUILD_DIR "/yorla-render' --max-sheets=1 --print-to='" +
                     (dir / "kept.pdf") + "' '" + (dir / "two.prn") + "' 2>/dev/null";
  int status = std::system(line.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, escp::kExitTooManySheets);
  EXPECT_EQ(dir.Read("kept.pdf"), "the last job") << "a job not written leaves it";
}

// A server that takes the connection and never answers: the job is refused after the
// timeout, not held for ever, and its PDF is kept.
TEST(RenderCommand, PrintingGivesUpOnAServerThatNeverAnswers) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // The zeroed port lets the system choose a free one at bind; getsockname then reads it back for
  // CUPS_SERVER.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 8), 0);  // connections wait in the backlog, never accepted
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  TempDir dir;
  dir.Write("job.prn", "A page\x0c");
  std::string line = "CUPS_SERVER=127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + " '" +
                     YORLA_BUILD_DIR + "/yorla-render' --print=q --timeout 1 --keep '" +
                     dir.Path() + "' '" + (dir / "job.prn") + "' 2>'" + (dir / "err.txt") + "'";
  int status = std::system(line.c_str());
  // Kept open until the program has ended, or the connection would be refused instead of left
  // waiting. Closed before the assertions, which return from the test when they fail.
  close(listener);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << dir.Read("err.txt");
  EXPECT_EQ(dir.Read("job.pdf").substr(0, 5), "%PDF-") << dir.Read("err.txt");
  EXPECT_NE(dir.Read("err.txt").find("kept as"), std::string::npos) << dir.Read("err.txt");
}

}  // namespace
