// Starting the DOS of a program run, and the program parameters it hands over.
#include "platform/dos_setup.h"

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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

// A parameter that is a DOS switch ("/C") rather than a host path.
bool IsSwitch(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '/' || arg.find('/', 1) != std::string::npos) return false;
  struct stat st;
  return lstat(arg.c_str(), &st) != 0;
}

std::string ParamInDosForm(const std::string& arg) {
  if (arg.find('/') == std::string::npos || IsSwitch(arg)) return arg;
  return HostToDos(arg);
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
  for (const std::string& arg : args) Dos.Params.push_back(ParamInDosForm(arg));
}

FileFaults& DosFaults() { return Dos.Faults; }

void DosSetNewFilesUtf8(bool utf8) { Dos.NewFilesUtf8 = utf8; }

bool DosNewFilesUtf8() { return Dos.NewFilesUtf8; }

void DosSetStartLine(int32_t line) { Dos.StartLine = line; }

int32_t DosStartLine() { return Dos.StartLine; }

int DosParamCount() { return static_cast<int>(Dos.Params.size()); }

std::string DosParam(int n) {
  if (n < 1 || n > DosParamCount()) return "";
  return Dos.Params[static_cast<size_t>(n - 1)];
}
