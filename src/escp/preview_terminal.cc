// The preview's reading of a terminal's answers and keys.
#include "escp/preview_terminal.h"

#include <cstdlib>
#include <vector>

namespace escp {

namespace {

// Parses raw terminal bytes and does no input or output of its own. One function scans a whole
// reply and condenses the answers into a graphics choice and a cell size; the other matches a
// single key at the front of a buffer. Both report unfinished input, by a false return or by
// Partial, so a caller can append more bytes and call again from the same start. Neither keeps
// state between calls.
constexpr char kEsc = '\x1b';

// The numbers of a CSI sequence's parameters ("62;4;22" gives 62, 4, 22).
std::vector<int> Numbers(const std::string& params) {
  std::vector<int> n;
  size_t at = 0;
  // The `<=` lets an empty string or a trailing ';' still give a last field, which atoi reads as
  // 0: "6;" gives 6, 0. The last field sets `at` to size + 1, which ends the loop.
  while (at <= params.size()) {
    size_t end = params.find(';', at);
    if (end == std::string::npos) end = params.size();
    n.push_back(std::atoi(params.substr(at, end - at).c_str()));
    at = end + 1;
  }
  return n;
}

}  // namespace

bool ReadTerminalAnswers(const std::string& reply, TerminalAnswers& answers) {
  bool kitty = false, sixel = false, complete = false;
  // The search resumes one byte after each ESC, so an unfinished or unknown sequence is passed
  // over and later answers still count.
  for (size_t at = reply.find(kEsc); at != std::string::npos; at = reply.find(kEsc, at + 1)) {
    if (reply.compare(at, 3, "\x1b_G") == 0) {
      size_t end = reply.find("\x1b\\", at);
      if (end == std::string::npos) continue;
      std::string body = reply.substr(at + 3, end - at - 3);
      if (body.find("i=31") != std::string::npos && body.find(";OK") != std::string::npos) {
        kitty = true;
      }
    } else if (reply.compare(at, 2, "\x1b[") == 0) {
      size_t end = at + 2;
      while (end < reply.size() && ((reply[end] >= '0' && reply[end] <= '9') ||
                                    reply[end] == ';' || reply[end] == '?')) {
        ++end;
      }
      // The parameters run to the end of the reply: the final byte that tells the kind of answer
      // has not come yet.
      if (end >= reply.size()) continue;
      std::string params = reply.substr(at + 2, end - at - 2);
      if (reply[end] == 'c' && !params.empty() && params[0] == '?') {
        for (int n : Numbers(params.substr(1))) sixel = sixel || n == 4;
        complete = true;
      } else if (reply[end] == 't') {
        std::vector<int> n = Numbers(params);
        // The size answer is 6;height;width: "\x1b[6;20;10t" gives CellHeight 20 and CellWidth 10.
        // A zero size leaves both fields as they were.
        if (n.size() == 3 && n[0] == 6 && n[1] > 0 && n[2] > 0) {
          answers.CellHeight = n[1];
          answers.CellWidth = n[2];
        }
      }
    }
  }
  // Set on a false return too, from the answers seen so far; kitty wins when both were found.
  answers.Graphics = kitty   ? PreviewGraphics::Kitty
                     : sixel ? PreviewGraphics::Sixel
                             : PreviewGraphics::Cells;
  return complete;
}

PreviewKey ReadPreviewKey(const std::string& bytes, size_t& used) {
  used = 0;
  if (bytes.empty()) return PreviewKey::None;
  static const struct {
    const char* Bytes;
    PreviewKey Key;
  } kKeys[] = {
      {"\x1b[6~", PreviewKey::Next},  {"\x1b[5~", PreviewKey::Previous},
      {"\x1b[H", PreviewKey::First},  {"\x1b[1~", PreviewKey::First},
      {"\x1b[7~", PreviewKey::First}, {"\x1bOH", PreviewKey::First},
      {"\x1b[F", PreviewKey::Last},   {"\x1b[4~", PreviewKey::Last},
      {"\x1b[8~", PreviewKey::Last},  {"\x1bOF", PreviewKey::Last},
      {"\x03", PreviewKey::Next},     {"\x12", PreviewKey::Previous},
  };
  // No key in the table is the start of another, so the order of the entries does not change the
  // result.
  for (const auto& k : kKeys) {
    std::string key = k.Bytes;
    if (bytes.compare(0, key.size(), key) == 0) {
      used = key.size();
      return k.Key;
    }
    // Too short to decide: "\x1b[5" may become PgUp. `used` stays 0, so the caller must keep these
    // bytes.
    if (bytes.size() < key.size() && key.compare(0, bytes.size(), bytes) == 0) {
      return PreviewKey::Partial;
    }
  }
  if (bytes[0] != kEsc) {
    used = 1;
    return PreviewKey::None;
  }
  if (bytes.size() == 1) return PreviewKey::Partial;  // ESC, or the start of a key
  // Another sequence (a key the preview does not use): its bytes up to its final one.
  if (bytes[1] == '[' || bytes[1] == 'O') {
    // Skips parameter and intermediate bytes up to the final one, so the whole key is dropped and
    // its tail is not read as typed characters: "\x1b[1;5A" stops at 'A' with `end` 5 and `used`
    // 6.
    size_t end = 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] < 0x40) ++end;
    if (end >= bytes.size()) return PreviewKey::Partial;
    used = end + 1;
    return PreviewKey::None;
  }
  // The byte after ESC is left in the buffer for the next call.
  used = 1;  // ESC followed by a key of its own: ESC
  return PreviewKey::Back;
}

}  // namespace escp
