/*
 * Renders the headless screen as text for failure messages and searches it row by row, with rows
 * counted from 1 as RowText takes them.
 */
#include "support/screen_text.h"

#include <cstdio>

#include "platform/headless/headless.h"

std::string ScreenDump(const Headless& pc) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", row);
    out += label;
    for (char c : pc.RowText(row)) {
      // Where char is signed, codes from 128 up would be negative and pass for control codes
      // without this cast.
      auto b = static_cast<uint8_t>(c);
      out += b == 0 ? ' ' : b < 32 ? '.' : b >= 127 ? '#' : c;
    }
    out += "|\n";
  }
  return out;
}

int RowOf(const Headless& pc, const std::string& text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (pc.RowText(row).find(text) != std::string::npos) return row;
  }
  return 0;
}
