// The backup copy made before a text is saved under its own name.
#include "files/file_commands.h"
#include "files/text_file.h"
#include "platform/pc.h"
#include "ui/messages.h"

std::string BackupName(const std::string& name) { return DosDerivedName(name, "BAK"); }

void MakeBackup(const std::string& name) {
  if (!FileOnDisk) return;
  // Named after the file's own host name, whatever alias or spelling named the file, so it is
  // never another file's name; a .BAK file is its own backup and gets none. A link planted under
  // that name is replaced, never followed.
  std::string backup = BackupName(name);
  if (backup.empty()) return;
  if (CopyFileData(name, backup, CopyStep::ReplaceEntry) < 0) ShowMessage(204);
}
