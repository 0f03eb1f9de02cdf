// Printing a job through CUPS: render, submit, or keep the PDF when CUPS refuses it.
#include "escp/tool/cups_job.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>

#include "escp/cairo_pages.h"
#include "escp/interpreter.h"

// Prints a captured stream by rendering it to a PDF in memory and handing that to CUPS, with
// RunPrint leading the steps. Both exchanges with the server, asking for the queue's paper and
// submitting the job, run in forked children through RunWithin, so a silent server can be cut off
// by killing the child. A child passes back only its exit code; anything else it learns stays with
// it. When the paper question gets no answer the submission is not tried, and an unprinted job can
// still be saved by KeepJobPdf.
bool CupsQueueUsesLetter(const std::string& queue) {
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  cups_dest_t* dest = cupsGetDest(queue.empty() ? nullptr : queue.c_str(), nullptr, n, dests);
  bool letter = false;
  if (dest != nullptr) {
    // The first of these options that is set decides, even when a later one differs. The value is
    // lowercased for the search, so "Letter" and "na_letter_8.5x11in" both match, while
    // "iso_a4_210x297mm" does not. With none set the answer is false.
    for (const char* name : {"media", "media-default", "PageSize"}) {
      const char* media = cupsGetOption(name, dest->num_options, dest->options);
      if (media == nullptr) continue;
      std::string m = media;
      for (char& c : m) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      letter = m.find("letter") != std::string::npos;
      break;
    }
  }
  cupsFreeDests(n, dests);
  return letter;
}

namespace {

// A queue that asks for a password refuses the job: nothing may prompt on the terminal, which
// belongs to the editor.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

constexpr int kGaveUp = -1;  // RunWithin: the exchange did not end in time (or could not run)
// Travels as a child's exit code, so it must lie within 0 to 255 and differ from the 0 that means
// A4.
constexpr int kLetterPaper = 10;

// Runs `exchange` in a child process and yields its result (0..255), or kGaveUp when it has
// not ended after `seconds` (it is then stopped).
int RunWithin(int seconds, const std::function<int()>& exchange) {
  // The child inherits a copy of unflushed stdio buffers, and its own flush would write that text
  // a second time.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return kGaveUp;
  if (pid == 0) {
    int code = exchange();
    std::fflush(nullptr);
    // _exit skips the parent's exit handlers and stdio clean-up in the child, hence the explicit
    // flush just before it.
    _exit(code);
  }
  // A pidfd becomes readable when the process ends, which lets poll wait for the child with a time
  // limit; waitpid has none.
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  // Starts as "ended" so that without a pidfd the status from waitpid is what counts.
  int ready = 1;
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    do {
      ready = poll(&p, 1, seconds * 1000);
    } while (ready < 0 && errno == EINTR);
    close(fd);
    if (ready == 0) kill(pid, SIGKILL);
  }
  int status = 0;
  // Also runs after a kill, so that no zombie is left behind.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kGaveUp;
  }
  // A child stopped by a signal has no exit code and counts as given up, the same as one that ran
  // out of time.
  return ready != 0 && WIFEXITED(status) ? WEXITSTATUS(status) : kGaveUp;
}

std::string QueueName(const std::string& queue) {
  return queue.empty() ? std::string("the default queue") : queue;
}

}  // namespace

bool SubmitCupsPdf(const std::string& queue, const std::string& title,
                   const std::vector<uint8_t>& pdf, std::string& error) {
  const char* dest = queue.empty() ? cupsGetDefault2(CUPS_HTTP_DEFAULT) : queue.c_str();
  if (dest == nullptr) {
    error = "no default printer";
    return false;
  }
  std::string name = dest;  // cupsGetDefault2's buffer does not outlive the next call
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) {
    error = cupsLastErrorString();
    return false;
  }
  // The chain stops at the first failure, so data is sent only after the document was opened. The
  // 1 marks it as the job's last document.
  bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), CUPS_FORMAT_PDF,
                              1) == HTTP_STATUS_CONTINUE &&
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(pdf.data()),
                                 pdf.size()) == HTTP_STATUS_CONTINUE;
  ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
  // IPP status values up to IPP_STATUS_OK_CONFLICTING are forms of success; the errors lie above
  // it.
  if (!ok || finished > IPP_STATUS_OK_CONFLICTING) {
    // Read before the cancel below, whose own request would replace the last error. The cancel
    // keeps a half-sent job from staying in the queue.
    error = cupsLastErrorString();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
    return false;
  }
  return true;
}

namespace {

// Gives the open file `fd` the access of the file `like`: its owner (root only), its group
// where this user may give it, its mode without set-ID bits; where the group differs the
// group's bits are cut to the others'.
void TakeAccessOf(int fd, const std::string& like) {
  struct stat model, cur;
  if (stat(like.c_str(), &model) != 0 || fstat(fd, &cur) != 0) return;
  uid_t uid = geteuid() == 0 && cur.st_uid != model.st_uid ? model.st_uid : static_cast<uid_t>(-1);
  gid_t gid = cur.st_gid != model.st_gid ? model.st_gid : static_cast<gid_t>(-1);
  if (uid != static_cast<uid_t>(-1) || gid != static_cast<gid_t>(-1)) (void)!fchown(fd, uid, gid);
  if (fstat(fd, &cur) != 0) return;
  mode_t mode = model.st_mode & 0666;
  if (cur.st_gid != model.st_gid) {
    mode = (mode & ~static_cast<mode_t>(070)) | (mode & ((mode & 07) << 3));
  }
  (void)!fchmod(fd, mode);
}

}  // namespace

std::string KeepJobPdf(const std::string& dir, const std::string& title,
                       const std::vector<uint8_t>& pdf, const std::string& like) {
  std::string base = title.substr(title.find_last_of("/\\:") + 1);
  base = base.substr(0, base.rfind('.'));
  std::string stem;
  for (unsigned char c : base) {
    stem += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(std::tolower(c)) : '_';
  }
  if (stem.empty()) stem = "print";
  std::string prefix = dir.empty() ? "" : (dir.back() == '/' ? dir : dir + "/");
  for (int n = 0; n < 1000; ++n) {
    std::string path = prefix + stem;
    if (n > 0) path.append("-").append(std::to_string(n));
    path += ".pdf";
    // Made for its owner alone until it has the access it is to have.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  like.empty() ? 0666 : 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return "";
    if (!like.empty()) TakeAccessOf(fd, like);  // failing that, it stays its owner's alone
    size_t done = 0;
    while (done < pdf.size()) {
      ssize_t w = write(fd, pdf.data() + done, pdf.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    bool closed = close(fd) == 0;
    if (done != pdf.size() || !closed) {
      unlink(path.c_str());
      return "";
    }
    return path;
  }
  return "";
}

int RunPrint(const escp::RenderRequest& request, const uint8_t* font8x16,
             std::vector<std::string>& messages) {
  std::string bytes, error;
  if (!escp::ReadRenderInput(request, bytes, error)) {
    messages.push_back(error);
    return 1;
  }
  if (bytes.empty()) return 0;  // nothing was sent: no sheet to print
  cupsSetPasswordCB2(NoPassword, nullptr);
  escp::RenderRequest asked = request;
  bool answers = true;
  if (!asked.PaperGiven) {
    int paper = RunWithin(request.TimeoutSeconds, [&] {
      return CupsQueueUsesLetter(request.Queue) ? kLetterPaper : 0;
    });
    answers = paper != kGaveUp;
    asked.PaperSize = paper == kLetterPaper ? escp::Paper::Letter : escp::Paper::A4;
  }
  escp::Options opt = escp::RenderOptions(asked, bytes, font8x16);
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (request.MaxSheets > 0) {
    // Counted first, each sheet let go at once: a job refused for its size is never drawn.
    escp::Document counted = escp::Interpret(data, bytes.size(), opt, [](const escp::Page&) {});
    if (counted.Sheets > static_cast<size_t>(request.MaxSheets)) {
      for (const std::string& w : counted.Warnings) messages.push_back("warning: " + w);
      messages.push_back("the job has " + std::to_string(counted.Sheets) +
                         " sheets, more than --max-sheets " + std::to_string(request.MaxSheets));
      return escp::kExitTooManySheets;
    }
  }
  std::string title = escp::RenderTitle(asked);
  std::vector<uint8_t> pdf;
  escp::PdfWriter writer;
  escp::BeginPdf(writer, opt.PaperSize, pdf, title);
  // Each sheet is drawn as the printer ejects it and then let go.
  escp::PageSink draw = [&](const escp::Page& page) { escp::AddPdfPage(writer, page, font8x16); };
  escp::Document doc = escp::Interpret(data, bytes.size(), opt, draw);
  for (const std::string& w : doc.Warnings) messages.push_back("warning: " + w);
  if (!escp::EndPdf(writer, error)) {
    messages.push_back(error);
    return 1;
  }
  int sent = kGaveUp;
  if (answers) {
    sent = RunWithin(request.TimeoutSeconds, [&] {
      std::string refused;
      if (SubmitCupsPdf(request.Queue, title, pdf, refused)) return 0;
      std::fprintf(stderr, "yorla-render: %s: %s\n", QueueName(request.Queue).c_str(),
                   refused.c_str());
      return 1;
    });
  }
  if (sent == 0) return 0;
  if (sent == kGaveUp) {
    messages.push_back(QueueName(request.Queue) + ": CUPS did not answer within " +
                       std::to_string(request.TimeoutSeconds) + " seconds");
  }
  if (!request.KeepDir.empty()) {
    std::string kept = KeepJobPdf(request.KeepDir, title, pdf, request.KeepLike);
    messages.push_back(kept.empty() ? "the PDF could not be kept in " + request.KeepDir
                                    : "kept as " + kept);
  }
  return 1;
}
