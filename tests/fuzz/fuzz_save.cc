// Saving under injected faults: a random text saved over a file with its backup, written to
// another file, or kept in the emergency file, while the disk fills up after a random number of
// bytes or an open fails with a random DOS error. Whatever happens, every file that was there is
// either exactly as it was or wholly replaced by what belongs there, a success reported means
// the new bytes are in place, and nothing is left beside the files. The letter may also be
// changed by another program after it was read: the save then asks, and ESC keeps it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/text_file.h"
#include "frame/main_loop.h"
#include "platform/dos_setup.h"
#include "fuzz_machine.h"
#include "platform/headless/headless.h"
#include "text/line.h"
#include "text/window.h"

namespace {

namespace fs = std::filesystem;

std::string dir;     // host directory of the files
std::string dosDir;  // the same as the program names it

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHost(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The files of the directory by name, with their bytes.
std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files;
  for (auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename() == "prog") continue;  // the program's directory
    files[e.path().filename()] = ReadHost(e.path());
  }
  return files;
}

struct Line {
  std::string Chars;
  bool Soft = false;
};

// The text: the bytes after the header split at 0Ah; a line ending in 09h is ended by word wrap.
std::vector<Line> TextOf(const uint8_t* data, size_t size) {
  std::vector<Line> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0x0A) {
      lines.emplace_back();
    } else if (lines.back().Chars.size() < static_cast<size_t>(kMaxReadLine)) {
      lines.back().Chars += static_cast<char>(data[i]);
    }
  }
  for (Line& l : lines) {
    if (!l.Chars.empty() && l.Chars.back() == '\t') {
      l.Soft = true;
      l.Chars.pop_back();
    }
  }
  return lines;
}

// The bytes the format makes of the text.
std::string Written(const std::vector<Line>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t end = lines[i].Chars.find_last_not_of(' ');
    out += lines[i].Chars.substr(0, end == std::string::npos ? 0 : end + 1);
    if (i + 1 < lines.size()) out += lines[i].Soft ? "\t\n" : "\r\n";
  }
  return out + "\x1a\x1a";
}

// Replaces the current text by these lines.
void SetText(const std::vector<Line>& lines) {
  ClearText();
  WindowRec* w = CurrentWindow;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) Check(InsertLineAfterCursor(1), "line made");
    const std::string& s = lines[i].Chars;
    Check(GrowLine(w->CurLine, static_cast<int32_t>(s.size()) + 1), "line grown");
    for (size_t k = 0; k < s.size(); ++k) w->CurLine->Text[k + 1] = static_cast<uint8_t>(s[k]);
    if (lines[i].Soft) w->CurLine->Flags |= kSoftBreak;
  }
  LineRec* first = w->CurLine;
  while (first->Prev != nullptr) first = first->Prev;
  w->CurLine = w->TopLine = first;
  w->CursorRow = 1;
  w->CursorCol = 1;
}

LineRec* FirstLine() {
  LineRec* line = CurrentWindow->TopLine;
  while (line->Prev != nullptr) line = line->Prev;
  return line;
}

enum Op { kSave, kWriteOther, kEmergency, kOps };
enum Fault { kNoFault, kDiskFull, kFailTarget, kFailBackup, kFailSav, kFaults };
constexpr int kCodes[] = {2, 3, 4, 5, 19, 39, 100, 101, 150, 152, 162};
constexpr size_t kHeader = 6;

const std::string kOld = "old text\r\nof the letter\x1a\x1a";
const std::string kOldBackup = "an older backup\x1a\x1a";
const std::string kOldSav = "an emergency file already there\x1a\x1a";
const std::string kOldOther = "another file\x1a\x1a";
const std::string kTheirs = "changed by another program meanwhile\x1a\x1a";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fuzz::Dirs& d = fuzz::MakeDirs();
  dir = d.Work;
  dosDir = d.DosWork;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  Op op = static_cast<Op>(data[0] % kOps);
  Fault fault = static_cast<Fault>(data[1] % kFaults);
  int64_t room = data[2] | (data[3] << 8);
  int code = kCodes[data[4] % std::size(kCodes)];
  uint8_t present = data[5];
  std::vector<Line> lines = TextOf(data + kHeader, size - kHeader);
  std::string bytes = Written(lines);

  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "prog") fs::remove_all(e.path());
  WriteHost(dir + "/letter.txt", kOld);
  if (present & 1) WriteHost(dir + "/letter.bak", kOldBackup);
  if (present & 2) WriteHost(dir + "/letter.sav", kOldSav);
  if (present & 4) WriteHost(dir + "/other.txt", kOldOther);
  bool changedMeanwhile = (present & 8) != 0;
  std::map<std::string, std::string> before = Files();
  if (changedMeanwhile) before["letter.txt"] = kTheirs;

  FileFaults faults;
  if (fault == kDiskFull) faults.DiskFullAfter = room;
  if (fault >= kFailTarget) {
    const char* names[] = {"LETTER.TXT", "LETTER.BAK", "LETTER.SAV"};
    const char* name = op == kWriteOther && fault == kFailTarget ? "OTHER.TXT" : names[fault - kFailTarget];
    faults.FailOpen = dosDir + "\\" + name;
    faults.FailOpenCode = code;
  }

  bool done = false;
  {
    Headless& pc = fuzz::Machine();
    pc.Start([&] {
      DosGetCurDir(0, LoggedDir);
      InitGlobals();
      SplitWindow(22, 1);
      SelectWindow(2);
      CurrentFileName = dosDir + "\\LETTER.TXT";
      OpenFile(false);
      Check(!NoFile && FileOnDisk, "the letter was read");
      SetText(lines);
      TextChanged = true;
      if (changedMeanwhile) WriteHost(dir + "/letter.txt", kTheirs);
      DosFaults() = faults;
      switch (op) {
        case kSave: done = SaveFile(); break;
        case kWriteOther: done = WriteLines(dosDir + "\\OTHER.TXT", FirstLine(), nullptr); break;
        case kEmergency: SaveOnEnding(); break;
        case kOps: break;
      }
      DosFaults() = FileFaults{};
    });
    // Every message waits for ESC.
    for (int i = 0; i < 100 && !pc.Ended(); ++i) {
      pc.Esc();
      pc.Settle();
    }
    Check(pc.Ended(), "the operation ended");
  }

  std::map<std::string, std::string> after = Files();
  for (const auto& [name, content] : after) {
    bool had = before.count(name) != 0;
    const std::string old = had ? before[name] : std::string();
    if (name == "letter.txt") {
      Check(content == (op == kSave && done ? bytes : old), "the letter is old or wholly new");
      Check(!(op == kSave && done && changedMeanwhile), "a save over a changed file asks first");
    } else if (name == "other.txt") {
      Check(content == (op == kWriteOther && done ? bytes : old), "the other file is old or new");
      Check(had || (op == kWriteOther && done), "the other file only made by a write");
    } else if (name == "letter.bak") {
      Check(content == old || (op == kSave && content == kOld), "the backup is old or the letter");
    } else if (name.size() == 10 && name.substr(0, 6) == "letter" && name[7] == 's') {
      Check(content == old || (op == kEmergency && !had && content == bytes), "letter .SAV");
    } else if (name.size() == 9 && name.substr(0, 5) == "yorla" && name[6] == 's') {
      Check(op == kEmergency && content == bytes, "YORLA.SAV only with the whole text");
    } else {
      std::fprintf(stderr, "left behind: %s\n", name.c_str());
      Check(false, "nothing left beside the files");
    }
  }
  for (const auto& [name, content] : before) {
    Check(after.count(name) != 0, "no file lost");
  }
  if (op == kWriteOther && done) Check(after.count("other.txt") != 0, "the other file written");
  return 0;
}
