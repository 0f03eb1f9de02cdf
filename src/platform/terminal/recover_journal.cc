// The journals listed and one recovered, without the editor.
#include "platform/terminal/recover_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/text_form.h"
#include "journal/journal_form.h"
#include "platform/dos_host_io.h"
#include "platform/dos_paths.h"
#include "platform/journal_store.h"
#include "platform/pc.h"

namespace {

// Lists the journals found, or replays one and writes its text to a new file beside the file it
// belongs to. Both ways go through Look, which reads a journal and decides whether it is what its
// name claims. Recover then refuses step by step, and a refusal leaves the disk as it was. The
// journal is deleted last, once WriteBeside has returned a name, so a failure on the way still
// leaves the changes recoverable.
constexpr int kFailed = 1;
constexpr int kRecoveryNames = 100;  // FILE.REC, .RE1 to .RE9, .R10 to .R99

std::string CurrentDir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

// What a journal says of itself, believed only when its name agrees with the file it names.
struct Listed {
  JournalFound Found;
  JournalReading Head;
  bool Ours = false;
};

Listed Look(const std::string& path) {
  Listed l;
  l.Found = JournalStoreFindAt(path);
  // Found is still filled in here: Recover tells a journal that is not there from one that cannot
  // be read by it.
  if (!l.Found.Readable) return l;
  l.Head = ReadJournalHeader(l.Found.Bytes);
  // A whole header is not enough: a journal renamed or copied to another name fails the second
  // test.
  l.Ours = l.Head.Verdict == JournalVerdict::Whole &&
           JournalStoreBelongs(path, l.Head.Base.DosPath);
  return l;
}

// Falls back to the DOS path when it maps to no host path, so a listed journal still names its
// file.
std::string FileOf(const Listed& l) {
  const std::string host = DosHostPath(l.Head.Base.DosPath);
  return host.empty() ? l.Head.Base.DosPath : host;
}

int List() {
  const std::vector<std::string> paths = JournalStoreList();
  if (paths.empty()) {
    std::printf("No journals of unsaved changes.\n");
    return 0;
  }
  for (const std::string& path : paths) {
    const Listed l = Look(path);
    if (!l.Ours) {
      std::printf("%s: not a journal this Yorla can read (left alone)\n", path.c_str());
      continue;
    }
    std::string state = l.Found.InUse ? "open in Yorla process " : "left by process ";
    state += std::to_string(l.Head.Base.Pid);
    // A process number means something only on its own machine, so another machine's name is
    // added.
    if (!l.Head.Base.Host.empty() && l.Head.Base.Host != JournalStoreMachine()) {
      state += " on " + l.Head.Base.Host;
    }
    std::printf("%s: unsaved changes of %s (%s)\n", FileOf(l).c_str(),
                JournalStoreTimeText(l.Found.MtimeSeconds).c_str(), state.c_str());
  }
  std::printf("yorla --recover FILE writes the text of FILE's journal beside it.\n");
  return 0;
}

// The text in the form its file is saved in: the own form (CR LF, TAB LF where word wrap ended
// a line, the end marks) or UTF-8 (LF).
std::string FileBytes(const std::vector<JournalLine>& text, bool ownForm) {
  std::string own;
  for (size_t i = 0; i < text.size(); ++i) {
    own += text[i].Chars;
    // The last line gets no line end, the end marks follow it directly: a soft "ab" and then "cd"
    // give ab, TAB LF, cd and the marks. Empty text gives the marks alone.
    if (i + 1 < text.size()) own += text[i].Soft ? "\t\n" : "\r\n";
  }
  own += "\x1a\x1a";
  return ownForm ? own : OwnToUtf8(own);
}

// Writes the bytes under the first free recovery name beside the file: its host path, or "".
std::string WriteBeside(const std::string& dosFile, const std::string& bytes, int& err) {
  // Reported as it stands when every name is taken, since a taken name only moves the loop on.
  err = EEXIST;
  for (int k = 0; k < kRecoveryNames; ++k) {
    // The extension keeps to three characters: 7 gives RE7, 42 gives R42, while 100 would give
    // R100.
    const std::string ext = k == 0 ? "REC" : (k < 10 ? "RE" : "R") + std::to_string(k);
    const std::string dos = DosDerivedName(dosFile, ext);
    if (dos.empty()) break;
    DosTarget t;
    if (ResolveDosPath(dos, DosWant::NewFile, t) != 0 || t.Host.empty()) break;
    // O_EXCL makes the test for a free name and the creation one step, so a file that appears in
    // between is never overwritten.
    const int fd = open(t.Host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      err = errno;
      return "";
    }
    err = WriteAll(fd, bytes.data(), bytes.size());
    // The text must be on disk before success is reported, because Recover deletes the journal on
    // the strength of it.
    if (err == 0 && fsync(fd) != 0) err = errno;
    // Closes after a failed write too, but keeps the first error.
    if (close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
      // Half a text must not pass for a recovered one, and the name becomes free again.
      unlink(t.Host.c_str());
      return "";
    }
    return t.Host;
  }
  return "";
}

int Recover(const std::string& name) {
  std::string host = name;
  if (host.empty() || host[0] != '/') host = CurrentDir() + "/" + host;
  const std::string dos = HostToDos(host);
  const std::string path = JournalStorePath(dos);
  const Listed l = path.empty() ? Listed{} : Look(path);
  if (!l.Found.There) {
    std::fprintf(stderr, "yorla: no journal of unsaved changes for %s\n", name.c_str());
    return kFailed;
  }
  // Comes before the test of Ours: a journal in use is refused whatever its header says.
  if (l.Found.InUse) {
    std::fprintf(stderr, "yorla: %s is open in another Yorla (process %d); nothing recovered\n",
                 name.c_str(), static_cast<int>(l.Head.Base.Pid));
    return kFailed;
  }
  if (!l.Ours) {
    std::fprintf(stderr, "yorla: the journal of %s cannot be read (%s); left alone\n",
                 name.c_str(),
                 l.Head.Verdict == JournalVerdict::Newer ? "a newer Yorla's" : "damaged or not Yorla's");
    return kFailed;
  }
  std::vector<JournalLine> text;
  // Look judged only the header; this goes through the records. A journal cut short still counts,
  // and the closing message says so.
  const JournalReading r = ReplayJournal(l.Found.Bytes, text);
  if (r.Verdict != JournalVerdict::Whole && r.Verdict != JournalVerdict::Cut) {
    std::fprintf(stderr, "yorla: the journal of %s is damaged; left alone\n", name.c_str());
    return kFailed;
  }
  if (!r.SelfContained) {
    // Its records change the file as it stood; only the editor reads a file as it reads it.
    std::fprintf(stderr,
                 "yorla: the journal of %s holds changes to the file: open it in yorla and "
                 "answer Y to recover them\n",
                 name.c_str());
    return kFailed;
  }
  int err = 0;
  const std::string written = WriteBeside(dos, FileBytes(text, l.Head.Base.OwnForm), err);
  if (written.empty()) {
    std::fprintf(stderr, "yorla: cannot write the recovered text beside %s: %s; the journal stays\n",
                 name.c_str(), std::strerror(err));
    return kFailed;
  }
  JournalStoreDelete(path);
  std::printf("The unsaved changes of %s%s were written to %s.\n",
              JournalStoreTimeText(l.Found.MtimeSeconds).c_str(),
              r.Verdict == JournalVerdict::Cut ? " (up to a journal cut short)" : "",
              written.c_str());
  return 0;
}

}  // namespace

int RecoverJournals(const CommandLine& cl) {
  return cl.Params.empty() ? List() : Recover(cl.Params[0]);
}
