// Knowing the file the text was read from or last saved to, so that a save never writes over a
// file that another program (or another session of the editor) changed or replaced meanwhile,
// nor over an existing file the text was never read from, without asking.
#include "files/disk_check.h"

#include "files/file_commands.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

DosFileStamp DiskStamp;

namespace {

constexpr int32_t kQuestionRow = 10;
// A literal, not a std::string: nothing is allocated before the program runs.
constexpr char kFileExists[] = "File exists. Continue (Y/N)?   ";

}  // namespace

void RememberDiskFile(const std::string& name) {
  if (DosGetStamp(name, DiskStamp) != 0) DiskStamp = DosFileStamp{};
}

void ForgetDiskFile() { DiskStamp = DosFileStamp{}; }

bool MayWriteOver(const std::string& name) {
  DosFileStamp now;
  if (DosGetStamp(name, now) != 0 || !now.Exists) return true;  // nothing there to lose
  if (DiskStamp.Exists && now == DiskStamp) return true;
  std::string question = DiskStamp.Exists ? MessageQuestion(kMsgChangedOnDisk) : kFileExists;
  if (AskYesNo(kQuestionRow, question) != 'Y') return false;
  // The version on disk is written over knowingly: it is kept as the backup first.
  FileOnDisk = true;
  return true;
}
