// The commands on the current file: open, close, save, save as, block write, read, quit.
#pragma once

#include <string>

extern std::string CurrentFileName;  // full path in capitals, at most 66 characters
extern bool FileOnDisk;              // the open command found the file and read it
extern std::string BlockFileName;    // remembered by block read and block write
extern std::string SaveAsName;       // remembered by save as

void ExpandPath(std::string& name);
void OpenFile(bool ask);
void ClearText();
void CloseText();
bool ConfirmAbandon();
bool SaveFile();
bool WriteNamedFile(bool blockMode);
void ReadBlockFile();
void CloseFile();
void QuitEditor();
