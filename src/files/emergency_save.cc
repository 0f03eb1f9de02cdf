// Keeping the text when the session ends from outside (the terminal closed, a terminate
// request) while it holds unsaved changes: the host calls SaveOnEnding in the program's own
// context before it ends the process, and the text goes to an emergency file that never
// replaces an existing one.
//
// The file lies beside the current file under its name with the extension .SAV (LETTER.TXT
// gives LETTER.SAV), or is YORLA.SAV in the start directory when there is no current file or
// its directory cannot take it. A name that is taken gets a number in its extension: .SA1 to
// .SA9, then .S10 to .S99.
#include "files/file_access.h"
#include "files/file_commands.h"
#include "frame/keyboard.h"
#include "frame/main_loop.h"
#include "text/window.h"
#include "ui/dialogs.h"

namespace {

constexpr int kEmergencyNames = 100;
constexpr int kDosFileNotFound = 2;
constexpr int kDosFileExists = 80;

// The extension of the k-th emergency name: SAV, SA1 to SA9, S10 to S99.
std::string EmergencyExt(int k) {
  if (k == 0) return "SAV";
  return (k < 10 ? "SA" : "S") + std::to_string(k);
}

// The k-th emergency name of the current file: made from the file's own host name whatever
// alias named it, so it never names another file.
std::string NameOfFile(int k) { return DosDerivedName(CurrentFileName, EmergencyExt(k)); }
std::string NameInStartDir(int k) {
  std::string dir = LoggedDir;
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir + "YORLA." + EmergencyExt(k);
}

// Writes the text once beside the names and gives it the first of them that is free, in a step
// that never replaces a file (another session ending at the same moment takes the next name);
// "" when that place cannot take it.
std::string WriteBeside(std::string (*nameOf)(int), LineRec* first, const std::string& model) {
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
}

void SaveOnEnding() {
  if (!TextChanged || CurrentWindow == nullptr) return;
  AbortFlag = false;  // nothing must cut this write short
  LineRec* first = CurrentWindow->TopLine;
  while (first->Prev != nullptr) first = first->Prev;

  // The emergency copy belongs to the file's owner and group and is no more open than the file
  // (a new file not on disk yet has nothing to follow).
  std::string model = !NoFile && !CurrentFileName.empty() ? CurrentFileName : "";
  std::string saved;
  if (!model.empty()) saved = WriteBeside(NameOfFile, first, model);
  if (saved.empty()) saved = WriteBeside(NameInStartDir, first, model);
  if (saved.empty()) {
    ConsoleWriteLine("Yorla: the unsaved changes could not be written to an emergency file.");
  } else {
    ConsoleWriteLine("Yorla: the unsaved changes were written to " + saved);
  }
}

}  // namespace

void OpenStartFile() {
  HostSetEndingHandler(SaveOnEnding);
  bool named = DosParamCount() >= 1;
  if (named) {
    std::string name = DosParam(1);
    // Only ASCII letters: the other bytes of a host name (UTF-8) are no letters of the
    // editor's own and stay as they are.
    for (char& c : name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A name beyond the path limit is kept whole here: the open command refuses it rather
    // than open the different file its first 66 characters would name.
    CurrentFileName = name;
  }
  TextChanged = false;
  NoFile = true;
  OpenFile(!named);
}
