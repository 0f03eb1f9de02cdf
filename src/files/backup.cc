// The backup copy made before a text is saved under its own name.
#include "files/file_commands.h"
#include "files/text_file.h"
#include "platform/pc.h"

std::string BackupName(const std::string& name) { return DosDerivedName(name, "BAK"); }

bool MakeBackup(const std::string& name) {
  if (!FileOnDisk) return true;
  // Named after the file's own host name, whatever alias or spelling named the file, so it is
  // never another file's name; a .BAK file is its own backup and gets none. A link planted under
  // that name is replaced, never followed.
  std::string backup = BackupName(name);
  if (backup.empty()) return true;
  // Quiet: the one question the save then asks stands for whatever stopped the copy (a full
  // disk would otherwise say so, then that the copy could not be closed, then that there is
  // no backup, and the save itself would say it once more).
  return CopyFileData(name, backup, CopyStep::ReplaceEntry, CopyTalk::Quiet) >= 0;
}
