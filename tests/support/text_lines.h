// Texts made of given lines, for tests that set up a window's text directly.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "text/line.h"
#include "text/window.h"

inline LineRec* MakeLine(const std::string& s) {
  LineRec* l = NewLine(static_cast<int32_t>(s.size()) + 1);
  std::memcpy(l->Text + 1, s.data(), s.size());
  return l;
}

inline std::string LineText(const LineRec* l) {
  return std::string(reinterpret_cast<const char*>(l->Text + 1),
                     static_cast<size_t>(LastNonBlank(l)));
}

// Replaces the text of w by lines (at least one) with the cursor on line `cur` (1-based), shown
// on text row `row`.
inline std::vector<LineRec*> SetText(WindowRec* w, const std::vector<std::string>& lines,
                                     int cur = 1, int row = 1) {
  std::vector<LineRec*> v;
  for (const std::string& s : lines) {
    LineRec* l = MakeLine(s);
    l->Prev = v.empty() ? nullptr : v.back();
    l->Next = nullptr;
    if (!v.empty()) v.back()->Next = l;
    v.push_back(l);
  }
  w->CurLine = v[static_cast<size_t>(cur - 1)];
  w->TopLine = v[static_cast<size_t>(cur - row)];
  w->CursorRow = row;
  return v;
}
