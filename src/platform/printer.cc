// Printer port 0 (BIOS interrupt 17h): bytes go to a host file (appended to) or a printer
// device, opened when the first byte is sent; a printer device reports its status.
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/charset.h"
#include "platform/cups_job.h"
#include "platform/pc_state.h"
#include "platform/platform_options.h"

namespace {

constexpr const char kDefaultPrinterFile[] = "lpt1.prn";
constexpr unsigned kUsbPrinterMajor = 180;  // /dev/usb/lpN
constexpr uint8_t kNotBusy = 0x80;

bool IsCharDevice(const std::string& path, struct stat& st) {
  return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool OpenTarget() {
  if (Pc.PrinterFd >= 0) return true;
  if (Pc.PrinterPath.empty()) return false;
  struct stat st;
  int flags = O_WRONLY | O_CLOEXEC;
  if (!IsCharDevice(Pc.PrinterPath, st)) flags |= O_APPEND | O_CREAT;
  do {
    Pc.PrinterFd = open(Pc.PrinterPath.c_str(), flags, 0666);
  } while (Pc.PrinterFd < 0 && errno == EINTR);
  Pc.PrinterFailed = Pc.PrinterFd < 0;
  return !Pc.PrinterFailed;
}

// The BIOS status byte of the target as it is now. A file is ready unless its last open or
// write failed (each byte tries again).
uint8_t TargetStatus() {
  if (Pc.PrinterPath.empty() || Pc.PrinterCups) return kPrinterReady;  // a CUPS job collects
  struct stat st;
  if (!IsCharDevice(Pc.PrinterPath, st)) return Pc.PrinterFailed ? kPrinterIoError : kPrinterReady;
  if (!OpenTarget()) return kPrinterIoError;
  int status = 0;
  if (ioctl(Pc.PrinterFd, LPGETSTATUS, &status) != 0) return kPrinterReady;  // cannot tell
  // The parallel port's status lines: busy and acknowledge are inverted, error is active low.
  uint8_t bios = static_cast<uint8_t>((status & 0xF8) ^ 0x48);
  if (major(st.st_rdev) == kUsbPrinterMajor) bios |= kNotBusy;  // USB printers have no busy line
  return bios;
}

}  // namespace

void PcResetPrinter() {
  PcFlushPrinter();
  Pc.PrinterPath.clear();
  Pc.PrinterCapture = nullptr;
  Pc.PrinterStatusOverride = -1;
  Pc.PrinterCups = false;
  Pc.PrinterCupsQueue.clear();
  Pc.PrinterJob.clear();
  Pc.PrinterKeepDir.clear();
}

std::string PrinterTarget(const std::string& printerOption, const std::string& startDir) {
  std::string path = printerOption.empty() ? kDefaultPrinterFile : printerOption;
  if (path.rfind(kCupsTargetPrefix, 0) == 0) return path;  // a queue, not a file
  if (path[0] == '/' || startDir.empty()) return path;
  return startDir.back() == '/' ? startDir + path : startDir + "/" + path;
}

void PcSetPrinterPath(const std::string& path, const std::string& keepDir) {
  PcFlushPrinter();
  Pc.PrinterJob.clear();
  Pc.PrinterKeepDir = keepDir;
  Pc.PrinterCups = path.rfind(kCupsTargetPrefix, 0) == 0;
  if (Pc.PrinterCups) {
    Pc.PrinterCupsQueue = path.substr(sizeof kCupsTargetPrefix - 1);
    Pc.PrinterPath.clear();
  } else {
    Pc.PrinterCupsQueue.clear();
    Pc.PrinterPath = path;
  }
}

void PcFlushPrinter() {
  if (Pc.PrinterFd >= 0) close(Pc.PrinterFd);
  Pc.PrinterFd = -1;
  Pc.PrinterFailed = false;
}

uint8_t BiosPrinterStatus() {
  uint8_t status = TargetStatus();
  return Pc.PrinterStatusOverride >= 0 ? static_cast<uint8_t>(Pc.PrinterStatusOverride) : status;
}

uint8_t BiosPrinterSend(uint8_t byte) {
  if (Pc.PrinterCapture != nullptr) Pc.PrinterCapture->push_back(byte);
  if (Pc.PrinterCups) Pc.PrinterJob.push_back(byte);
  if (!Pc.PrinterPath.empty() && OpenTarget()) {
    ssize_t n;
    do {
      n = write(Pc.PrinterFd, &byte, 1);
    } while (n < 0 && errno == EINTR);
    Pc.PrinterFailed = n != 1;
    if (Pc.PrinterFailed) {
      close(Pc.PrinterFd);
      Pc.PrinterFd = -1;
    }
  }
  return BiosPrinterStatus();
}

namespace {

// The title in UTF-8: the editor's own bytes through its character set.
std::string Utf8Title(const std::string& title) {
  std::string out;
  for (unsigned char c : title) {
    char32_t u = kCharsetUnicode[c];
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace

uint8_t BiosPrinterEndJob(const std::string& title, int pins) {
  if (!Pc.PrinterCups) return kPrinterReady;  // a file or a device: nothing to do
  std::vector<uint8_t> job;
  job.swap(Pc.PrinterJob);
  if (job.empty()) return kPrinterReady;  // nothing was sent: no sheet to print
  std::vector<uint8_t> pdf;
  std::string error;
  std::string utf8 = Utf8Title(title);
  if (RenderJobPdf(job, pins, utf8, pdf, error) && SubmitCupsPdf(Pc.PrinterCupsQueue, utf8, pdf, error)) {
    return BiosPrinterStatus();
  }
  if (!pdf.empty()) KeepJobPdf(Pc.PrinterKeepDir, utf8, pdf);
  return kPrinterIoError;
}
