// The backup copy made before a text is saved under its own name.
#include "files/file_commands.h"
#include "files/text_file.h"
#include "ui/messages.h"

std::string BackupName(const std::string& name) {
  size_t start = name.find_last_of("\\:");
  start = start == std::string::npos ? 0 : start + 1;
  size_t dot = name.find('.', start);
  if (dot == std::string::npos) return name + ".BAK";
  return name.substr(0, dot + 1) + "BAK";
}

void MakeBackup(const std::string& name) {
  if (!FileOnDisk || name.find(".BAK") != std::string::npos) return;
  if (CopyFileData(name, BackupName(name)) < 0) ShowMessage(204);
}
