// Yorla in a terminal: the platform's options, the virtual PC set up for this run, the terminal
// host installed, then the editor.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "frame/main_loop.h"
#include "help/key_list.h"
#include "platform/command_line.h"
#include "platform/default_printer.h"
#include "platform/dos_setup.h"
#include "platform/pc_state.h"
#include "platform/platform_options.h"
#include "platform/terminal/convert_file.h"
#include "platform/terminal/recover_journal.h"
#include "platform/terminal/terminal_host.h"

namespace {

constexpr int kUsageError = 2;

std::string HostPath(const char* link) {
  char buf[PATH_MAX];
  ssize_t n = readlink(link, buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string CurrentDir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

TerminalHost host;

// Memory the objects built before main take (strings, tables), and a little more: when even
// that cannot be had the program says so, as its own start-up does, before anything else is
// built - a failure inside one of those constructors could only abort.
constexpr size_t kRoomBeforeMain = 256 * 1024;

struct RoomBeforeMain {
  RoomBeforeMain() {
    void* p = std::malloc(kRoomBeforeMain);
    if (p == nullptr) {
      static constexpr char kLine[] = "Yorla: not enough memory to start.\n";
      (void)!write(STDERR_FILENO, kLine, sizeof kLine - 1);
      _exit(1);
    }
    std::free(p);
  }
};

// First of the objects of the program's own files (GCC's lowest priority a program may use).
RoomBeforeMain roomBeforeMain __attribute__((init_priority(101)));

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl = SplitCommandLine(argc, argv);
  if (!cl.Error.empty()) {
    // One line, as a shell user reads it under the command.
    std::fprintf(stderr, "yorla: %s; see yorla --help\n", cl.Error.c_str());
    return kUsageError;
  }
  if (cl.Help) {
    for (const std::string& line : HelpText()) std::printf("%s\n", line.c_str());
    return 0;
  }
  if (cl.Version) {
    std::printf("%s\n", kVersionText);
    return 0;
  }
  if (cl.Conversion != CommandLine::Convert::None) return ConvertFile(cl);
  if (cl.Recover) {
    // The DOS names of the files, as the editor has them, name their journals.
    std::string programFile = HostPath("/proc/self/exe");
    DosConfigure(CurrentDir(), programFile.substr(0, programFile.rfind('/') + 1), programFile,
                 {});
    return RecoverJournals(cl);
  }
  // Said here for a run without a terminal too; the editor says it on the screen at start.
  if (!cl.Ignored.empty()) {
    std::string names;
    for (const std::string& name : cl.Ignored) names += " " + name;
    std::fprintf(stderr, "yorla: one file is edited at a time; not opened:%s\n", names.c_str());
  }
  // Too little memory even to set the terminal and the machine up: said as the editor says it
  // when its own start-up finds too little.
  try {
    std::string error;
    if (!host.Open(error)) {
      std::fprintf(stderr, "yorla: %s\n", error.c_str());
      return 1;
    }
    // The start directory may be unreadable: the DOS layer then reports it to the editor, which
    // ends with its own message.
    std::string startDir = CurrentDir();
    std::string programFile = HostPath("/proc/self/exe");
    std::string programDir = programFile.substr(0, programFile.rfind('/') + 1);
    PcReset(PcVgaMachine());
    DosConfigure(startDir, programDir, programFile, cl.Params);
    DosSetStartLine(cl.StartLine);
    DosSetExtraNames(cl.Ignored);  // each in a window of its own, as far as there are windows
    DosSetNewFilesOwnForm(cl.NewFilesOwn);
    DosSetFileEncoding(cl.Encoding);
    // Without --printer: the CUPS default destination when a server answers, else a PDF
    // beside each printed text.
    const std::string printer = cl.PrinterPath.empty() ? DefaultPrinterTarget() : cl.PrinterPath;
    PcSetPrinterPath(PrinterTarget(printer, startDir), startDir);
    PcSetPrinterPaper(cl.Paper);
    PcSetHost(&host);
    host.TakeOver();
  } catch (const std::bad_alloc&) {
    std::fputs("Yorla: not enough memory to start.\n", stderr);
    host.Exit(1);
  }
  RunEditor();
}
