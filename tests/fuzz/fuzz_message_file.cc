// Any bytes as the message file: every message number asked for yields the text of the first
// line whose number field holds it (or the not-found text), and showing it leaves row 1 as the
// message line and then as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/file_manager.h"
#include "frame/main_loop.h"
#include "fuzz_machine.h"
#include "platform/headless/headless.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// The lines of the file as the reader takes them: ended by LF, CR LF or a lone CR, only the
// first 80 characters kept.
std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < size) {
    std::string line;
    for (; i < size; ++i) {
      if (data[i] == '\n') {
        ++i;
        break;
      }
      if (data[i] == '\r') {
        ++i;
        if (i < size && data[i] == '\n') ++i;
        break;
      }
      if (line.size() < 80) line += static_cast<char>(data[i]);
    }
    lines.push_back(line);
  }
  return lines;
}

// The number of the field: blanks, then only digits to the end of the three characters.
bool Number(const std::string& line, int& n) {
  if (line.size() < 3) return false;
  size_t i = 0;
  while (i < 3 && line[i] == ' ') ++i;
  if (i == 3) return false;
  n = 0;
  for (; i < 3; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
    n = n * 10 + line[i] - '0';
  }
  return true;
}

std::string Expected(const std::vector<std::string>& lines, int n) {
  for (const std::string& line : lines) {
    int k = 0;
    if (Number(line, k) && k == n) return line.substr(3);
  }
  return " Error Message (" + std::to_string(n) + ")  - not found";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeDirs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PutSupportFile("Yorla.msg", data, size);
  std::vector<std::string> lines = Lines(data, size);
  // The numbers the file names, a few it may not, and the extremes of the field.
  std::vector<int> numbers = {0, 1, 35, 999};
  for (const std::string& line : lines) {
    int k = 0;
    if (Number(line, k) && numbers.size() < 12) numbers.push_back(k);
  }
  Headless& pc = fuzz::Machine();
  pc.Install();
  DosGetCurDir(0, LoggedDir);
  InitGlobals();
  for (int n : numbers) {
    Check(MessageText(n) == Expected(lines, n), "the text of the first line of that number");
  }
  int shown = numbers.back() == 0 ? 1 : numbers.back();
  SetWritePos(1, 1);
  CellWriter.WriteAttr = 0x07;
  PutString(std::string(80, 'r'));
  pc.Esc();
  Check(ShowMessage(shown), "a message is shown");
  Check(pc.RowText(1) == std::string(80, 'r'), "row 1 comes back");
  return 0;
}
