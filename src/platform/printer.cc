// Printer port 0 (BIOS interrupt 17h): bytes go to a host file (appended to) or a printer
// device, opened when the first byte is sent; a printer device reports its status. A device or
// a pipe is written to without blocking: what it cannot take yet waits in a spool, and the
// printer shows busy meanwhile, as a real one does while its buffer is full.
#include <fcntl.h>
#include <poll.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/charset.h"
#include "platform/pc_state.h"
#include "platform/platform_options.h"

namespace {

constexpr const char kDefaultPrinterFile[] = "lpt1.prn";
constexpr unsigned kUsbPrinterMajor = 180;  // /dev/usb/lpN
constexpr uint8_t kNotBusy = 0x80;
constexpr int kSpoolDrainMs = 3000;  // how long closing waits for a slow device to take the rest

void DropTarget() {
  if (Pc.PrinterFd >= 0) close(Pc.PrinterFd);
  Pc.PrinterFd = -1;
  Pc.PrinterSpool.clear();
}

// Writes what the spool holds as far as the target takes it now.
void WriteSpool() {
  while (!Pc.PrinterSpool.empty() && Pc.PrinterFd >= 0) {
    ssize_t n = write(Pc.PrinterFd, Pc.PrinterSpool.data(), Pc.PrinterSpool.size());
    if (n > 0) {
      Pc.PrinterSpool.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return;  // full for now
    Pc.PrinterFailed = true;
    DropTarget();
  }
}

bool OpenTarget() {
  if (Pc.PrinterFd >= 0) return true;
  if (Pc.PrinterPath.empty()) return false;
  struct stat st;
  int flags = O_WRONLY | O_CLOEXEC;
  bool exists = stat(Pc.PrinterPath.c_str(), &st) == 0;
  bool device = exists && S_ISCHR(st.st_mode);
  if (exists && (device || S_ISFIFO(st.st_mode))) flags |= O_NONBLOCK;
  if (!device) flags |= O_APPEND | O_CREAT;
  do {
    Pc.PrinterFd = open(Pc.PrinterPath.c_str(), flags, 0666);
  } while (Pc.PrinterFd < 0 && errno == EINTR);
  Pc.PrinterFailed = Pc.PrinterFd < 0;
  Pc.PrinterIsDevice = device;
  Pc.PrinterIsUsb = device && major(st.st_rdev) == kUsbPrinterMajor;
  return !Pc.PrinterFailed;
}

// The BIOS status byte of the target as it is now: busy while the spool holds bytes. A file or
// a device is ready unless its last open or write failed (each byte tries again; asking the
// status does not, so a device whose writes fail is not opened again and called ready).
uint8_t TargetStatus() {
  // A job converted at its end (a CUPS queue's, a PDF file's) is collected meanwhile.
  if (Pc.PrinterPath.empty() || Pc.PrinterCups || Pc.PrinterPdf) return kPrinterReady;
  WriteSpool();
  if (!Pc.PrinterSpool.empty()) return static_cast<uint8_t>(kPrinterReady & ~kNotBusy);
  if (Pc.PrinterFd < 0) {
    if (Pc.PrinterFailed) return kPrinterIoError;
    // Not open yet: a device is opened to be asked.
    struct stat st;
    bool device = stat(Pc.PrinterPath.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
    if (!device) return kPrinterReady;
    if (!OpenTarget()) return kPrinterIoError;
  }
  if (!Pc.PrinterIsDevice) return Pc.PrinterFailed ? kPrinterIoError : kPrinterReady;
  int status = 0;
  if (ioctl(Pc.PrinterFd, LPGETSTATUS, &status) != 0) return kPrinterReady;  // cannot tell
  // The parallel port's status lines: busy and acknowledge are inverted, error is active low.
  uint8_t bios = static_cast<uint8_t>((status & 0xF8) ^ 0x48);
  if (Pc.PrinterIsUsb) bios |= kNotBusy;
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
  Pc.PrinterPdf = false;
  Pc.PrinterPdfPath.clear();
  Pc.PrinterPaper.clear();
  Pc.PrinterJob.clear();
  Pc.PrinterKeepDir.clear();
  PcDropPrinterJobs();
}

std::string PrinterTarget(const std::string& printerOption, const std::string& startDir) {
  std::string path = printerOption.empty() ? kDefaultPrinterFile : printerOption;
  if (path.rfind(kCupsTargetPrefix, 0) == 0) return path;  // a queue, not a file
  std::string prefix;
  if (path.rfind(kPdfTargetPrefix, 0) == 0) {
    prefix = kPdfTargetPrefix;
    path = path.substr(prefix.size());
    if (path.empty()) return prefix;  // beside each printed text
  }
  if (path[0] == '/' || startDir.empty()) return prefix + path;
  return prefix + (startDir.back() == '/' ? startDir + path : startDir + "/" + path);
}

void PcSetPrinterPath(const std::string& path, const std::string& keepDir) {
  PcFlushPrinter();
  Pc.PrinterJob.clear();
  Pc.PrinterKeepDir = keepDir;
  Pc.PrinterCups = path.rfind(kCupsTargetPrefix, 0) == 0;
  Pc.PrinterPdf = path.rfind(kPdfTargetPrefix, 0) == 0;
  Pc.PrinterCupsQueue = Pc.PrinterCups ? path.substr(sizeof kCupsTargetPrefix - 1) : "";
  Pc.PrinterPdfPath = Pc.PrinterPdf ? path.substr(sizeof kPdfTargetPrefix - 1) : "";
  Pc.PrinterPath = Pc.PrinterCups || Pc.PrinterPdf ? "" : path;
}

void PcSetPrinterPaper(const std::string& paper) { Pc.PrinterPaper = paper; }

void PcFlushPrinter() {
  // A slow device gets a moment to take the rest; one that takes nothing loses it.
  for (int waited = 0; !Pc.PrinterSpool.empty() && Pc.PrinterFd >= 0 && waited < kSpoolDrainMs;
       waited += 10) {
    WriteSpool();
    struct pollfd p = {Pc.PrinterFd, POLLOUT, 0};
    if (!Pc.PrinterSpool.empty() && Pc.PrinterFd >= 0) poll(&p, 1, 10);
  }
  DropTarget();
  Pc.PrinterFailed = false;
}

void BiosPrinterDivert(std::vector<uint8_t>* into) { Pc.PrinterDivert = into; }

uint8_t BiosPrinterStatus() {
  if (Pc.PrinterDivert != nullptr) return kPrinterReady;
  uint8_t status = TargetStatus();
  return Pc.PrinterStatusOverride >= 0 ? static_cast<uint8_t>(Pc.PrinterStatusOverride) : status;
}

uint8_t BiosPrinterSend(uint8_t byte) {
  PcHost()->Busy();  // a long send (a font download) shows its busy text on the terminal
  if (Pc.PrinterDivert != nullptr) {
    Pc.PrinterDivert->push_back(byte);
    return kPrinterReady;
  }
  if (Pc.PrinterCapture != nullptr) Pc.PrinterCapture->push_back(byte);
  if (Pc.PrinterCups || Pc.PrinterPdf) Pc.PrinterJob.push_back(byte);
  if (!Pc.PrinterPath.empty() && OpenTarget()) {
    Pc.PrinterSpool.push_back(static_cast<char>(byte));
    Pc.PrinterFailed = false;
    WriteSpool();
  }
  return BiosPrinterStatus();
}
