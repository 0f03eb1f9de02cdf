// Starting the DOS of a program run, and the program parameters it hands over.
#include "platform/dos_setup.h"

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/charset.h"
#include "platform/utf8.h"
#include "platform/dos_paths.h"
#include "platform/dos_state.h"

DosMachine Dos;

namespace {
bool ClosesAtExit = false;  // DosCloseAll is registered to run when the process exits
}  // namespace

namespace {

std::string SelfExecutable() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string CurrentHostDir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

// An absolute host path without a trailing "/" (the root stays "/").
std::string Absolute(const std::string& path) {
  std::string p = path;
  if (p.empty()) return p;
  if (p[0] != '/') {
    std::string cwd = CurrentHostDir();
    if (cwd.empty()) return "";
    p = HostJoin(cwd, p);
  }
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// A host name (UTF-8) in the editor's codes: each character by the code of its glyph, '?' for
// one the set has none for and for a byte that is no UTF-8.
std::string EditorCodesOf(const std::string& host) {
  std::string out;
  for (size_t i = 0; i < host.size();) {
    const Utf8StepRec step = Utf8Decode(host, i);
    const int code = step.Status == Utf8Status::Char && step.Char >= 32 ? CharsetCode(step.Char) : -1;
    out += code > 0 ? static_cast<char>(code) : '?';
    i += static_cast<size_t>(step.Used);
  }
  return out;
}

// A parameter that is a DOS switch ("/C") rather than a host path.
bool IsSwitch(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '/' || arg.find('/', 1) != std::string::npos) return false;
  struct stat st;
  return lstat(arg.c_str(), &st) != 0;
}

// A parameter as DOS hands it over. One that names an existing host file names exactly that
// file: by the name or alias DOS shows for it (the exact spelling before another case, a name
// that is not 8.3 by its alias, a backslash as part of the name). A path with ".." goes through
// the directories the kernel finds when ".." follows a linked directory, for a new file too
// (it is made where the kernel would make it). Any other keeps what was typed, with
// backslashes for the slashes of a host path and no "." components.
std::string ParamInDosForm(const std::string& arg, const std::string& start) {
  if (IsSwitch(arg)) return arg;
  bool hostPath = arg.find('/') != std::string::npos;
  std::string host = arg.empty() || arg[0] == '/' ? arg : HostJoin(start, arg);
  struct stat st;
  if (arg.empty() || (!hostPath && lstat(host.c_str(), &st) != 0)) return arg;
  bool up = false;
  size_t from = 0;
  while (from <= arg.size()) {
    size_t to = arg.find('/', from);
    if (to == std::string::npos) to = arg.size();
    up = up || arg.compare(from, to - from, "..") == 0;
    from = to + 1;
  }
  if (!up) return HostToDos(arg);
  size_t slash = host.rfind('/');
  std::string dir = slash == 0 ? std::string("/") : host.substr(0, slash);
  char real[PATH_MAX];
  if (realpath(dir.c_str(), real) == nullptr) return HostToDos(arg);
  return HostToDos(HostJoin(real, host.substr(slash + 1)));
}

}  // namespace

FileId IdOfHostFile(const std::string& host) {
  FileId id;
  struct stat st;
  if (host.empty() || stat(host.c_str(), &st) != 0) return id;
  id.Dev = st.st_dev;
  id.Ino = st.st_ino;
  id.Known = true;
  return id;
}

bool SameFile(const FileId& a, const FileId& b) {
  return a.Known && b.Known && a.Dev == b.Dev && a.Ino == b.Ino;
}

bool IsProgramHost(const std::string& host) {
  const FileId id = IdOfHostFile(host);
  return SameFile(id, Dos.ProgramId) || SameFile(id, Dos.SelfId);
}

void DosConfigure(const std::string& startDir, const std::string& programDir,
                  const std::string& programFile, const std::vector<std::string>& args) {
  DosCloseAll();
  Dos = DosMachine{};
  if (!ClosesAtExit) ClosesAtExit = std::atexit(DosCloseAll) == 0;
  // A write beyond the file size limit (ulimit -f) fails with EFBIG like any other write error
  // instead of ending the program with the text unsaved.
  signal(SIGXFSZ, SIG_IGN);
  std::string self = SelfExecutable();
  Dos.ProgramFile = Absolute(programFile.empty() ? self : programFile);
  std::string dir = programDir;
  if (dir.empty() && !Dos.ProgramFile.empty())
    dir = Dos.ProgramFile.substr(0, Dos.ProgramFile.rfind('/') + 1);
  Dos.ProgramDir = Absolute(dir.empty() ? "/" : dir);
  Dos.ProgramId = IdOfHostFile(Dos.ProgramFile);
  Dos.SelfId = IdOfHostFile(self);
  std::string start = Absolute(startDir.empty() ? CurrentHostDir() : startDir);
  Dos.CwdValid = !start.empty() && HostDirLevels(start, Dos.Cwd);
  if (!Dos.CwdValid) Dos.Cwd.clear();
  Dos.StartDir = Dos.Cwd;
  for (const std::string& arg : args) Dos.Params.push_back(ParamInDosForm(arg, start));
}

void DosRestart() {
  DosCloseAll();
  DosMachine next;
  next.Cwd = Dos.StartDir;
  next.CwdValid = Dos.CwdValid;
  next.StartDir = std::move(Dos.StartDir);
  next.ProgramDir = std::move(Dos.ProgramDir);
  next.ProgramFile = std::move(Dos.ProgramFile);
  next.ProgramId = Dos.ProgramId;
  next.SelfId = Dos.SelfId;
  next.Params = std::move(Dos.Params);
  next.NewFilesOwn = Dos.NewFilesOwn;
  next.Encoding = Dos.Encoding;
  next.StartLine = Dos.StartLine;
  const std::string start = next.StartDir.empty() ? "/" : next.StartDir.back().Host;
  for (auto& [hostDir, aliases] : Dos.Aliases) {
    const std::string above = hostDir == "/" ? "/" : hostDir + "/";
    if (start.compare(0, above.size(), above) == 0 && start != hostDir) {
      next.Aliases.emplace(hostDir, std::move(aliases));
    }
  }
  Dos = std::move(next);
}

FileFaults& DosFaults() { return Dos.Faults; }

void DosSetNewFilesOwnForm(bool own) { Dos.NewFilesOwn = own; }

bool DosNewFilesOwnForm() { return Dos.NewFilesOwn; }

void DosSetFileEncoding(const std::string& name) { Dos.Encoding = name; }

const std::string& DosFileEncoding() { return Dos.Encoding; }

void DosSetStartLine(int32_t line) { Dos.StartLine = line; }

void DosSetExtraNames(const std::vector<std::string>& hostNames) {
  Dos.ExtraNames.clear();
  Dos.ExtraParams.clear();
  const std::string start = Dos.StartDir.empty() ? "/" : Dos.StartDir.back().Host;
  for (const std::string& name : hostNames) {
    Dos.ExtraNames.push_back(EditorCodesOf(name));
    Dos.ExtraParams.push_back(ParamInDosForm(name, start));
  }
}

std::vector<std::string> DosExtraNames() { return Dos.ExtraNames; }

std::vector<std::string> DosExtraParams() { return Dos.ExtraParams; }

int32_t DosStartLine() { return Dos.StartLine; }

int DosParamCount() { return static_cast<int>(Dos.Params.size()); }

std::string DosParam(int n) {
  if (n < 1 || n > DosParamCount()) return "";
  return Dos.Params[static_cast<size_t>(n - 1)];
}
