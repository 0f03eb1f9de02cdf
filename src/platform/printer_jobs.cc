// The jobs of a printer target that needs a conversion: each finished job is handed to the
// render program and runs in the background, one at a time and in order, while the editor goes
// on taking keys; the editor learns each job's outcome when it looks (BiosPrinterJobOutcome).
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/utf8.h"
#include "platform/dos_names.h"
#include "platform/dos_paths.h"
#include "platform/pc_state.h"
#include "platform/render_program.h"

namespace {

// The program gives up on a silent server by itself (a few tens of seconds for each exchange);
// past this a run is stopped, whatever holds it, and the job counts as not printed. A job the
// user has asked to print whole, however many sheets it has, may take as long as it takes.
constexpr int kPrintLimitMs = 180 * 1000;
constexpr const char kMaxSheetsOption[] = "--max-sheets=";

// The title in UTF-8: the editor's own bytes through its character set.
std::string Utf8Title(const std::string& title) {
  std::string out;
  for (unsigned char c : title) AppendUtf8(out, kCharsetUnicode[c]);
  return out;
}

void DropFirstJob() {
  DropRenderRun(Pc.PrinterJobs.front().Run);
  Pc.PrinterJobs.pop_front();
}

// Starts the first job when none runs; a job that cannot be started is dropped as not printed.
// False when the first job could not be started (the caller reports it).
bool StartFirstJob() {
  if (Pc.PrinterJobs.empty()) return true;
  PcPrintJob& job = Pc.PrinterJobs.front();
  if (job.Started) return true;
  job.Started = StartRenderRun(RenderProgramPath(), job.Args, job.Run);
  return job.Started;
}

// The host path of the printed text `title`, or "" when it is not (or no longer) a file.
std::string PrintedFile(const std::string& title) {
  DosTarget printed;
  if (ResolveDosPath(title, DosWant::File, printed) != 0 || !printed.Exists || printed.IsDir) {
    return "";
  }
  return printed.Host;
}

// The job's title: the printed text's own name as the user knows it (its name on the host), never
// the DOS path; a text that is not there any more gets the path's last part in lower case, as
// new files are named.
std::string JobTitle(const std::string& title) {
  std::string host = PrintedFile(title);
  if (!host.empty()) return host.substr(host.rfind('/') + 1);
  return Utf8Title(AsciiLower(title.substr(title.find_last_of("\\/:") + 1)));
}

// NAME.pdf beside the printed text NAME.EXT (in the start directory when the text is not a file
// any more); a text that is a PDF itself gets NAME.pdf.pdf, never its own name.
std::string PdfBeside(const std::string& title) {
  std::string text = PrintedFile(title);
  if (text.empty()) {
    std::string name = title.substr(title.find_last_of("\\/:") + 1);
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::string dir = Pc.PrinterKeepDir.empty() ? "." : Pc.PrinterKeepDir;
    text = dir + (dir.back() == '/' ? "" : "/") + (name.empty() ? "print" : name);
  }
  size_t slash = text.rfind('/');
  size_t dot = text.rfind('.');
  std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)
                         ? text.substr(0, dot)
                         : text;
  std::string pdf = stem + ".pdf";
  return pdf == text ? text + ".pdf" : pdf;
}

}  // namespace

std::string PcPrinterDestination(const std::string& title) {
  if (Pc.PrinterCups) {
    return Pc.PrinterCupsQueue.empty() ? "the CUPS default printer" : "CUPS queue " + Pc.PrinterCupsQueue;
  }
  const std::string path = Pc.PrinterPdf ? (Pc.PrinterPdfPath.empty() ? PdfBeside(title) : Pc.PrinterPdfPath)
                                         : Pc.PrinterPath;
  return InEditorBytes(path.substr(path.rfind('/') + 1));  // as the screen shows it
}

uint8_t BiosPrinterEndJob(const std::string& title, int pins, int askOverSheets) {
  if (Pc.PrinterDivert != nullptr) return kPrinterReady;  // a stream only looked at
  if (!Pc.PrinterCups && !Pc.PrinterPdf) return kPrinterReady;  // a file or a device
  std::vector<uint8_t> bytes;
  bytes.swap(Pc.PrinterJob);
  if (bytes.empty()) return kPrinterReady;  // nothing was sent: no sheet to print
  PcPrintJob job;
  if (Pc.PrinterPdf) {
    std::string path = Pc.PrinterPdfPath.empty() ? PdfBeside(title) : Pc.PrinterPdfPath;
    job.Args = {"--print-to=" + path};
  } else {
    job.Args = {"--print=" + Pc.PrinterCupsQueue};
  }
  job.Args.push_back("--title=" + JobTitle(title));
  job.Args.push_back("--pins=" + std::to_string(pins));
  if (!Pc.PrinterPaper.empty()) job.Args.push_back("--paper=" + Pc.PrinterPaper);
  if (Pc.PrinterCups && !Pc.PrinterKeepDir.empty()) {
    job.Args.push_back("--keep=" + Pc.PrinterKeepDir);
    // A refused job's PDF is as private as the file printed.
    std::string printed = PrintedFile(title);
    if (!printed.empty()) job.Args.push_back("--keep-like=" + printed);
  }
  if (askOverSheets > 0) job.Args.push_back(kMaxSheetsOption + std::to_string(askOverSheets));
  job.Args.push_back("--");
  job.Args.push_back("-");
  job.Run.LimitMs = kPrintLimitMs;
  if (RenderProgramPath().empty()) return kPrinterIoError;
  job.Run.Stream = RenderJobStream(bytes);
  if (job.Run.Stream < 0) return kPrinterIoError;
  Pc.PrinterJobs.push_back(std::move(job));
  if (Pc.PrinterJobs.size() == 1 && !StartFirstJob()) {
    DropFirstJob();
    return kPrinterIoError;
  }
  return kPrinterReady;
}

PrinterJobOutcome BiosPrinterJobOutcome() {
  if (Pc.PrinterJobs.empty() || Pc.PrinterJobs.front().Asking) return PrinterJobOutcome::None;
  PcPrintJob& job = Pc.PrinterJobs.front();
  PrinterJobOutcome outcome = PrinterJobOutcome::Failed;
  int code = -1;
  if (job.Started && !RenderRunEnded(job.Run, code)) return PrinterJobOutcome::None;
  if (job.Started && code == kRenderTooManySheets) {
    job.Asking = true;
    return PrinterJobOutcome::ManySheets;
  }
  if (job.Started && code == 0) outcome = PrinterJobOutcome::Printed;
  DropFirstJob();
  StartFirstJob();  // the next job; one that cannot start is the next outcome, a failure
  return outcome;
}

void BiosPrinterGoOn(bool printAll) {
  if (Pc.PrinterJobs.empty() || !Pc.PrinterJobs.front().Asking) return;
  PcPrintJob& job = Pc.PrinterJobs.front();
  if (!printAll) {
    DropFirstJob();
  } else {
    std::vector<std::string> args;
    for (const std::string& a : job.Args) {
      if (a.rfind(kMaxSheetsOption, 0) != 0) args.push_back(a);
    }
    job.Args = args;
    job.Asking = false;
    job.Started = false;
    job.Run.LimitMs = 0;
  }
  StartFirstJob();  // a failure to start comes as the job's outcome
}

bool BiosPrinterJobsPending() {
  return !Pc.PrinterJobs.empty() && !Pc.PrinterJobs.front().Asking;
}

bool PcPrinterJobRunning() { return !Pc.PrinterJobs.empty() && Pc.PrinterJobs.front().Started; }

void PcDropPrinterJobs() {
  while (!Pc.PrinterJobs.empty()) DropFirstJob();
}

int HostShowPreview(const std::vector<uint8_t>& stream, int pins, const std::string& title) {
  std::string program = RenderProgramPath();
  if (program.empty()) return kPreviewNoProgram;
  std::vector<std::string> args = {"--preview", "--title=" + Utf8Title(title),
                                   "--pins=" + std::to_string(pins)};
  if (!Pc.PrinterPaper.empty()) args.push_back("--paper=" + Pc.PrinterPaper);
  args.push_back("--");
  args.push_back("-");
  int input = RenderJobStream(stream);
  if (input < 0) return -1;
  int code = PcHost()->RunOnTerminal(program, args, input);
  close(input);
  return code;
}
