// The terminal host's cell-diff writer: exact bytes for small changes, and for any sequence of
// frames a terminal that ends up showing exactly the frame.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/screen_writer.h"

namespace {

const char32_t* TestCharset() {
  static std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = i >= 32 && i < 127 ? static_cast<char32_t>(i) : U'·';
    t[0] = U' ';
    t[1] = U'☺';
    t[128] = U'А';
    t[179] = U'│';
    t[219] = U'█';
    t[255] = 0xA0;
    t[7] = 0x07;  // a control character in the table must never reach the terminal
    return t;
  }();
  return table.data();
}

// A small terminal: enough of xterm to run what the writer sends (autowrap off, BCE).
struct Term {
  struct Cell {
    char32_t Ch = U' ';
    int Fg = -1, Bg = -1;  // SGR colour numbers; -1 the default
  };
  int Width, Height;
  std::vector<Cell> Cells;
  int Row = 0, Col = 0, Top = 0, Bottom;
  int Fg = -1, Bg = -1;
  bool CursorOn = true;

  Term(int width, int height)
      : Width(width), Height(height), Cells(static_cast<size_t>(width * height)), Bottom(height - 1) {
    for (Cell& c : Cells) c.Ch = U'?';  // whatever was there before
  }
  Cell& At(int r, int c) { return Cells[static_cast<size_t>(r * Width + c)]; }
  void ScrollUp() {
    for (int r = Top; r < Bottom; ++r)
      for (int c = 0; c < Width; ++c) At(r, c) = At(r + 1, c);
    for (int c = 0; c < Width; ++c) At(Bottom, c) = Cell{U' ', -1, Bg};
  }
  void ScrollDown() {
    for (int r = Bottom; r > Top; --r)
      for (int c = 0; c < Width; ++c) At(r, c) = At(r - 1, c);
    for (int c = 0; c < Width; ++c) At(Top, c) = Cell{U' ', -1, Bg};
  }
  void Run(const std::string& s) {
    size_t i = 0;
    auto clampCol = [&] { Col = std::max(0, std::min(Col, Width - 1)); };
    auto clampRow = [&] { Row = std::max(0, std::min(Row, Height - 1)); };
    while (i < s.size()) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      if (b == 0x1b) {
        ASSERT_LT(i + 1, s.size());
        if (s[i + 1] == 'M') {
          if (Row == Top) ScrollDown(); else --Row;
          i += 2;
          continue;
        }
        ASSERT_EQ(s[i + 1], '[') << "at " << i;
        size_t j = i + 2;
        bool priv = false;
        if (s[j] == '?') { priv = true; ++j; }
        std::vector<int> p;
        int v = -1;
        while (j < s.size() && (isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';')) {
          if (s[j] == ';') { p.push_back(v); v = -1; }
          else v = (v < 0 ? 0 : v * 10) + (s[j] - '0');
          ++j;
        }
        p.push_back(v);
        ASSERT_LT(j, s.size());
        char f = s[j];
        i = j + 1;
        auto P = [&](size_t k, int d) { return k < p.size() && p[k] >= 0 ? p[k] : d; };
        if (priv) {
          ASSERT_EQ(P(0, 0), 25);
          CursorOn = f == 'h';
          continue;
        }
        switch (f) {
          case 'H': Row = P(0, 1) - 1; Col = P(1, 1) - 1; clampRow(); clampCol(); break;
          case 'A': Row -= P(0, 1); clampRow(); break;
          case 'B': Row += P(0, 1); clampRow(); break;
          case 'C': Col += P(0, 1); clampCol(); break;
          case 'D': Col -= P(0, 1); clampCol(); break;
          case 'G': Col = P(0, 1) - 1; clampCol(); break;
          case '@':
            for (int k = 0; k < P(0, 1); ++k) {
              for (int c = Width - 1; c > Col; --c) At(Row, c) = At(Row, c - 1);
              At(Row, Col) = Cell{U' ', -1, Bg};
            }
            break;
          case 'P':
            for (int k = 0; k < P(0, 1); ++k) {
              for (int c = Col; c < Width - 1; ++c) At(Row, c) = At(Row, c + 1);
              At(Row, Width - 1) = Cell{U' ', -1, Bg};
            }
            break;
          case 'r': Top = P(0, 1) - 1; Bottom = P(1, Height) - 1; Row = Col = 0; break;
          case 'J':
            ASSERT_EQ(P(0, 0), 2);
            for (Cell& c : Cells) c = Cell{U' ', -1, Bg};
            break;
          case 'm':
            for (size_t k = 0; k < p.size(); ++k) {
              int n = P(k, 0);
              if (n == 0) { Fg = -1; Bg = -1; }
              else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) Fg = n;
              else if (n >= 40 && n <= 47) Bg = n;
              else ADD_FAILURE() << "SGR " << n;
            }
            break;
          default: ADD_FAILURE() << "sequence " << f;
        }
        continue;
      }
      if (b == '\n') { if (Row == Bottom) ScrollUp(); else if (Row < Height - 1) ++Row; ++i; continue; }
      if (b == '\r') { Col = 0; ++i; continue; }
      if (b == '\b') { if (Col > 0) --Col; ++i; continue; }
      ASSERT_GE(b, 0x20) << "control byte " << int(b);
      char32_t ch = b;
      int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (n > 1) {
        ch = b & (0x7F >> n);
        for (int k = 1; k < n; ++k) ch = (ch << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      }
      i += static_cast<size_t>(n);
      At(Row, Col) = Cell{ch, Fg, Bg};
      if (Col < Width - 1) ++Col;
    }
  }
};

constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The terminal shows exactly the frame: glyphs, backgrounds, foregrounds where they show.
void ExpectShows(Term& t, const TerminalFrame& f, const std::string& what, int rows = kScreenRows) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      uint8_t code = f.Cells[(r * 80 + c) * 2], attr = f.Cells[(r * 80 + c) * 2 + 1];
      char32_t want = TestCharset()[code];
      if (want < 0x20) want = U' ';
      const Term::Cell& cell = t.At(r, c);
      ASSERT_EQ(cell.Ch, want) << what << " at " << c << "," << r;
      ASSERT_EQ(cell.Bg, 40 + kAnsi[(attr >> 4) & 7]) << what << " at " << c << "," << r;
      if (want != U' ' && want != 0xA0) {
        ASSERT_EQ(cell.Fg, (attr & 8 ? 90 : 30) + kAnsi[attr & 7]) << what << " at " << c << "," << r;
      }
    }
  }
  const bool visible = f.CursorVisible && f.CursorRow < rows;
  ASSERT_EQ(t.CursorOn, visible) << what;
  if (visible) {
    ASSERT_EQ(t.Row, f.CursorRow) << what;
    ASSERT_EQ(t.Col, f.CursorCol) << what;
  }
}

void Put(TerminalFrame& f, int col, int row, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    int at = (row * 80 + col + static_cast<int>(i)) * 2;
    f.Cells[at] = static_cast<uint8_t>(text[i]);
    f.Cells[at + 1] = attr;
  }
}

TerminalFrame Blank(uint8_t attr = 0x07) {
  TerminalFrame f;
  for (int i = 0; i < kScreenCells; ++i) {
    f.Cells[i * 2] = ' ';
    f.Cells[i * 2 + 1] = attr;
  }
  return f;
}

// An editor-like screen: a status box on rows 1-4, text rows from row 5.
TerminalFrame EditorScreen(int line, int col, int firstTextLine = 1) {
  TerminalFrame f = Blank();
  Put(f, 0, 0, " C:\\HOME\\ANN\\LETTER.TXT", 0x1F);
  Put(f, 50, 0, "+----------------------------+", 0x1E);
  Put(f, 50, 1, "| Line " + std::to_string(line) + "   Col " + std::to_string(col), 0x1E);
  Put(f, 50, 2, "| Insert   English", 0x1E);
  Put(f, 1, 2, " File  Block  Search  Options  Layout  Go to ", 0x13);
  for (int r = 4; r < 25; ++r) {
    Put(f, 0, r, "Line " + std::to_string(firstTextLine + r - 4) +
                     " of a letter that goes on for a while, as letters do.", 0x07);
  }
  f.CursorVisible = true;
  f.CursorRow = 4 + line - firstTextLine;
  f.CursorCol = col - 1;
  return f;
}

TEST(TerminalWriter, ColoursOfThePc) {
  EXPECT_EQ(SgrFor(-1, 0x07), "\x1b[37;40m");
  EXPECT_EQ(SgrFor(-1, 0x1E), "\x1b[93;44m");  // yellow on blue
  EXPECT_EQ(SgrFor(-1, 0x70), "\x1b[30;47m");
  EXPECT_EQ(SgrFor(-1, 0x34), "\x1b[31;46m");  // red on cyan
  EXPECT_EQ(SgrFor(-1, 0x62), "\x1b[32;43m");  // green on brown
  EXPECT_EQ(SgrFor(-1, 0xCF), "\x1b[97;41m");  // bit 7 shows as nothing
  EXPECT_EQ(SgrFor(0x07, 0x0F), "\x1b[97m");   // only what changes
  EXPECT_EQ(SgrFor(0x07, 0x17), "\x1b[44m");
  EXPECT_EQ(SgrFor(0x07, 0x87), "");
}

TEST(TerminalWriter, GlyphsThroughTheTable) {
  std::string s;
  AppendGlyph(s, TestCharset(), 179);
  AppendGlyph(s, TestCharset(), 128);
  AppendGlyph(s, TestCharset(), 1);
  AppendGlyph(s, TestCharset(), 7);  // would ring the bell: shown as a blank
  AppendGlyph(s, nullptr, 200);
  EXPECT_EQ(s, "│А☺ ?");
}

TEST(TerminalWriter, FirstFrameClearsAndDrawsEverything) {
  ScreenWriter w;
  w.Charset = TestCharset();
  TerminalFrame f = EditorScreen(1, 1);
  std::string out = RenderFrame(w, f);
  EXPECT_EQ(out.substr(0, 11), "\x1b[0m\x1b[H\x1b[2J");
  Term t(80, 25);
  t.Run(out);
  ExpectShows(t, f, "first frame");
  EXPECT_EQ(RenderFrame(w, f), "");  // nothing changed: nothing written
}

// The three cases the README reports: exact bytes, so that any growth shows up here.
TEST(TerminalWriter, BytesForTheCommonSteps) {
  ScreenWriter w;
  w.Charset = TestCharset();
  w.TerminalCols = 80;
  TerminalFrame before = EditorScreen(3, 9);
  RenderFrame(w, before);

  // A typed character at the cursor (insert mode: the rest of the line moves right): the
  // terminal inserts a cell, the character, the column in the status box, the cursor back.
  TerminalFrame typed = before;
  std::memmove(&typed.Cells[(6 * 80 + 9) * 2], &typed.Cells[(6 * 80 + 8) * 2], 71 * 2);
  Put(typed, 8, 6, "x", 0x07);
  Put(typed, 50, 1, "| Line 3   Col 10", 0x1E);
  typed.CursorCol = 9;
  std::string out = RenderFrame(w, typed);
  EXPECT_EQ(out, "\x1b[@x\x1b[2;66H\x1b[93;44m10\x1b[7;10H");
  EXPECT_LE(out.size(), 41u);

  // The cursor one line down: the line number, the cursor.
  TerminalFrame down = typed;
  Put(down, 50, 1, "| Line 4   Col 10", 0x1E);
  down.CursorRow = 7;
  out = RenderFrame(w, down);
  EXPECT_EQ(out, "\x1b[2;58H4\x1b[8;10H");
  EXPECT_LE(out.size(), 23u);

  // One line of scroll in the editing window: the terminal scrolls rows 5-25, the new line is
  // written, the status box shows the new line number.
  TerminalFrame start = EditorScreen(21, 1);
  start.CursorRow = 24;
  RenderFrame(w, start);
  TerminalFrame scrolled = EditorScreen(22, 1, 2);
  scrolled.CursorRow = 24;
  out = RenderFrame(w, scrolled);
  EXPECT_EQ(out.substr(0, 16), "\x1b[5;25r\x1b[25H\n\x1b[r");
  EXPECT_LE(out.size(), 121u) << testing::PrintToString(out);
  Term t(80, 25);
  ScreenWriter fresh;
  fresh.Charset = TestCharset();
  fresh.TerminalCols = 80;
  t.Run(RenderFrame(fresh, start));
  std::string scroll = RenderFrame(fresh, scrolled);
  EXPECT_EQ(scroll, out);
  t.Run(scroll);
  ExpectShows(t, scrolled, "scrolled");
}

TEST(TerminalWriter, ShortGapsAreRewrittenLongOnesSkipped) {
  ScreenWriter w;
  w.Charset = TestCharset();
  TerminalFrame f = Blank();
  Put(f, 0, 0, "abcdefghijklmnopqrstuvwxyz", 0x07);
  f.CursorVisible = true;
  RenderFrame(w, f);
  TerminalFrame g = f;
  Put(g, 2, 0, "C", 0x07);
  Put(g, 4, 0, "E", 0x07);   // one unchanged cell between: rewritten
  Put(g, 20, 0, "U", 0x07);  // far: moved over
  // From the cursor at the top left: "ab" is shorter than a move.
  EXPECT_EQ(RenderFrame(w, g), "abCdE\x1b[15CU\r");
}

TEST(TerminalWriter, CursorShowsAndHides) {
  ScreenWriter w;
  w.Charset = TestCharset();
  TerminalFrame f = Blank();
  f.CursorVisible = true;
  f.CursorCol = 5;
  f.CursorRow = 5;
  std::string out = RenderFrame(w, f);
  EXPECT_NE(out.find("\x1b[?25h"), std::string::npos);
  f.CursorVisible = false;
  EXPECT_EQ(RenderFrame(w, f), "\x1b[?25l");
  EXPECT_EQ(RenderFrame(w, f), "");
  f.CursorVisible = true;
  f.CursorRow = 6;
  EXPECT_EQ(RenderFrame(w, f), "\n\x1b[?25h");
}

// Random edits, colour changes, scrolls both ways and cursor moves: after every frame the
// terminal (80 columns, and a wider one) shows exactly that frame.
// The bytes hold "CSI n G", the move to a column.
bool HasColumnMove(const std::string& out) {
  for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < out.size() && isdigit(static_cast<unsigned char>(out[end]))) ++end;
    if (end < out.size() && out[end] == 'G') return true;
  }
  return false;
}

TEST(TerminalWriter, AnySequenceOfFramesEndsShownExactly) {
  // The width, the frame rows shown (24 through the one-row view), and a terminal without the
  // move to a column and without inserting or deleting characters.
  struct Config {
    int Width, Rows;
    bool Lean;
  };
  for (Config config : {Config{80, 25, false}, Config{132, 25, false}, Config{80, 24, false},
                        Config{80, 25, true}}) {
    const int width = config.Width;
    std::mt19937 rng(7 + width + config.Rows + config.Lean);
    ScreenWriter w;
    w.Charset = TestCharset();
    w.TerminalCols = width;
    w.Rows = config.Rows;
    w.UseColumnMove = !config.Lean;
    w.UseInsertDelete = !config.Lean;
    Term t(width, config.Rows == kScreenRows ? 30 : config.Rows);
    TerminalFrame f = EditorScreen(1, 1);
    int shifts = 0, scrolls = 0;
    for (int step = 0; step < 600; ++step) {
      int kind = static_cast<int>(rng() % 7);
      if (kind == 6) {  // a character typed into a row, or taken out of it
        int r = static_cast<int>(rng() % 25), c = static_cast<int>(rng() % 79);
        uint8_t* row = &f.Cells[r * 160];
        if (rng() % 2 == 0) {
          std::memmove(row + (c + 1) * 2, row + c * 2, static_cast<size_t>((79 - c) * 2));
          row[c * 2] = static_cast<uint8_t>('a' + rng() % 26);
        } else {
          std::memmove(row + c * 2, row + (c + 1) * 2, static_cast<size_t>((79 - c) * 2));
          row[79 * 2] = ' ';
        }
      }
      if (kind == 0) {
        int n = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
          int at = static_cast<int>(rng() % kScreenCells);
          f.Cells[at * 2] = static_cast<uint8_t>(rng() % 256);
          f.Cells[at * 2 + 1] = static_cast<uint8_t>(rng() % 256);
        }
      } else if (kind == 1 || kind == 2) {
        int top = static_cast<int>(rng() % 12), bottom = 12 + static_cast<int>(rng() % 13);
        int lines = 1 + static_cast<int>(rng() % 3);
        TerminalFrame g = f;
        for (int r = top; r <= bottom; ++r) {
          int from = kind == 1 ? r + lines : r - lines;
          if (from >= top && from <= bottom) {
            std::memcpy(&g.Cells[r * 160], &f.Cells[from * 160], 160);
          } else {
            Put(g, 0, r, "new " + std::to_string(step), static_cast<uint8_t>(rng() % 128));
          }
        }
        f = g;
      } else if (kind == 3) {
        f.CursorVisible = rng() % 4 != 0;
        f.CursorCol = static_cast<int>(rng() % 80);
        f.CursorRow = static_cast<int>(rng() % 25);
      } else if (kind == 4) {
        Put(f, static_cast<int>(rng() % 60), static_cast<int>(rng() % 25), "\xb3\x80 Word \x01",
            static_cast<uint8_t>(rng() % 256));
      } else if (step % 50 == 0) {
        InvalidateWriter(w);
      }
      std::string out = RenderFrame(w, f);
      shifts += out.find("\x1b[@") != std::string::npos || out.find("\x1b[P") != std::string::npos;
      scrolls += out.find("r\x1b[") != std::string::npos;
      t.Run(out);
      if (config.Lean) { EXPECT_FALSE(HasColumnMove(out)) << "step " << step; }
      ExpectShows(t, f,
                  "width " + std::to_string(width) + " rows " + std::to_string(config.Rows) +
                      (config.Lean ? " lean" : "") + " step " + std::to_string(step),
                  config.Rows);
      if (HasFatalFailure()) return;
    }
    // Both ways of moving cells were taken (shifting rows only where the width is exact and
    // the terminal can).
    EXPECT_GT(scrolls, 10) << width;
    if (width == 80 && !config.Lean) {
      EXPECT_GT(shifts, 10);
    } else {
      EXPECT_EQ(shifts, 0);
    }
  }
}

TEST(TerminalWriter, SizeNoticeWrapsToTheTerminalAndForcesARedraw) {
  ScreenWriter w;
  w.Charset = TestCharset();
  TerminalFrame f = EditorScreen(1, 1);
  RenderFrame(w, f);
  const std::string clear = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  EXPECT_EQ(RenderSizeNotice(w, 30, 10),
            clear + "Yorla needs a terminal of at\r\nleast 80 x 24 (this one is 30\r\nx 10). Make "
                    "the window larger\r\nto go on.");
  // A word longer than the width is cut; the notice stops at the last row.
  EXPECT_EQ(RenderSizeNotice(w, 4, 2), clear + "Yorl\r\na");
  std::string wide = RenderSizeNotice(w, 120, 20);
  EXPECT_EQ(wide.find("\r\n"), std::string::npos);
  EXPECT_NE(wide.find("(this one is 120 x 20)"), std::string::npos);
  Term t(80, 25);
  t.Run(wide);
  t.Run(RenderFrame(w, f));
  ExpectShows(t, f, "after the notice");
}

// What terminfo leaves out is never sent: colours (vt100), insert and delete, the column move.
TEST(TerminalWriter, CapabilitiesTheTerminalLacksAreNotUsed) {
  ScreenWriter w;
  w.Charset = TestCharset();
  w.TerminalCols = 80;
  w.UseColours = false;
  w.UseInsertDelete = false;
  w.UseColumnMove = false;
  TerminalFrame f = EditorScreen(3, 10);
  std::string out = RenderFrame(w, f);
  for (int step = 0; step < 40; ++step) {
    uint8_t* row = &f.Cells[(5 + step % 10) * 160];
    std::memmove(row + 12, row + 10, 140);  // a character typed into the row
    row[10] = 'x';
    Put(f, 70, 0, std::to_string(step), static_cast<uint8_t>(step * 37));
    f.CursorCol = (step * 13) % 80;
    out += RenderFrame(w, f);
  }
  for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
    size_t end = out.find_first_of("@ABCDGHJKPmrhl", at + 2);
    ASSERT_NE(end, std::string::npos);
    std::string seq = out.substr(at, end + 1 - at);
    EXPECT_NE(out[end], '@') << "insert";
    EXPECT_NE(out[end], 'P') << "delete";
    EXPECT_NE(out[end], 'G') << "column move";
    if (out[end] == 'm') {
      EXPECT_TRUE(seq == "\x1b[0m" || seq == "\x1b[0;1m" || seq == "\x1b[0;7m" || seq == "\x1b[0;1;7m")
          << "colour " << seq.substr(1);
    }
  }
  EXPECT_EQ(MonoSgrFor(-1, 0x07), "\x1b[0m");
  EXPECT_EQ(MonoSgrFor(0x07, 0x70), "\x1b[0;7m");
  EXPECT_EQ(MonoSgrFor(0x70, 0x1F), "\x1b[0;1;7m");
  EXPECT_EQ(MonoSgrFor(0x17, 0x34), "");  // both reverse, neither bright
}

}  // namespace
