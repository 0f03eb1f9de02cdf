// What the print preview reads from a terminal: the answers to its questions (which graphics
// the terminal shows, the size of its cells) and the keys that turn the pages. Pure functions
// of the bytes.
#pragma once

#include <cstddef>
#include <string>

namespace escp {

enum class PreviewGraphics { Cells, Sixel, Kitty };

// The questions, in the order they are asked: a kitty graphics query (a 1 x 1 picture, only
// looked at), the size of a cell in pixels (CSI 16 t) and the primary device attributes, which
// every terminal answers, and answers last.
constexpr const char kPreviewQuestions[] =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[c";

struct TerminalAnswers {
  PreviewGraphics Graphics = PreviewGraphics::Cells;
  int CellWidth = 0;   // pixels, where the terminal said; else 0
  int CellHeight = 0;
};
// Reads the answers in `reply`: kitty graphics when the query was answered OK, else sixel when
// the device attributes list 4, else cells. True once the device attributes are complete.
bool ReadTerminalAnswers(const std::string& reply, TerminalAnswers& answers);

enum class PreviewKey { None, Next, Previous, First, Last, Back, Partial };
// The key at the start of `bytes` and how many bytes it takes (`used`): PgDn and ^C the next
// page, PgUp and ^R the previous, Home and End the first and last, ESC back. Partial when the
// bytes may be the start of a longer key (a lone ESC is Back once nothing follows it); None
// (with `used`) for any other key.
PreviewKey ReadPreviewKey(const std::string& bytes, size_t& used);

}  // namespace escp
