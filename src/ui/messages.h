// Numbered messages from the message file, error reporting, support files, the fatal error.
#pragma once

#include <cstdint>
#include <string>

#include "ui/message_numbers.h"  // generated from data/messages.txt: the kMsg names

// What a message and its detail may take on row 1 before " - Press ESC " (the rest is cut off).
constexpr int32_t kMessageTextRoom = 36;

// What the messages remember: where their file is and which was shown last.
struct MessagesRec {
  std::string MessageFilePath;  // where "Yorla.msg" was last found
  uint8_t LastMessage = 0;      // number last passed to ShowMessage (0: nothing shown)
};

extern MessagesRec Messages;

void ReportError(uint8_t n);  // empties KeyQueue, then ShowMessage(n)
bool ShowMessage(int n);      // shows message n until ESC; false (nothing shown) for 0
// The same with a detail after the text (a name, a line number).
bool ShowMessageWith(int n, const std::string& detail);
// A message with a detail longer than row 1 holds (a list of names): in a box across rows
// 10-13, the text on its first line, the detail on the second (its end cut with "..." where it
// does not fit), until ESC.
void ShowMessageBox(int n, const std::string& detail);
std::string MessageText(int n);
// A message that asks (Y/N), as a question box shows it: without the blank after the number, one
// blank at its end.
std::string MessageQuestion(int n);
std::string FindSupportFile(const std::string& name);  // does not return when not found
[[noreturn]] void FatalError(const std::string& text);
