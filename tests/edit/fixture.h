// Fixtures for the editing tests.
//
// EditorTest runs the whole program on the headless host: the title box is dismissed, the open
// prompt (when the program asks one) answered with ESC, and keys are then typed through
// Keys("...") where "^X" stands for Ctrl with the letter X and "\r" for Return.
//
// DirectEditTest serves direct calls of the editing routines from the test thread: the globals
// get their start values, the editing window covers rows 4-25 as after start-up, and SetText
// puts any text (also lines far longer than anybody would type) under the cursor. The window
// starts in insert mode without word wrap and auto indent.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frame/main_loop.h"
#include "platform/headless/headless.h"
#include "support/start_settings.h"
#include "text/line.h"
#include "text/window.h"

namespace edit_test {

// The content of a line: positions 1 up to its last non-blank.
inline std::string Content(const LineRec* line) {
  const int32_t last = LastNonBlank(line);
  return std::string(reinterpret_cast<const char*>(line->Text) + 1, static_cast<size_t>(last));
}

inline LineRec* FirstLine() {
  LineRec* line = CurrentWindow->CurLine;
  while (line->Prev != nullptr) line = line->Prev;
  return line;
}

// Every line of the current window's text, by content.
inline std::vector<std::string> TextLines() {
  std::vector<std::string> lines;
  for (const LineRec* line = FirstLine(); line != nullptr; line = line->Next) {
    lines.push_back(Content(line));
  }
  return lines;
}

inline int32_t LineNumberOf(const LineRec* target) {
  int32_t n = 1;
  for (const LineRec* line = FirstLine(); line != nullptr && line != target; line = line->Next) ++n;
  return n;
}

// Types a key script: "^X" is Ctrl-X, "\r" Return, every other byte is typed as it is.
inline void TypeKeys(Headless& pc, const std::string& script) {
  for (size_t i = 0; i < script.size(); ++i) {
    const char ch = script[i];
    if (ch == '^' && i + 1 < script.size()) {
      pc.Ctrl(script[++i]);
    } else if (ch == '\r') {
      pc.Enter();
    } else {
      pc.Type(std::string(1, ch));
    }
  }
}

// Screen row 1, characters and attributes.
struct Row1 {
  std::string Chars;
  std::vector<uint8_t> Attrs;
  bool operator==(const Row1&) const = default;
};

inline void PrintTo(const Row1& row, std::ostream* os) { *os << '"' << row.Chars << '"'; }

inline Row1 ReadRow1(const Headless& pc) {
  Row1 row{pc.RowText(1), {}};
  for (int col = 1; col <= 80; ++col) row.Attrs.push_back(pc.Attr(col, 1));
  return row;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.Start();
    pc.Type(" ");  // dismisses the title box
    pc.Settle();
    if (pc.RowText(10).find("Open File:") != std::string::npos) {
      pc.Esc();  // no file: an empty text
      pc.Settle();
    }
  }
  void TearDown() override { pc.Finish(); }

  void Keys(const std::string& script) {
    TypeKeys(pc, script);
    pc.Settle();
  }

  // Types the lines with Return between them, then goes to the start of the text.
  void TypeText(const std::vector<std::string>& lines) {
    std::string script;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) script += "\r";
      script += lines[i];
    }
    Keys(script + "^Qr");
  }

  // Puts the cursor on line `line`, column `col` of a text whose top is shown.
  void MoveTo(int line, int col) {
    std::string script = "^Qr";
    for (int i = 1; i < line; ++i) script += "^X";
    for (int i = 1; i < col; ++i) script += "^D";
    Keys(script);
  }

  int Col() const { return CurrentWindow->CursorCol; }
  int LineNo() const { return CurrentWindow->LineNo; }
  // Screen row of the text line shown on the window's text row r (1-based).
  std::string Row(int r) const { return pc.RowText(CurrentWindow->TopRow + r); }

  StartSettings settings{WithoutKeyboardChart()};  // the full window of 21 text rows
  Headless pc;
};

class DirectEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.Install();
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    CurrentWindow->Overwrite = false;  // insert mode, no wrap, no indent unless a test says so
    CurrentWindow->WordWrap = false;
    CurrentWindow->AutoIndent = false;
  }

  // Replaces the text of the current window; the cursor goes to line 1, column 1, row 1.
  void SetText(const std::vector<std::string>& lines) {
    LineRec* first = FirstLine();
    while (first != nullptr) {
      LineRec* next = first->Next;
      if (next != nullptr) next->Prev = nullptr;
      UnlinkLineRefs(first);
      FreeLine(first);
      first = next;
    }
    LineRec* prev = nullptr;
    LineRec* top = nullptr;
    for (const std::string& s : lines) {
      LineRec* line = NewLine(s.empty() ? 1 : static_cast<int32_t>(s.size()));
      ASSERT_NE(line, nullptr);
      for (size_t i = 0; i < s.size(); ++i) line->Text[i + 1] = static_cast<uint8_t>(s[i]);
      line->Prev = prev;
      line->Next = nullptr;
      if (prev != nullptr) prev->Next = line;
      if (top == nullptr) top = line;
      prev = line;
    }
    WindowRec* w = CurrentWindow;
    w->TopLine = top;
    w->CurLine = top;
    w->CursorRow = 1;
    w->CursorCol = 1;
    w->FirstCol = 1;
    w->LineNo = 1;
  }

  LineRec* Line(int n) {
    LineRec* line = FirstLine();
    for (int i = 1; i < n; ++i) line = line->Next;
    return line;
  }

  // Cursor on line n (within the first screenful), column col.
  void Cursor(int n, int col) {
    WindowRec* w = CurrentWindow;
    w->CurLine = Line(n);
    w->CursorRow = LineNumberOf(w->CurLine) - LineNumberOf(w->TopLine) + 1;
    w->CursorCol = col;
    w->LineNo = n;
  }

  Headless pc;
};

}  // namespace edit_test
