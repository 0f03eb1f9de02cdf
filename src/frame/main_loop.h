// The program frame: start-up, the main loop with its idle work, shutdown.
#pragma once

void InitGlobals();
void Startup();
void MainLoop();
void ExecuteOne();
bool IdlePass();  // true when the pass ran to its end (no key arrived meanwhile)
[[noreturn]] void Shutdown();
[[noreturn]] void RunEditor();  // Startup, MainLoop, Shutdown: the whole program
