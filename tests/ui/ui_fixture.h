// What the dialog and message routines need when a test runs them without the program's
// start-up: their globals, an empty key queue, the logged directory, a known screen.
#pragma once

#include <cstdint>
#include <string>

#include "files/file_manager.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "screen/adapter.h"
#include "ui/dialogs.h"

// The ui globals at their start values, the key queue empty, LoggedDir the current directory.
inline void PrepareUi() {
  Display.DisplayMode = 0;  // the text path, whatever an earlier program run in this process chose
  InitDialogGlobals();
  EmptyKeyQueue();
  LoggedDir.clear();
  DosGetCurDir(0, LoggedDir);
}

// Every cell gets a character and attribute of its own, so a cell put back in the wrong place
// shows: the character tells the row, the attribute the column.
inline void FillScreenPattern() {
  uint8_t* screen = TextScreen();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      uint8_t* cell = screen + (row - 1) * 160 + (col - 1) * 2;
      cell[0] = static_cast<uint8_t>('A' + row);
      cell[1] = static_cast<uint8_t>(col);
    }
  }
}

inline std::string ScreenBytes() {
  return std::string(reinterpret_cast<const char*>(TextScreen()), kScreenBytes);
}
