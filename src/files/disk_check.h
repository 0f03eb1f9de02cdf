// The file on disk the text belongs to, as it stood when the text was read from it or last
// saved to it, and the question before a save writes over anything else.
#pragma once

#include <string>

#include "platform/pc.h"

// The current file as the text last knew it; Exists false when the text was never read from
// nor saved to a file (a new file, no file).
extern DosFileStamp DiskStamp;

void RememberDiskFile(const std::string& name);  // the text now matches the file on disk
void ForgetDiskFile();
// Before the text is saved over `name`: true to go on. When a file is there that is not the one
// the text was read from or last saved to (changed, replaced, or never read), asks first; a Y
// also has the save keep that file's version as the backup.
bool MayWriteOver(const std::string& name);
