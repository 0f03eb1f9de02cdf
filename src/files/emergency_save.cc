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
#include <new>

#include "files/file_access.h"
#include "files/file_commands.h"
#include "frame/keyboard.h"
#include "frame/main_loop.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

constexpr int kEmergencyNames = 100;
constexpr int kDosFileNotFound = 2;
constexpr int kDosAccessDenied = 5;
constexpr int kMsgNewerSave = 236;
constexpr int kCrashPathBytes = 4096;

std::string Stem(const std::string& name) {
  size_t start = name.find_last_of("\\:");
  start = start == std::string::npos ? 0 : start + 1;
  size_t dot = name.find('.', start);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string InDir(std::string dir, const std::string& name) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir + name;
}

std::string EmergencyName(const std::string& stem, int k) {
  if (k == 0) return stem + ".SAV";
  if (k < 10) return stem + ".SA" + std::to_string(k);
  return stem + ".S" + std::to_string(k);
}

// Writes the text under the first free name of the stem; "" when that place cannot take it
// (memory that runs out on the way included: the next place is tried).
std::string WriteBeside(const std::string& stem, LineRec* first) try {
  for (int k = 0; k < kEmergencyNames; ++k) {
    std::string name = EmergencyName(stem, k);
    DosHandle h = kNoHandle;
    int rc = DosOpen(name, kOpenRead, h);
    if (rc == 0) DosClose(h);
    if (rc == 0 || rc == kDosAccessDenied) continue;  // taken
    if (rc != kDosFileNotFound) return "";
    return WriteLinesQuiet(name, first, nullptr) == 0 ? name : "";
  }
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
  std::string stem = Stem(CurrentFileName);
  std::string newest;
  int64_t newestTime = file.Exists ? file.MtimeNs : INT64_MIN;
  for (int k = 0; k < kEmergencyNames; ++k) {
    std::string name = EmergencyName(stem, k);
    DosFileStamp saved;
    if (DosGetStamp(name, saved) != 0) break;
    if (saved.MtimeNs > newestTime) {
      newestTime = saved.MtimeNs;
      newest = name;
    }
  }
  if (newest.empty()) return;
  size_t cut = newest.find_last_of("\\:");
  ShowMessageWith(kMsgNewerSave, cut == std::string::npos ? newest : newest.substr(cut + 1));
}

}  // namespace

void SaveOnEnding() {
  if (!TextChanged || CurrentWindow == nullptr) return;
  HeapReleaseReserve();  // the memory set aside at start is for this
  AbortFlag = false;  // nothing must cut this write short
  LineRec* first = CurrentWindow->TopLine;
  while (first->Prev != nullptr) first = first->Prev;

  std::string saved;
  if (!NoFile && !CurrentFileName.empty()) saved = WriteBeside(Stem(CurrentFileName), first);
  for (const std::string& dir : {LoggedDir, DosHomeDir(), DosTempDir()}) {
    if (!saved.empty() || dir.empty()) continue;
    saved = WriteBeside(InDir(dir, "YORLA"), first);
  }
  // The emergency copy of a private file stays as private as the file (nothing to follow
  // when the file is new and not on disk yet).
  if (!saved.empty() && !NoFile && !CurrentFileName.empty()) DosKeepAccess(CurrentFileName, saved);
  if (saved.empty()) {
    ConsoleWriteLine("Yorla: the unsaved changes could not be written to an emergency file.");
  } else {
    std::string host = DosHostPath(saved);
    ConsoleWriteLine("Yorla: the unsaved changes were written to " + (host.empty() ? saved : host));
  }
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
  uint32_t steps = LineSerialCounter;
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

// What the crash writer was last prepared for.
std::string crashFile;
std::string crashStartDir;
bool crashPrepared = false;

}  // namespace

void KeepCrashPlaces() {
  std::string file = NoFile ? std::string() : CurrentFileName;
  if (crashPrepared && file == crashFile && LoggedDir == crashStartDir) return;
  crashPrepared = true;
  crashFile = file;
  crashStartDir = LoggedDir;
  DosPrepareCrashFile(file, LoggedDir);
}

void OpenStartFile() {
  HostSetEndingHandler(SaveOnEnding);
  HostSetCrashHandler(SaveOnCrash);
  crashPrepared = false;
  bool named = DosParamCount() >= 1;
  if (named) {
    std::string name = DosParam(1);
    for (char& c : name) c = static_cast<char>(UpCaseChar(static_cast<uint8_t>(c)));
    // A name beyond the path limit is kept whole here: the open command refuses it rather
    // than open the different file its first 66 characters would name.
    CurrentFileName = name;
  }
  TextChanged = false;
  NoFile = true;
  OpenFile(!named);
  TellOfLeftoverSave();
}
