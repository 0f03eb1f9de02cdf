// Printing a job into a PDF file.
#include "escp/tool/pdf_job.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <random>

#include "escp/cairo_pages.h"
#include "escp/interpreter.h"

namespace {

constexpr int kLetterWidthMm = 216;  // LC_PAPER's width of US letter (A4 is 210)
// Only a name already taken uses up another attempt; other open errors end the search at once.
constexpr int kNameAttempts = 100;

// Reads errno as it stands, so it has to be called before anything else can change it.
std::string Reason(const std::string& path) { return path + ": " + std::strerror(errno); }

}  // namespace

bool LocaleUsesLetter() {
  const char* paper = std::setlocale(LC_PAPER, "");
  if (paper == nullptr) return false;
  // glibc answers the paper's size in millimetres, as a number in the pointer's place.
  int width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
  // The width has to be read before this line, which puts the category back to the one a C program
  // starts with.
  std::setlocale(LC_PAPER, "C");
  return width == kLetterWidthMm;
}

bool ReplaceFileWhole(const std::string& path, const std::vector<uint8_t>& pdf,
                      std::string& error) {
  size_t slash = path.rfind('/');
  // "out/a.pdf" gives "out", "/a.pdf" gives "/" and "a.pdf" gives ".". The temporary file goes
  // into this directory because rename cannot cross file systems.
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat old;
  bool replaces = stat(path.c_str(), &old) == 0;
  // A rename would put a plain file in the place of a device or a pipe, so these are refused
  // before anything is created.
  if (replaces && !S_ISREG(old.st_mode)) {
    error = path + ": not a regular file";
    return false;
  }
  std::random_device random;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temp = dir + "/." + base + "." + std::to_string(random() % 1000000) + ".tmp";
    // O_EXCL makes a taken name fail with EEXIST instead of opening that file. A replacement
    // starts at 0600, so nobody else can open it before its final mode is set.
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
              replaces ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = Reason(dir);
    return false;
  }
  if (replaces) {
    // The access of the file it replaces: its group where this user may give it (else the
    // group gets no more than others), its mode without set-ID bits.
    struct stat cur;
    if (fstat(fd, &cur) == 0 && cur.st_gid != old.st_gid) (void)!fchown(fd, -1, old.st_gid);
    mode_t mode = old.st_mode & 0666;
    // Asked again, since the fchown may have been refused. If the group still differs, 0664
    // becomes 0644 and 0660 becomes 0600.
    if (fstat(fd, &cur) == 0 && cur.st_gid != old.st_gid) {
      mode = (mode & ~static_cast<mode_t>(070)) | (mode & ((mode & 07) << 3));
    }
    (void)!fchmod(fd, mode);
  }
  size_t done = 0;
  bool ok = true;
  while (ok && done < pdf.size()) {
    ssize_t n = write(fd, pdf.data() + done, pdf.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, and Reason needs one for its message.
      if (n == 0) errno = ENOSPC;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that a crash cannot leave the final name on data that never
  // reached the disk.
  if (ok && fsync(fd) != 0) ok = false;
  if (!ok) error = Reason(path);
  // The descriptor is closed in any case, but its error counts only when nothing failed earlier,
  // which keeps the first reason.
  if (close(fd) != 0 && ok) {
    ok = false;
    error = Reason(path);
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = Reason(path);
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool InterpretOnItsPaper(const escp::RenderRequest& request, const uint8_t* font8x16,
                         escp::Options& opt, escp::Document& doc,
                         std::vector<std::string>& messages) {
  std::string bytes, error;
  if (!escp::ReadRenderInput(request, bytes, error)) {
    messages.push_back(error);
    return false;
  }
  escp::RenderRequest asked = request;
  if (!asked.PaperGiven) asked.PaperSize = LocaleUsesLetter() ? escp::Paper::Letter : escp::Paper::A4;
  opt = escp::RenderOptions(asked, bytes, font8x16);
  doc = escp::Interpret(bytes, opt);
  return true;
}

int RunPrintTo(const escp::RenderRequest& request, const uint8_t* font8x16,
               std::vector<std::string>& messages) {
  escp::Options opt;
  escp::Document doc;
  if (!InterpretOnItsPaper(request, font8x16, opt, doc, messages)) return 1;
  for (const std::string& w : doc.Warnings) messages.push_back("warning: " + w);
  // With a limit of 3, 3 sheets pass and 4 are refused, before the target file is touched.
  if (request.MaxSheets > 0 && doc.Pages.size() > static_cast<size_t>(request.MaxSheets)) {
    messages.push_back("the job has " + std::to_string(doc.Pages.size()) +
                       " sheets, more than --max-sheets " + std::to_string(request.MaxSheets));
    return escp::kExitTooManySheets;
  }
  std::vector<uint8_t> pdf;
  std::string error;
  // The file is replaced only once the whole PDF is in memory; either step leaves its reason in
  // `error`.
  if (!escp::WritePdf(doc, opt.PaperSize, pdf, error, escp::RenderTitle(request)) ||
      !ReplaceFileWhole(request.PrintTo, pdf, error)) {
    messages.push_back(error);
    return 1;
  }
  return 0;
}
