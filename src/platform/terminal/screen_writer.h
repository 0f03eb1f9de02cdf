// The PC screen (80 columns, 25 rows or a text mode's more) to terminal bytes.
//
// The writer keeps what the terminal shows (the cells it wrote, the cursor, the colours in
// force) and turns each new frame into the shortest bytes it finds that bring the terminal up to
// date: only changed cells are written, short unchanged gaps are rewritten where that is shorter
// than moving, the cursor moves relatively where that is shorter, colours are set only where
// they change, a block of rows that moved up or down by a line or three is moved by the
// terminal itself (a scroll region and an index), and on a terminal exactly 80 columns wide a
// row whose cells moved right or left (a character inserted or deleted) is shifted with the
// terminal's insert and delete character. Pure: it returns the bytes, the caller writes them in
// one go.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"  // kScreenCols, kScreenRows, kMaxScreenRows
#include "platform/terminal/terminal_encoding.h"

constexpr int kScreenCells = kScreenCols * kScreenRows;  // a screen of the standard modes
constexpr int kMaxScreenCells = kScreenCols * kMaxScreenRows;

// One frame as the terminal is to show it: cells as at B800h (character code, attribute), the
// cursor. Only its first `Rows` rows (of the writer) are shown.
struct TerminalFrame {
  uint8_t Cells[kMaxScreenBytes];
  int Rows = kScreenRows;  // rows of the screen it shows (the text mode's)
  int CursorCol = 0;  // 0-based
  int CursorRow = 0;
  bool CursorVisible = false;
  bool BottomRowText = true;  // row 25 holds a window's text, not a display of its own
};

struct ScreenWriter {
  const char32_t* Charset = nullptr;  // byte code -> Unicode; nullptr: ASCII only
  const TerminalEncoding* Encoding = nullptr;  // the terminal's own set; nullptr: UTF-8
  bool UseScrolling = true;           // move rows with the terminal's scroll region
  bool UseColours = true;             // SGR colours; without them bold and reverse video
  bool UseInsertDelete = true;        // the terminal inserts and deletes characters
  bool UseColumnMove = true;          // the terminal moves to a column of the row (CHA)
  int TerminalCols = 0;               // the terminal's width; 0 = not known
  int Rows = kScreenRows;             // frame rows shown: the screen's, or fewer (a 24-row view)
  bool NeedClear = true;              // the terminal's contents are unknown: clear, draw all
  uint8_t Shown[kMaxScreenBytes] = {};  // what the terminal shows (attributes without bit 7)
  bool Known[kMaxScreenCells] = {};      // Shown holds the cell (it has been written)
  int Col = -1, Row = -1;             // the terminal's cursor; -1 = not known
  int Attr = -1;                      // the colours in force, as a PC attribute; -1 = not known
  int CursorOn = -1;                  // the terminal's cursor is shown (1), hidden (0), -1
};

// Forget what the terminal shows (start, resize, resume): the next frame clears and draws all.
void InvalidateWriter(ScreenWriter& w);

// The bytes that turn what the terminal shows into `f`; the writer then takes `f` as shown.
std::string RenderFrame(ScreenWriter& w, const TerminalFrame& f);

// The bytes of a terminal too small for the screen: cleared, the notice saying so wrapped at
// blanks to the terminal's width (cut where a word is longer, or the rows run out). The writer
// forgets what was shown.
std::string RenderSizeNotice(ScreenWriter& w, int cols, int rows);

// SGR without colours (a terminal such as vt100): a background other than black is reverse
// video, a bright foreground bold. `from` as for SgrFor.
std::string MonoSgrFor(int from, uint8_t attr);

// SGR for a PC attribute: low nibble the foreground (bit 3 bright), bits 4-6 the background;
// bit 7 (blink) is shown as nothing. `from` is the attribute in force (-1: not known): only the
// colours that change are set.
std::string SgrFor(int from, uint8_t attr);

// The bytes the terminal shows for byte code `code` through `charset`: UTF-8, or the
// terminal's own set where `encoding` is given.
void AppendGlyph(std::string& out, const char32_t* charset, uint8_t code,
                 const TerminalEncoding* encoding = nullptr);
