// The text file format: reading into the text, writing lines, byte copy, backups.
#pragma once

#include <cstdint>
#include <string>

#include "text/line.h"

constexpr int32_t kReadPiece = 512;
constexpr int32_t kMaxReadLine = kMaxLineChars;  // characters of one line read from a file

void ReadTextFile(const std::string& name);
// Writes the lines to `name` (see WriteLinesQuiet), showing the failure; with `replace` false
// a file of that name made meanwhile is never written over (message 80).
bool WriteLines(const std::string& name, LineRec* first, LineRec* last, bool replace = true);
// Copies source to target (KBytes copied, or -1 after a message); with `replace` false a target
// made meanwhile is never written over (message 80).
int32_t CopyFileData(const std::string& source, const std::string& target, bool replace = true);
// The DOS path of the backup of the file `name`: its host name with the extension BAK, beside
// it; "" for a file that is a backup itself.
std::string BackupName(const std::string& name);
void MakeBackup(const std::string& name);
