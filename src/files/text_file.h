// The text file format: reading into the text, writing lines, byte copy, backups.
#pragma once

#include <cstdint>
#include <string>

#include "text/line.h"

constexpr int32_t kReadPiece = 512;
constexpr int32_t kMaxReadLine = kMaxLineChars;  // characters of one line read from a file

void ReadTextFile(const std::string& name);
bool WriteLines(const std::string& name, LineRec* first, LineRec* last);
int32_t CopyFileData(const std::string& source, const std::string& target);  // KBytes or -1
std::string BackupName(const std::string& name);
void MakeBackup(const std::string& name);
