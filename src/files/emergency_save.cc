// Keeping the text when the session ends from outside (the terminal closed, a terminate
// request) while it holds unsaved changes: the host calls SaveOnEnding in the program's own
// context before it ends the process, and the text goes to an emergency file that never
// replaces an existing one.
//
// The file lies beside the current file under its name with the extension .SAV (LETTER.TXT
// gives LETTER.SAV), or is YORLA.SAV in the start directory when there is no current file or
// its directory cannot take it. A name that is taken gets a number in its extension: .SA1 to
// .SA9, then .S10 to .S99.
#include <cstdint>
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

std::string Stem(const std::string& name) {
  size_t start = name.find_last_of("\\:");
  start = start == std::string::npos ? 0 : start + 1;
  size_t dot = name.find('.', start);
  return dot == std::string::npos ? name : name.substr(0, dot);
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
  if (saved.empty()) {
    std::string dir = LoggedDir;
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    saved = WriteBeside(dir + "YORLA", first);
  }
  // The emergency copy of a private file stays as private as the file (nothing to follow
  // when the file is new and not on disk yet).
  if (!saved.empty() && !NoFile && !CurrentFileName.empty()) DosKeepAccess(CurrentFileName, saved);
  if (saved.empty()) {
    ConsoleWriteLine("Yorla: the unsaved changes could not be written to an emergency file.");
  } else {
    ConsoleWriteLine("Yorla: the unsaved changes were written to " + saved);
  }
}

void OpenStartFile() {
  HostSetEndingHandler(SaveOnEnding);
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
