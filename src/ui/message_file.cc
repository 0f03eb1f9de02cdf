// Looking up a message's text in the message file, one line per message number.
#include <cstdint>
#include <string>

#include "platform/pc.h"
#include "ui/messages.h"

namespace {

const std::string kMessageFileName = "Yorla.msg";
constexpr size_t kMaxMessageLine = 80;  // characters of a line that count; the rest is skipped
constexpr size_t kNumberField = 3;      // the message number, right-aligned
constexpr int32_t kReadChunk = 512;

// Reads the file line by line through a small buffer. A line ends at LF, at CR LF or at a lone
// CR; only its first kMaxMessageLine characters are kept.
struct LineReader {
  DosHandle Handle;
  uint8_t Buffer[kReadChunk];
  int32_t Filled = 0;
  int32_t Pos = 0;
  bool Ended = false;

  int Next() {  // the next byte, or -1 at the end of the file or on a read error
    if (Pos == Filled) {
      if (Ended) return -1;
      int32_t done = 0;
      if (DosRead(Handle, Buffer, kReadChunk, done) != 0 || done <= 0) {
        Ended = true;
        return -1;
      }
      Filled = done;
      Pos = 0;
    }
    return Buffer[Pos++];
  }

  int Peek() {
    int c = Next();
    if (c >= 0) --Pos;
    return c;
  }

  // False when the file has ended before any character of a new line.
  bool ReadLine(std::string& line) {
    line.clear();
    int c = Next();
    if (c < 0) return false;
    for (; c >= 0; c = Next()) {
      if (c == '\n') break;
      if (c == '\r') {
        if (Peek() == '\n') Next();
        break;
      }
      if (line.size() < kMaxMessageLine) line.push_back(static_cast<char>(c));
    }
    return true;
  }
};

// The number in the first three characters: leading blanks or zeros, then digits to the end of
// the field. Anything else in the field (a blank after a digit, a sign, a letter) is no number.
bool LineNumber(const std::string& line, int& number) {
  if (line.size() < kNumberField) return false;
  size_t i = 0;
  while (i < kNumberField && line[i] == ' ') ++i;
  if (i == kNumberField) return false;
  number = 0;
  for (; i < kNumberField; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
    number = number * 10 + (line[i] - '0');
  }
  return true;
}

}  // namespace

std::string MessageText(int n) {
  Messages.MessageFilePath = FindSupportFile(kMessageFileName);
  LineReader reader;
  if (DosOpen(Messages.MessageFilePath, kOpenRead, reader.Handle) == 0) {
    std::string line;
    bool found = false;
    while (reader.ReadLine(line)) {
      int number = 0;
      if (LineNumber(line, number) && number == n) {
        found = true;
        break;
      }
    }
    DosClose(reader.Handle);
    if (found) return line.substr(kNumberField);
  }
  return " Error Message (" + std::to_string(n) + ")  - not found";
}

std::string MessageQuestion(int n) {
  std::string text = MessageText(n);
  const size_t start = text.find_first_not_of(' ');
  text = start == std::string::npos ? std::string() : text.substr(start);
  return text + " ";
}
