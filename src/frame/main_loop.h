// The program frame: start-up, the main loop with its idle work, shutdown.
#pragma once

#include <cstdint>
#include <string>

extern bool QuitFlag;       // the main loop ends after the step that set it
extern bool CursorDirty;    // the next idle pass moves the hardware cursor to the cursor cell
extern bool TextChanged;    // the text changed since it was loaded, saved or cleared
extern bool NoFile;         // no file opened or accepted as new yet
extern uint16_t StartCursorShape;  // BIOS cursor shape found at start, restored at exit
extern std::string LoggedDir;      // current drive and directory

void InitGlobals();
void Startup();
void MainLoop();
void ExecuteOne();
bool IdlePass();  // true when the pass ran to its end (no key arrived meanwhile)
[[noreturn]] void Shutdown();
[[noreturn]] void RunEditor();  // Startup, MainLoop, Shutdown: the whole program
