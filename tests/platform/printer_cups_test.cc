// The CUPS printer target: a job's bytes are collected while the printer shows "not busy", and
// at the job's end printed as one PDF through CUPS, or kept beside the start directory when CUPS
// refuses them.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_paths.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/platform_options.h"
#include "platform/render_program.h"
#include "support/pdf_info.h"
#include "support/private_cups.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

constexpr uint8_t kReady = 0x90;

void Send(const std::string& bytes) {
  for (char c : bytes) EXPECT_EQ(BiosPrinterSend(static_cast<uint8_t>(c)), kReady);
}

using test_support::PdfInfo;

int PdfPages(const std::string& path) {
  std::string pages = PdfInfo(path, "Pages");
  return pages == "?" ? -1 : std::atoi(pages.c_str());
}

// The outcome of the job handed on last, once it has ended (a minute at most).
PrinterJobOutcome Outcome() {
  for (int waited = 0; waited < 60000; waited += 10) {
    PrinterJobOutcome outcome = BiosPrinterJobOutcome();
    if (outcome != PrinterJobOutcome::None) return outcome;
    usleep(10000);
  }
  return PrinterJobOutcome::None;
}

const std::string kTwoPages = "\x1b@First page\r\n\x0cSecond page\r\n\x0c"s;

TEST(CupsPrinter, TheTargetIsAQueueNotAFile) {
  EXPECT_EQ(PrinterTarget("cups:", "/home/ann"), "cups:");
  EXPECT_EQ(PrinterTarget("cups:laser", "/home/ann"), "cups:laser");
  EXPECT_EQ(PrinterTarget("cupsfile", "/home/ann"), "/home/ann/cupsfile");
  // A PDF file's path is taken from the start directory, as a file target's is.
  EXPECT_EQ(PrinterTarget("pdf:", "/home/ann"), "pdf:");
  EXPECT_EQ(PrinterTarget("pdf:out.pdf", "/home/ann"), "pdf:/home/ann/out.pdf");
  EXPECT_EQ(PrinterTarget("pdf:/tmp/out.pdf", "/home/ann"), "pdf:/tmp/out.pdf");
}

TEST(CupsPrinter, ARefusedJobIsKeptAsAPdfInTheStartDirectory) {
  TempDir dir;
  setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // nothing listens there
  cupsSetServer(nullptr);
  Headless pc({.Args = {"--printer=cups:nowhere"}, .StartDir = dir.Path()});
  EXPECT_EQ(BiosPrinterStatus(), kReady);
  EXPECT_EQ(BiosPrinterEndJob("C:\\DOCS\\LETTER.TXT", 9), kReady) << "an empty job prints nothing";
  EXPECT_FALSE(dir.Exists("letter.pdf"));
  Send(kTwoPages);
  EXPECT_EQ(BiosPrinterEndJob("C:\\DOCS\\LETTER.TXT", 9), kReady) << "handed on";
  EXPECT_TRUE(BiosPrinterJobsPending());
  EXPECT_EQ(Outcome(), PrinterJobOutcome::Failed) << "the editor's printer fault";
  EXPECT_FALSE(BiosPrinterJobsPending());
  EXPECT_EQ(dir.Read("letter.pdf").substr(0, 5), "%PDF-");
  int pages = PdfPages(dir / "letter.pdf");
  if (pages >= 0) { EXPECT_EQ(pages, 2); }
  // Titled with the file's name as the user knows it, never the DOS path (a text no longer
  // there: the path's last part in lower case, as new files are named).
  if (pages >= 0) { EXPECT_EQ(PdfInfo(dir / "letter.pdf", "Title"), "letter.txt"); }
  EXPECT_FALSE(dir.Exists("lpt1.prn")) << "no file target beside the queue";
  // The next job starts empty, and a second refusal does not write over the first PDF.
  EXPECT_EQ(BiosPrinterStatus(), kReady);
  Send("One page\x0c");
  EXPECT_EQ(BiosPrinterEndJob("C:\\DOCS\\LETTER.TXT", 24), kReady);
  EXPECT_EQ(Outcome(), PrinterJobOutcome::Failed);
  pages = PdfPages(dir / "letter-1.pdf");
  if (pages >= 0) { EXPECT_EQ(pages, 1); }
  if (pages >= 0) { EXPECT_EQ(PdfPages(dir / "letter.pdf"), 2); }
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// The editor hands its jobs to yorla-render: the program itself loads neither cairo nor CUPS
// (they cost every session their memory and start-up time).
TEST(CupsPrinter, TheEditorLoadsNeitherCairoNorCups) {
  FILE* p = popen(("ldd '" YORLA_BUILD_DIR "/yorla' 2>/dev/null"), "r");
  ASSERT_NE(p, nullptr);
  std::string libs;
  char line[512];
  while (std::fgets(line, sizeof line, p)) libs += line;
  pclose(p);
  ASSERT_NE(libs.find("libc.so"), std::string::npos) << "ldd gave: " << libs;
  EXPECT_EQ(libs.find("libcairo"), std::string::npos) << libs;
  EXPECT_EQ(libs.find("libcups"), std::string::npos) << libs;
  EXPECT_NE(RenderProgramPath(), "") << "yorla-render is built beside the programs";
}

// Without a program to hand it to, a job is a printer fault, never reported as printed.
TEST(CupsPrinter, AJobWithNoProgramToPrintItIsAFault) {
  TempDir dir;
  auto run = [&](const std::string& program, const std::vector<std::string>& args,
                 const std::vector<uint8_t>& job) {
    RenderRunRec r;
    r.Stream = RenderJobStream(job);
    EXPECT_GE(r.Stream, 0);
    if (!StartRenderRun(program, args, r)) {
      DropRenderRun(r);
      return -2;  // not started
    }
    int code = -1;
    for (int waited = 0; !RenderRunEnded(r, code) && waited < 10000; waited += 10) usleep(10000);
    DropRenderRun(r);
    return code;
  };
  EXPECT_EQ(run("", {}, {'A', '\x0c'}), -2);
  EXPECT_EQ(run(dir / "none", {}, {'A', '\x0c'}), -2);
  dir.Write("fails", "#!/bin/sh\nexit 3\n");
  chmod((dir / "fails").c_str(), 0755);
  EXPECT_EQ(run(dir / "fails", {}, {'A', '\x0c'}), 3);
  dir.Write("killed", "#!/bin/sh\nkill -9 $$\n");
  chmod((dir / "killed").c_str(), 0755);
  EXPECT_EQ(run(dir / "killed", {}, {'A'}), -1);
  // What the program is given: the job on its standard input and each argument as it is (no
  // shell between).
  dir.Write("takes", "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.args\"; cat >\"$0.job\"\n");
  chmod((dir / "takes").c_str(), 0755);
  EXPECT_EQ(run(dir / "takes", {"--print=la ser", "--title=C:\\$(X).TXT"}, {'A', 0, '\x0c'}), 0);
  EXPECT_EQ(dir.Read("takes.args"), "--print=la ser\n--title=C:\\$(X).TXT\n");
  EXPECT_EQ(dir.Read("takes.job"), "A\0\x0c"s);
}

// The program a CUPS job is handed to is given the queue, the title, the pins, the directory
// for a refused job and the sheets it may have unasked, each an argument of its own.
TEST(CupsPrinter, TheProgramIsToldTheJobsParticulars) {
  TempDir dir;
  Headless pc({.Args = {"--printer=cups:la ser"}, .StartDir = dir.Path()});
  Send("A\x0c");
  ASSERT_EQ(BiosPrinterEndJob("C:\\$(X).TXT", 24, 300), kReady);
  ASSERT_EQ(Pc.PrinterJobs.size(), 1u);
  EXPECT_EQ(Pc.PrinterJobs.front().Args,
            (std::vector<std::string>{"--print=la ser", "--title=$(x).txt", "--pins=24",
                                      "--keep=" + dir.Path(), "--max-sheets=300", "--", "-"}));
  Outcome();
  // A text that is there: its own name, in its own case (the DOS path shows it in capitals).
  dir.Write("Long Letter.txt", "A\r\n");
  Send("A\x0c");
  ASSERT_EQ(BiosPrinterEndJob(HostToDos(dir / "Long Letter.txt"), 9), kReady);
  ASSERT_FALSE(Pc.PrinterJobs.empty());
  EXPECT_EQ(Pc.PrinterJobs.back().Args[1], "--title=Long Letter.txt");
  Outcome();
}

TEST(CupsPrinter, AFileTargetTakesNoNoticeOfTheJobsEnd) {
  TempDir dir;
  Headless pc({.PrinterPath = dir / "out.prn"});
  Send("abc");
  EXPECT_EQ(BiosPrinterEndJob("A.TXT", 9), kReady);
  pc.SetPrinterStatus(0xB0);  // out of paper: the job's end does not report it a second time
  EXPECT_EQ(BiosPrinterEndJob("A.TXT", 9), kReady);
  EXPECT_EQ(dir.Read("out.prn"), "abc");
  EXPECT_EQ(dir.Read("a.pdf"), "");
}

TEST(CupsPrinter, AJobReachesARealQueueAsOnePdf) {
  PrivateCups cups;
  if (!cups.Ready()) GTEST_SKIP() << "no private CUPS server: " << cups.Why();
  cups.UseIt();
  TempDir dir;
  Headless pc({.Args = {"--printer=cups:q"}, .StartDir = dir.Path()});
  Send(kTwoPages);
  ASSERT_EQ(BiosPrinterEndJob("C:\\DOCS\\REPORT.TXT", 9), kReady) << cups.ErrorLog();
  ASSERT_EQ(Outcome(), PrinterJobOutcome::Printed) << cups.ErrorLog();
  std::string job = cups.WaitForJob(30);
  ASSERT_FALSE(job.empty()) << "no job reached the queue's device:\n" << cups.ErrorLog();
  EXPECT_EQ(ReadHostFile(job).substr(0, 5), "%PDF-");
  int pages = PdfPages(job);
  if (pages >= 0) { EXPECT_EQ(pages, 2); }
  EXPECT_FALSE(dir.Exists("report.pdf")) << "a printed job is not kept";
  EXPECT_EQ(PdfInfo(job, "Page size").substr(0, 19), "595.433 x 841.667 p") << "A4";
  // A queue whose default paper is US letter gets letter pages.
  PcSetPrinterPath("cups:letter", dir.Path());
  Send("Letter\x0c");
  EXPECT_EQ(BiosPrinterEndJob("C:\\DOCS\\REPORT.TXT", 9), kReady);
  EXPECT_EQ(Outcome(), PrinterJobOutcome::Printed) << cups.ErrorLog();
  job = cups.WaitForJob(30);
  ASSERT_FALSE(job.empty()) << cups.ErrorLog();
  EXPECT_EQ(PdfInfo(job, "Page size").substr(0, 11), "612 x 792 p") << "US letter";
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

}  // namespace
