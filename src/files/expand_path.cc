// Completing a typed file name to a full path.
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "platform/pc.h"
#include "ui/messages.h"

#include <vector>

namespace {

// "C:\A\.\B" is "C:\A\B" and "C:\A\..\B" is "C:\B", as DOS finds them: the full path shows
// no "." or ".." component.
void TakeOutDots(std::string& name) {
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 3; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '\\' && name[i] != '/') {
      cur += name[i];
      continue;
    }
    if (cur == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (cur != "." && !cur.empty()) {
      parts.push_back(cur);
    }
    cur.clear();
  }
  std::string out = name.substr(0, 3);
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
  name = out;
}

}  // namespace

void ExpandPath(std::string& name) {
  if (name.empty()) return;
  if (name.size() == 1 || name[1] != ':') name = LoggedDir.substr(0, 2) + name;
  if (name.size() >= 3 && name[2] != '\\') {
    std::string dir;
    int drive = static_cast<uint8_t>(name[0]) - 64;
    if (DosGetCurDir(drive, dir) != 0) {
      ShowMessage(kMsgCannotChangeDirectory);
      name.clear();
      return;
    }
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    name = name.substr(0, 2) + dir.substr(dir.size() < 2 ? dir.size() : 2) + name.substr(2);
  }
  TakeOutDots(name);
  // A path longer than the host takes is refused (cut to the limit it would name another file).
  if (static_cast<int>(name.size()) > kMaxPathLength) {
    ShowMessage(kMsgNameTooLong);
    name.clear();
  }
}
