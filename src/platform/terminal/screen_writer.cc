// The cell-diff writer: cursor moves, colours, scrolls and runs of changed cells.
#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <cstring>

namespace {

// The PC's colour numbers in ANSI order: black blue green cyan red magenta brown grey.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kMaxScrollLines = 3;
constexpr int kScrollCost = 20;  // bytes a region scroll costs beyond the cells it saves
constexpr int kMaxShiftCells = 4;  // cells a row may move right or left by insert / delete
constexpr int kShiftCost = 4;      // bytes a shift costs beyond the cells it saves

inline uint8_t Shade(uint8_t attr) { return attr & 0x7F; }
inline int Index(int col, int row) { return row * kScreenCols + col; }

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

char32_t GlyphOf(const char32_t* charset, uint8_t code) {
  char32_t c = charset != nullptr ? charset[code] : static_cast<char32_t>(code);
  if (charset == nullptr && (code < 32 || code > 126)) c = code == 0 ? U' ' : U'?';
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c > 0x10FFFF) c = U' ';
  return c;
}

bool IsBlank(const char32_t* charset, uint8_t code) {
  char32_t c = GlyphOf(charset, code);
  return c == U' ' || c == 0xA0;
}

// Colours to write cell (code, attr) with, given the colours in force: a blank shows only its
// background, so it keeps a different foreground in force rather than switching.
int AttrToWrite(const char32_t* charset, int inForce, uint8_t code, uint8_t attr) {
  if (inForce >= 0 && IsBlank(charset, code) && ((inForce ^ attr) & 0x70) == 0) return inForce;
  return Shade(attr);
}

std::string Cup(int row, int col) {
  std::string s = "\x1b[";
  AppendNumber(s, row + 1);
  if (col > 0) {
    s += ';';
    AppendNumber(s, col + 1);
  }
  s += 'H';
  return s;
}

std::string Repeat(const char* unit, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += unit;
  return s;
}

std::string Csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) AppendNumber(s, n);
  s += final;
  return s;
}

const std::string& Shorter(const std::string& a, const std::string& b) {
  return b.size() < a.size() ? b : a;
}

// The shortest move from (fromRow, fromCol) (-1: not known) to (row, col); `cha` allows the
// move to a column of the row.
std::string Move(int fromRow, int fromCol, int row, int col, bool cha) {
  std::string best = Cup(row, col);
  if (fromRow < 0) return best;
  std::string vertical;
  int dr = row - fromRow;
  if (dr > 0) {
    vertical = dr <= 3 ? Repeat("\n", dr) : Csi(dr, 'B');
  } else if (dr < 0) {
    vertical = Csi(-dr, 'A');
  }
  std::string horizontal;
  std::string fromLeft = "\r";
  if (col > 0) fromLeft += Csi(col, 'C');
  std::string column = "\x1b[";
  AppendNumber(column, col + 1);
  column += 'G';
  if (!cha) column = fromLeft;
  if (fromCol < 0) {
    horizontal = Shorter(fromLeft, column);
  } else if (col > fromCol) {
    horizontal = Shorter(Csi(col - fromCol, 'C'), fromLeft);
  } else if (col < fromCol) {
    int n = fromCol - col;
    horizontal = Shorter(n <= 4 ? Repeat("\b", n) : Csi(n, 'D'), fromLeft);
  }
  std::string relative = vertical + horizontal;
  return relative.size() < best.size() ? relative : best;
}

std::string Move(const ScreenWriter& w, int row, int col) {
  return Move(w.Row, w.Col, row, col, w.UseColumnMove);
}

// The SGR for the writer's terminal.
std::string Sgr(const ScreenWriter& w, int from, uint8_t attr) {
  return w.UseColours ? SgrFor(from, attr) : MonoSgrFor(from, attr);
}

bool SameCell(const ScreenWriter& w, const TerminalFrame& f, int newRow, int oldRow, int col) {
  int n = Index(col, newRow), o = Index(col, oldRow);
  return w.Known[o] && w.Shown[o * 2] == f.Cells[n * 2] &&
         w.Shown[o * 2 + 1] == Shade(f.Cells[n * 2 + 1]);
}

int RowDifference(const ScreenWriter& w, const TerminalFrame& f, int newRow, int oldRow) {
  int n = 0;
  for (int c = 0; c < kScreenCols; ++c) n += SameCell(w, f, newRow, oldRow, c) ? 0 : 1;
  return n;
}

// Cells of new row r that differ from a blank row of `fill`.
int BlankDifference(const TerminalFrame& f, int r, uint8_t fill) {
  int n = 0;
  for (int c = 0; c < kScreenCols; ++c) {
    int i = Index(c, r);
    n += (f.Cells[i * 2] == ' ' && Shade(f.Cells[i * 2 + 1]) == fill) ? 0 : 1;
  }
  return n;
}

struct ScrollPlan {
  int Top = 0, Bottom = 0;  // the region, rows 0-based inclusive
  int Lines = 0;            // > 0 up (text moves up), < 0 down
  int Gain = 0;
  uint8_t Fill = 0x07;
};

// The region scroll that saves the most bytes, if any does.
ScrollPlan FindScroll(const ScreenWriter& w, const TerminalFrame& f) {
  ScrollPlan best;
  for (int s = -kMaxScrollLines; s <= kMaxScrollLines; ++s) {
    if (s == 0) continue;
    int r = 0;
    while (r < w.Rows) {
      // Rows r whose new contents are the shown row r + s, in runs.
      auto matches = [&](int row) {
        int old = row + s;
        return old >= 0 && old < w.Rows && RowDifference(w, f, row, old) == 0;
      };
      if (!matches(r)) {
        ++r;
        continue;
      }
      int a = r;
      while (r < w.Rows && matches(r)) ++r;
      int b = r - 1;
      int saved = 0;
      for (int row = a; row <= b; ++row) saved += RowDifference(w, f, row, row);
      // The rows the scroll leaves blank, and the region.
      int vacFirst = s > 0 ? b + 1 : a + s;
      int vacLast = s > 0 ? b + s : a - 1;
      ScrollPlan plan;
      plan.Top = s > 0 ? a : a + s;
      plan.Bottom = s > 0 ? b + s : b;
      plan.Lines = s;
      plan.Fill = Shade(f.Cells[Index(kScreenCols - 1, vacFirst) * 2 + 1]);
      int lost = 0;
      for (int row = vacFirst; row <= vacLast; ++row) {
        lost += BlankDifference(f, row, plan.Fill) - RowDifference(w, f, row, row);
      }
      plan.Gain = saved - lost - kScrollCost;
      if (plan.Gain > best.Gain) best = plan;
    }
  }
  return best;
}

void ApplyScroll(ScreenWriter& w, const ScrollPlan& p, std::string& out) {
  out += "\x1b[";
  AppendNumber(out, p.Top + 1);
  out += ';';
  AppendNumber(out, p.Bottom + 1);
  out += 'r';  // the cursor goes home
  w.Row = 0;
  w.Col = 0;
  int lines = p.Lines > 0 ? p.Lines : -p.Lines;
  int edge = p.Lines > 0 ? p.Bottom : p.Top;
  out += Move(w, edge, 0);
  // The rows that come in take the colours in force, across the terminal's whole width: on a
  // wider terminal the default colours, so that nothing shows beside the screen.
  // Without colours the rows come in plain, whatever the fill: they are written again.
  bool exact = w.TerminalCols == kScreenCols && w.UseColours;
  if (!exact) {
    out += "\x1b[0m";
    w.Attr = -1;
  } else if (w.Attr != p.Fill) {
    out += Sgr(w, w.Attr, p.Fill);
    w.Attr = p.Fill;
  }
  out += Repeat(p.Lines > 0 ? "\n" : "\x1bM", lines);
  out += "\x1b[r";
  w.Row = 0;
  w.Col = 0;
  // Move the rows of the model the same way.
  uint8_t shown[kMaxScreenBytes];
  bool known[kMaxScreenCells];
  std::memcpy(shown, w.Shown, sizeof shown);
  std::memcpy(known, w.Known, sizeof known);
  for (int r = p.Top; r <= p.Bottom; ++r) {
    int from = r + p.Lines;
    for (int c = 0; c < kScreenCols; ++c) {
      int i = Index(c, r);
      if (from >= p.Top && from <= p.Bottom) {
        int j = Index(c, from);
        shown[i * 2] = w.Shown[j * 2];
        shown[i * 2 + 1] = w.Shown[j * 2 + 1];
        known[i] = w.Known[j];
      } else {
        shown[i * 2] = ' ';
        shown[i * 2 + 1] = p.Fill;
        known[i] = exact;
      }
    }
  }
  std::memcpy(w.Shown, shown, sizeof shown);
  std::memcpy(w.Known, known, sizeof known);
}

bool CellChanged(const ScreenWriter& w, const TerminalFrame& f, int i) {
  return !w.Known[i] || w.Shown[i * 2] != f.Cells[i * 2] ||
         w.Shown[i * 2 + 1] != Shade(f.Cells[i * 2 + 1]);
}

// Writes cell i of the frame at the cursor (which is there) and moves the model along.
void WriteCell(ScreenWriter& w, const TerminalFrame& f, int i, std::string& out) {
  uint8_t code = f.Cells[i * 2], attr = Shade(f.Cells[i * 2 + 1]);
  int want = AttrToWrite(w.Charset, w.Attr, code, attr);
  if (want != w.Attr) {
    out += Sgr(w, w.Attr, static_cast<uint8_t>(want));
    w.Attr = want;
  }
  AppendGlyph(out, w.Charset, code, w.Encoding);
  w.Shown[i * 2] = code;
  w.Shown[i * 2 + 1] = attr;
  w.Known[i] = true;
  // After the last column the cursor stays there or goes past it, by the terminal's width.
  w.Col = (w.Col + 1 < kScreenCols) ? w.Col + 1 : -1;
}

// Shown cell `oldCol` of row r is new cell `newCol`.
bool Moved(const ScreenWriter& w, const TerminalFrame& f, int r, int newCol, int oldCol) {
  int n = Index(newCol, r), o = Index(oldCol, r);
  return w.Known[o] && w.Shown[o * 2] == f.Cells[n * 2] &&
         w.Shown[o * 2 + 1] == Shade(f.Cells[n * 2 + 1]);
}

// A row whose cells from some column on moved right (a character inserted) or left (deleted):
// the terminal shifts them, so that only the cells that came in are written. Only on a terminal
// exactly as wide as the screen, where nothing is pushed out beside it.
void ShiftRow(ScreenWriter& w, const TerminalFrame& f, int r, std::string& out) {
  if (w.TerminalCols != kScreenCols || !w.UseInsertDelete) return;
  int first = 0;
  while (first < kScreenCols && !CellChanged(w, f, Index(first, r))) ++first;
  if (first >= kScreenCols - 1) return;
  int changed = 0;
  for (int c = first; c < kScreenCols; ++c) changed += CellChanged(w, f, Index(c, r)) ? 1 : 0;
  int bestGain = 0, bestShift = 0;
  for (int k = -kMaxShiftCells; k <= kMaxShiftCells; ++k) {
    if (k == 0) continue;
    // k > 0: new cell c is shown cell c - k for c >= first + k; k < 0: for c < 80 + k.
    int from = k > 0 ? first + k : first;
    int to = k > 0 ? kScreenCols - 1 : kScreenCols - 1 + k;
    bool all = true;
    for (int c = from; c <= to && all; ++c) all = Moved(w, f, r, c, c - k);
    if (!all) continue;
    int left = k > 0 ? k : -k;  // the cells still to write afterwards, at most
    int gain = changed - left - kShiftCost;
    if (gain > bestGain) {
      bestGain = gain;
      bestShift = k;
    }
  }
  if (bestShift == 0) return;
  out += Move(w, r, first);
  w.Row = r;
  w.Col = first;
  int k = bestShift > 0 ? bestShift : -bestShift;
  out += Csi(k, bestShift > 0 ? '@' : 'P');
  // Move the row of the model; the cells that came in hold whatever the terminal put there.
  uint8_t row[kScreenCols * 2];
  bool known[kScreenCols];
  for (int c = 0; c < kScreenCols; ++c) {
    int src = c - bestShift;
    int i = Index(c, r);
    if (c < first || src < first || src >= kScreenCols) {
      row[c * 2] = w.Shown[i * 2];
      row[c * 2 + 1] = w.Shown[i * 2 + 1];
      known[c] = c < first;
    } else {
      int j = Index(src, r);
      row[c * 2] = w.Shown[j * 2];
      row[c * 2 + 1] = w.Shown[j * 2 + 1];
      known[c] = w.Known[j];
    }
  }
  std::memcpy(&w.Shown[Index(0, r) * 2], row, sizeof row);
  std::memcpy(&w.Known[Index(0, r)], known, sizeof known);
}

void DrawRow(ScreenWriter& w, const TerminalFrame& f, int r, std::string& out) {
  ShiftRow(w, f, r, out);
  for (int c = 0; c < kScreenCols; ++c) {
    int i = Index(c, r);
    if (!CellChanged(w, f, i)) continue;
    std::string move = Move(w, r, c);
    if (w.Row == r && w.Col >= 0 && w.Col < c) {
      // Rewriting the unchanged cells up to c may be shorter than moving over them.
      std::string rewrite;
      int attr = w.Attr;
      for (int k = w.Col; k < c && rewrite.size() < move.size(); ++k) {
        int j = Index(k, r);
        int want = AttrToWrite(w.Charset, attr, f.Cells[j * 2], f.Cells[j * 2 + 1]);
        if (want != attr) rewrite += Sgr(w, attr, static_cast<uint8_t>(want));
        attr = want;
        AppendGlyph(rewrite, w.Charset, f.Cells[j * 2], w.Encoding);
      }
      if (rewrite.size() < move.size()) {
        out += rewrite;
        w.Attr = attr;
        w.Col = c;
        move.clear();
      }
    }
    out += move;
    w.Row = r;
    w.Col = c;
    WriteCell(w, f, i, out);
  }
}

}  // namespace

void InvalidateWriter(ScreenWriter& w) {
  w.NeedClear = true;
  std::memset(w.Known, 0, sizeof w.Known);
  w.Row = w.Col = -1;
  w.Attr = -1;
  w.CursorOn = -1;
}

std::string MonoSgrFor(int from, uint8_t attr) {
  auto reverse = [](int a) { return ((a >> 4) & 0x07) != 0; };
  auto bold = [](int a) { return (a & 0x08) != 0; };
  if (from >= 0 && reverse(from) == reverse(attr) && bold(from) == bold(attr)) return {};
  std::string s = "\x1b[0";
  if (bold(attr)) s += ";1";
  if (reverse(attr)) s += ";7";
  s += 'm';
  return s;
}

std::string SgrFor(int from, uint8_t attr) {
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  bool setFg = from < 0 || (from & 0x0F) != fg;
  bool setBg = from < 0 || ((from >> 4) & 0x07) != bg;
  if (!setFg && !setBg) return {};
  std::string s = "\x1b[";
  if (setFg) AppendNumber(s, (fg & 8 ? 90 : 30) + kAnsiColour[fg & 7]);
  if (setFg && setBg) s += ';';
  if (setBg) AppendNumber(s, 40 + kAnsiColour[bg]);
  s += 'm';
  return s;
}

void AppendGlyph(std::string& out, const char32_t* charset, uint8_t code,
                 const TerminalEncoding* encoding) {
  AppendTerminalChar(out, encoding, GlyphOf(charset, code));
}

std::string RenderFrame(ScreenWriter& w, const TerminalFrame& f) {
  std::string out;
  if (w.NeedClear) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    w.NeedClear = false;
    std::memset(w.Known, 0, sizeof w.Known);
    w.Row = w.Col = 0;
    w.Attr = -1;
  }
  if (w.UseScrolling) {
    ScrollPlan plan = FindScroll(w, f);
    if (plan.Gain > 0) ApplyScroll(w, plan, out);
  }
  // The row the cursor is on first, then the others from the top.
  int first = w.Row;
  if (first >= 0) DrawRow(w, f, first, out);
  for (int r = 0; r < w.Rows; ++r) {
    if (r != first) DrawRow(w, f, r, out);
  }
  bool visible = f.CursorVisible && f.CursorCol >= 0 && f.CursorCol < kScreenCols &&
                 f.CursorRow >= 0 && f.CursorRow < w.Rows;
  if (visible) {
    if (w.Row != f.CursorRow || w.Col != f.CursorCol) {
      out += Move(w, f.CursorRow, f.CursorCol);
      w.Row = f.CursorRow;
      w.Col = f.CursorCol;
    }
    if (w.CursorOn != 1) out += "\x1b[?25h";
    w.CursorOn = 1;
  } else {
    if (w.CursorOn != 0) out += "\x1b[?25l";
    w.CursorOn = 0;
  }
  return out;
}

std::string RenderSizeNotice(ScreenWriter& w, int cols, int rows) {
  InvalidateWriter(w);
  std::string text = "Yorla needs a terminal of at least 80 x 24 (this one is " +
                     std::to_string(cols) + " x " + std::to_string(rows) +
                     "). Make the window larger to go on.";
  std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  if (cols <= 0) return out + text;
  // Word by word into lines of at most cols characters; a word too long is cut.
  size_t at = 0;
  for (int row = 0; at < text.size() && (rows <= 0 || row < rows); ++row) {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = at;
    size_t lineEnd = at;
    while (end < text.size()) {
      size_t wordEnd = text.find(' ', end);
      if (wordEnd == std::string::npos) wordEnd = text.size();
      if (static_cast<int>(wordEnd - at) > cols) break;
      lineEnd = wordEnd;
      end = wordEnd + 1;
    }
    if (lineEnd == at) lineEnd = std::min(text.size(), at + static_cast<size_t>(cols));
    if (row > 0) out += "\r\n";
    out += text.substr(at, lineEnd - at);
    at = lineEnd;
  }
  return out;
}
