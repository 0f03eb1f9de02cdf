// The file-manager commands of the File menu: list files by mask, change the logged drive and
// directory, copy, rename and erase files. None of them touches the text being edited or the
// state of the current file.
#pragma once

#include <cstdint>
#include <string>

// Names remembered from one use of a command to the next, offered as the prompts' defaults.
extern std::string LoggedDir;  // current drive and directory
extern std::string DirMask;     // the last directory mask ("*.*" at start)
extern std::string CopySource;  // the last copy's source
extern std::string CopyTarget;  // the last copy's target
extern std::string RenameName;  // the old name of the last rename
extern std::string EraseName;   // the last file erased

void InitFileManagerGlobals();  // start values of the remembered names

void DirectoryList();
void ChangeLoggedDir();
int32_t CopyFileCommand();  // KBytes copied, or -1 when nothing was copied
void RenameFileCommand();
void EraseFileCommand();
