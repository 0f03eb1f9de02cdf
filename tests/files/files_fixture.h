// A machine for the file tests: a fresh temporary directory as the start directory (an 8.3
// name, so that its DOS path is the host path in capitals), the headless host, and the
// program's globals as start-up leaves them before the open command.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/file_commands.h"
#include "files/file_manager.h"
#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/dialogs.h"

using Bytes = std::string;  // file contents, byte for byte

inline std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "yfXXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  return made;
}

// The DOS name of a host path: drive C: is the host root.
inline std::string DosPathOf(const std::string& host) {
  std::string dos = "C:";
  for (char c : host) {
    dos += c == '/' ? '\\' : static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return dos;
}

inline void WriteHostFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TextLine {
  std::string Chars;  // up to the last non-blank
  bool Soft = false;
  bool operator==(const TextLine&) const = default;
};
using Text = std::vector<TextLine>;

inline std::ostream& operator<<(std::ostream& os, const TextLine& l) {
  return os << '"' << l.Chars << '"' << (l.Soft ? " soft" : "");
}

inline LineRec* FirstLine() {
  LineRec* line = CurrentWindow->TopLine;
  while (line->Prev != nullptr) line = line->Prev;
  return line;
}

// The current window's text, line by line.
inline Text CurrentText() {
  Text text;
  for (LineRec* l = FirstLine(); l != nullptr; l = l->Next) {
    int32_t n = LastNonBlank(l);
    text.push_back({std::string(reinterpret_cast<const char*>(l->Text + 1), n),
                    (l->Flags & kSoftBreak) != 0});
  }
  return text;
}

// Makes the current window's (empty) text hold these lines, cursor on line 1, column 1.
inline void SetText(const Text& lines) {
  WindowRec* w = CurrentWindow;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      ASSERT_TRUE(InsertLineAfterCursor(1));
    }
    const std::string& s = lines[i].Chars;
    ASSERT_TRUE(GrowLine(w->CurLine, static_cast<int32_t>(s.size()) + 1));
    for (size_t k = 0; k < s.size(); ++k) w->CurLine->Text[k + 1] = static_cast<uint8_t>(s[k]);
    if (lines[i].Soft) w->CurLine->Flags |= kSoftBreak;
  }
  w->CurLine = w->TopLine = FirstLine();
  w->CursorRow = 1;
  w->CursorCol = 1;
}

// How a run that changed its text to "edited" ends: saved (^K S), hung up while it waits for a
// key, or crashed (the emergency file written as the crash writer writes it).
enum class RunEnd { Save, HangUp, Crash };

inline const char* NameOf(RunEnd end) {
  return end == RunEnd::Save ? "save" : end == RunEnd::HangUp ? "hang-up" : "crash";
}

// On the program thread, after the open: the text becomes "edited" and the run ends as told;
// the path the crash writer took goes to `crashPath`.
inline void EditAndEnd(RunEnd end, std::string& crashPath) {
  ClearText();
  SetText({{"edited"}});
  TextChanged = true;
  if (end == RunEnd::Save) SaveFile();
  if (end == RunEnd::HangUp) WaitKey();
  if (end == RunEnd::Crash) {
    KeepCrashPlaces();
    char path[4096];
    int h = DosCrashCreate(path, sizeof path);
    if (h < 0) return;
    crashPath = path;
    DosCrashWrite(h, "edited\x1a\x1a", 8);
    DosCrashClose(h);
  }
}

// The program's globals as start-up leaves them before the open command: an empty editing
// window of rows 4-25 selected.
inline void PrepareEditor() {
  DosGetCurDir(0, LoggedDir);
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
}

// A fresh directory as the start directory of a headless machine.
class FilesDir : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = MakeTempDir();
    DosDir = DosPathOf(Dir);
    HeadlessConfig config;
    config.StartDir = Dir;
    config.Args = Args;
    config.ProgramDir = ProgramDir;
    config.ProgramFile = ProgramFile;
    Pc = std::make_unique<Headless>(config);
  }
  void TearDown() override {
    Pc.reset();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  std::string Host(const std::string& name) const { return Dir + "/" + name; }
  std::string Dos(const std::string& name) const { return DosDir + "\\" + name; }
  // Names in the directory, to see that nothing was left behind.
  std::vector<std::string> DirNames() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(Dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The exit code a run that ended as told gives (the host ends a hung-up one with 1).
  int FinishRun(RunEnd end) {
    Pc->Settle();
    if (end == RunEnd::HangUp) Pc->EndSession(1);
    return Pc->Finish();
  }
  static int ExitCodeOf(RunEnd end) { return end == RunEnd::HangUp ? 1 : 0; }
  // Runs body as the program on its own thread, after the start-up preparation.
  void StartProgram(std::function<void()> body) {
    Pc->Start([body = std::move(body)] {
      PrepareEditor();
      body();
    });
  }

  std::vector<std::string> Args;
  std::string ProgramDir;  // mounted as C:\YORLA\; "" = the build directory
  std::string ProgramFile;  // appears as C:\YORLA\YORLA.EXE; "" = the running binary
  std::string Dir, DosDir;
  std::unique_ptr<Headless> Pc;
};

// The whole program on letter.txt in a fresh directory, driven by its keys.
class LetterProgram : public FilesDir {
 protected:
  void SetUp() override {
    Args = {"letter.txt"};
    FilesDir::SetUp();
  }
  void CtrlK(char key) {
    Pc->Ctrl('K');
    Pc->Type(std::string(1, key));
    Pc->Settle();
  }
  void Answer(const std::string& typed) {
    Pc->Type(typed);
    Pc->Enter();
    Pc->Settle();
  }
  bool Shows(int row, const std::string& text) const {
    return Pc->RowText(row).find(text) != std::string::npos;
  }
};

// Direct calls of single routines from the test thread.
class FilesTest : public FilesDir {
 protected:
  void SetUp() override {
    FilesDir::SetUp();
    Pc->Install();
    PrepareEditor();
  }
};
