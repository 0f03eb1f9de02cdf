// Finding the program's support files, and the fatal error screen when one is missing.
#include <string>

#include "frame/main_loop.h"
#include "platform/pc.h"
#include "ui/messages.h"

namespace {

constexpr size_t kFatalLineWidth = 80;
constexpr int kBlankLineWidth = 79;
const std::string kBanner = " * Yorla * ";

bool CanOpen(const std::string& path) {
  DosHandle h = kNoHandle;
  if (DosOpen(path, kOpenRead, h) != 0) return false;
  DosClose(h);
  return true;
}

// Text is padded or cut to 80 characters; the banner takes 11, which leaves 69 for the message.
std::string FatalLine(const std::string& text) {
  std::string line = kBanner + text;
  line.resize(kFatalLineWidth, ' ');
  return line;
}

}  // namespace

// The first path that opens wins: the name as given, then LoggedDir, then \Yorla\.
std::string FindSupportFile(const std::string& name) {
  if (CanOpen(name)) return name;
  std::string inLogged = LoggedDir;
  // The empty test comes first because back() needs a character; an empty LoggedDir makes this a
  // path from the root.
  if (inLogged.empty() || inLogged.back() != '\\') inLogged += '\\';
  inLogged += name;
  if (CanOpen(inLogged)) return inLogged;
  std::string inProgramDir = "\\Yorla\\" + name;
  if (CanOpen(inProgramDir)) return inProgramDir;
  // FatalError is declared noreturn, so no return value is needed here.
  FatalError("Could not find the file :" + name + "   ");
}

void FatalError(const std::string& text) {
  ConsoleWriteLine(std::string(kBlankLineWidth, ' '));
  for (int i = 0; i < 5; ++i) ConsoleWriteLine(FatalLine(" ERROR "));
  ConsoleWriteLine(std::string(kBlankLineWidth, ' '));
  ConsoleWriteLine(FatalLine(text));
  ConsoleWriteLine(std::string(kBlankLineWidth, ' '));
  DosExit(1);
}
