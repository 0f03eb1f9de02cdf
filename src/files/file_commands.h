// The commands on the current file: open, close, save, save as, block write, read, quit.
#pragma once

#include <string>

extern bool QuitFlag;  // the main loop ends after the step that set it (the quit command)
extern bool NoFile;    // no file opened or accepted as new yet
extern std::string CurrentFileName;  // full path in capitals, at most kMaxPathLength characters
extern bool FileOnDisk;              // the open command found the file and read it
extern std::string BlockFileName;    // remembered by block read and block write
extern std::string SaveAsName;       // remembered by save as

void InitFileGlobals();  // start values of the file state and the quit and no-file flags
// Start-up: the command-line name (upper-cased) or a prompt, then the open command; also makes
// sure a session that ends with unsaved changes leaves them in an emergency .SAV file.
void OpenStartFile();
// Start-up, once the settings are in force: the further names of the command line, each opened
// in a window of its own; the first text stays shown.
void OpenMoreStartFiles();
// The ending handler: unsaved changes to the emergency file (see emergency_save.cc).
void SaveOnEnding();
// Brings the places of a crash's emergency file up to date with the current file and start
// directory (cheap when neither changed); the main loop calls it before it waits.
void KeepCrashPlaces();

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

// Ctrl-K commands on the current file.
void OpenAnotherFile();  // ^K Q
void SaveAndOpen();      // ^K D
