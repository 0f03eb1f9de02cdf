// Finding the program's support files, and the fatal error screen when one is missing.
#include <string>

#include "platform/pc.h"
#include "ui/messages.h"

namespace {

constexpr size_t kFatalLineWidth = 80;
constexpr int kBlankLineWidth = 79;
const std::string kBanner = " * Yorla * ";
const std::string kProgramDir = "C:\\YORLA\\";  // the program's own directory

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

// Support files come from the program's own directory only: the start directory and the logged
// directory may be anybody's, and a file planted there must not speak for the program.
std::string FindSupportFile(const std::string& name) {
  std::string inProgramDir = kProgramDir + name;
  if (CanOpen(inProgramDir)) return inProgramDir;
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
