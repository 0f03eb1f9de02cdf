// Keeping the text when the session ends from outside (the terminal closed, a terminate
// request) while it holds unsaved changes: the host calls SaveOnEnding in the program's own
// context before it ends the process, and the text goes to an emergency file that never
// replaces an existing one.
//
// The file lies beside the current file under its name with the extension .SAV (LETTER.TXT
// gives LETTER.SAV), or is YORLA.SAV in the start directory when there is no current file or
// its directory cannot take it. A name that is taken gets a number in its extension: .SA1 to
// .SA9, then .S10 to .S99.
//
// When neither place can take it, YORLA.SAV goes to the home directory and then to the
// temporary directory; the line shown after the end names the file by its host path. A crash
// (a fault signal) writes the same file from inside the signal handler: SaveOnCrash, with places
// found beforehand by KeepCrashPlaces.
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>

#include "files/file_access.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/open_texts.h"
#include "files/row_note.h"
#include "keys/keyboard.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

constexpr int kEmergencyNames = 100;
constexpr int kCrashPathBytes = 4096;

// The extension of the k-th emergency name: SAV, SA1 to SA9, S10 to S99.
std::string EmergencyExt(int k) {
  if (k == 0) return "SAV";
  return (k < 10 ? "SA" : "S") + std::to_string(k);
}

// The k-th emergency name of the current file: made from the file's own host name whatever
// alias named it, so it never names another file.
std::string NameOfFile(int k) { return DosDerivedName(CurrentFileName, EmergencyExt(k)); }

std::string InDir(std::string dir, const std::string& name) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir + name;
}

// Writes the text once beside the names and gives it the first of them that is free, in a step
// that never replaces a file (another session ending at the same moment takes the next name);
// "" when that place cannot take it (memory that runs out on the way included: the next place
// is tried). The copy has the owner, group and bits of `model`.
std::string WriteBeside(const std::function<std::string(int)>& nameOf, LineRec* first,
                        const std::string& model) try {
  int k = 0;
  for (; k < kEmergencyNames; ++k) {
    DosHandle h = kNoHandle;
    int rc = DosOpen(nameOf(k), kOpenRead, h);
    if (rc == 0) DosClose(h);
    if (rc == kDosFileNotFound) break;
  }
  if (k == kEmergencyNames || nameOf(k).empty()) return "";
  std::string temp;
  if (WriteLinesBeside(nameOf(k), first, nullptr, model, temp) != 0) return "";
  for (; k < kEmergencyNames; ++k) {
    std::string name = nameOf(k);
    int rc = DosPlaceNew(temp, name);
    if (rc == 0) return name;
    if (rc != kDosFileExists) break;
  }
  DosDelete(temp);
  return "";
} catch (const std::bad_alloc&) {
  return "";
}

// An emergency file of the current file left by an earlier session and newer than the file
// (or beside a file that is not there): told before editing begins. The names are taken in
// turn as the writer takes them, so the search ends at the first free one.
void TellOfLeftoverSave() {
  if (NoFile || CurrentFileName.empty()) return;
  DosFileStamp file;
  DosGetStamp(CurrentFileName, file);
  std::string newest;
  int64_t newestTime = file.Exists ? file.MtimeNs : INT64_MIN;
  for (int k = 0; k < kEmergencyNames; ++k) {
    std::string name = NameOfFile(k);
    DosFileStamp saved;
    if (name.empty() || DosGetStamp(name, saved) != 0) break;
    if (saved.MtimeNs > newestTime) {
      newestTime = saved.MtimeNs;
      newest = name;
    }
  }
  if (newest.empty()) return;
  // Named as the user knows the file: its own Linux name, in the screen's letters.
  const std::string shown = DosShownName(newest);
  ShowMessageWith(kMsgNewerEmergencyCopy, shown.substr(shown.rfind('/') + 1));
}

}  // namespace

namespace {

// The emergency file written the way the crash writer writes it: no allocation, to the places
// found beforehand (KeepCrashPlaces), the message in a fixed buffer. For when the ending writer
// met memory it could not have.
void SaveWithoutMemory();

// The ending writer's own steps; "" when no place took the text.
std::string SaveInAPlace(LineRec* first) {
  // The emergency copy belongs to the file's owner and group and is no more open than the file
  // (a new file not on disk yet has nothing to follow). Beside the file its names are made from
  // the file's own host name whatever alias named it, so they never name another file.
  std::string model = !NoFile && !CurrentFileName.empty() ? CurrentFileName : "";
  if (!model.empty()) {
    std::string saved = WriteBeside(NameOfFile, first, model);
    if (!saved.empty()) return saved;
  }
  for (const std::string& dir : {LoggedDir, DosHomeDir(), DosTempDir()}) {
    if (dir.empty()) continue;
    auto inDir = [&dir](int k) { return InDir(dir, "YORLA." + EmergencyExt(k)); };
    std::string saved = WriteBeside(inDir, first, model);
    if (!saved.empty()) return saved;
  }
  return "";
}

}  // namespace

namespace {

// The emergency copy of the current text.
void SaveTextOnEnding() {
  LineRec* first = CurrentWindow->TopLine;
  while (first->Prev != nullptr) first = first->Prev;
  std::string saved;
  try {
    saved = SaveInAPlace(first);
    if (!saved.empty()) {
      std::string host = DosHostPath(saved);
      ConsoleWriteLine("Yorla: the unsaved changes were written to " +
                       (host.empty() ? saved : host));
      return;
    }
  } catch (const std::bad_alloc&) {
    if (!saved.empty()) return;  // written; only the line that names it could not be made
  }
  SaveWithoutMemory();
}

}  // namespace

void SaveOnEnding() {
  if (CurrentWindow == nullptr) return;
  HeapReleaseEndingReserve();  // the memory set aside at start is for this
  Keyboard.AbortFlag = false;  // nothing must cut this write short
  // Every text with changes, each under its own name: the current one first.
  WindowRec* start = CurrentWindow;
  WindowRec* w = start;
  do {
    if (TextOfWindowChanged(w)) {
      BindText(w);
      CurrentWindow = w;
      SaveTextOnEnding();
    }
    w = w == WindowRing ? w : NextTextWindow(w);
  } while (w != start);
}

namespace {

// Appends text to a zero-terminated message of `size` bytes (no allocation: a signal handler).
void AddToMessage(char* message, int size, const char* text) {
  size_t used = std::strlen(message);
  size_t n = std::strlen(text);
  if (used + n + 1 > static_cast<size_t>(size)) n = static_cast<size_t>(size) - used - 1;
  std::memcpy(message + used, text, n);
  message[used + n] = '\0';
}

void SetMessage(char* message, int size, const char* text, const char* path) {
  message[0] = '\0';
  AddToMessage(message, size, text);
  AddToMessage(message, size, path);
}

// The text in the text file format, straight from the line records.
bool WriteLinesOnCrash(int h, const LineRec* first) {
  static constexpr uint8_t kHardEnd[2] = {0x0D, 0x0A};
  static constexpr uint8_t kSoftEnd[2] = {0x09, 0x0A};
  static constexpr uint8_t kEndMarks[2] = {0x1A, 0x1A};
  for (const LineRec* line = first; line != nullptr; line = line->Next) {
    int32_t n = LastNonBlank(line);
    if (n > 0 && !DosCrashWrite(h, line->Text + 1, n)) return false;
    if (line->Next != nullptr &&
        !DosCrashWrite(h, (line->Flags & kSoftBreak) ? kSoftEnd : kHardEnd, 2)) {
      return false;
    }
  }
  return DosCrashWrite(h, kEndMarks, 2);
}

// Inside the handler of a crash signal: only reads of the text and the DosCrash calls. The
// message says "in part" until the file is complete, so a second fault leaves the true line.
void SaveOnCrash(char* message, int size) {
  if (!TextChanged || CurrentWindow == nullptr || CurrentWindow->CurLine == nullptr) return;
  // A list broken by the crash must not keep the handler going round: no text has more lines
  // than line records were ever made.
  uint64_t steps = LinesMade;
  const LineRec* first = CurrentWindow->CurLine;
  while (first->Prev != nullptr && steps-- > 0) first = first->Prev;
  char path[kCrashPathBytes];
  int h = DosCrashCreate(path, sizeof path);
  if (h < 0) {
    SetMessage(message, size,
               "Yorla: the unsaved changes could not be written to an emergency file.", "");
    return;
  }
  SetMessage(message, size, "Yorla: the unsaved changes were written in part to ", path);
  bool whole = WriteLinesOnCrash(h, first);
  if (DosCrashClose(h) && whole) {
    SetMessage(message, size, "Yorla: the unsaved changes were written to ", path);
  }
}

void SaveWithoutMemory() {
  static char message[kCrashPathBytes + 128];
  message[0] = '\0';
  if (CurrentWindow->CurLine != nullptr) {
    SaveOnCrash(message, sizeof message);
  }
  if (message[0] == '\0') {
    SetMessage(message, sizeof message,
               "Yorla: the unsaved changes could not be written to an emergency file.", "");
  }
  try {
    ConsoleWriteLine(message);
  } catch (const std::bad_alloc&) {
    // The line cannot be shown; the file, if any, is written all the same.
  }
}

// What the crash writer was last prepared for.
std::string crashFile;
std::string crashStartDir;
bool crashPrepared = false;

}  // namespace

void KeepCrashPlaces() try {
  std::string file = NoFile ? std::string() : CurrentFileName;
  if (crashPrepared && file == crashFile && LoggedDir == crashStartDir) return;
  crashPrepared = false;
  DosPrepareCrashFile(file, LoggedDir);
  crashFile = file;
  crashStartDir = LoggedDir;
  crashPrepared = true;
} catch (const std::bad_alloc&) {
  // Memory ran out while the places were found: the earlier ones stay, and the next idle
  // moment tries again.
  HeapReleaseReserve();
}

namespace {

// Only ASCII letters: the other bytes of a host name (UTF-8) are no letters of the editor's own
// and stay as they are.
std::string UpperAscii(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

}  // namespace

void OpenStartFile() {
  HostSetEndingHandler(SaveOnEnding);
  HostSetCrashHandler(SaveOnCrash);
  crashPrepared = false;
  bool named = DosParamCount() >= 1;
  if (named) {
    // A name beyond the path limit is kept whole here: the open command refuses it rather
    // than open the different file its first characters would name.
    CurrentFileName = UpperAscii(DosParam(1));
  }
  TextChanged = false;
  NoFile = true;
  OpenFile(!named);
  TellOfLeftoverSave();
}

void OpenMoreStartFiles() {
  // Each in a window of its own, as far as there are windows for texts; the first text is
  // shown. A name that is open already goes to its window, and its own window closes again.
  WindowRec* first = CurrentWindow;
  const std::vector<std::string> more = DosExtraNames();
  for (size_t i = 0; i < more.size() && TextCount() < kMaxTexts; ++i) {
    if (NewTextWindow("") == nullptr) break;
    CurrentFileName = UpperAscii(more[i]);
    OpenFile(false);
    TellOfLeftoverSave();
  }
  MakeCurrent(first);
  if (TextCount() > 1) ShowFileHeader();
}
