// Edit windows: horizontal bands of screen rows, each showing one text with its own cursor,
// scroll position, margins and editing switches. Windows form a ring; records come from a pool.
#pragma once

#include <cstdint>
#include <string>

#include "text/line.h"

struct WindowRec {
  WindowRec* Next;       // next window in WindowRing
  WindowRec* Prev;       // previous window in WindowRing
  std::string FileName;  // at most 80 characters; "NONAME" for a new text
  bool Overwrite;        // true = overwrite mode, false = insert mode
  bool WordWrap;
  bool AutoIndent;
  int32_t TopRow;     // screen row of the window's top row (not drawn by the window)
  int32_t BottomRow;  // last screen row; text rows are TopRow + 1 .. BottomRow
  int32_t LeftMargin;
  int32_t RightMargin;
  int32_t CursorRow;  // 1 .. BottomRow - TopRow
  int32_t CursorCol;  // 1-based column in the line
  int32_t LineNo;     // number of the cursor line, 1-based; 0 until first counted
  LineRec* TopLine;   // line on the first text row
  LineRec* CurLine;   // line under the cursor
  int32_t TextId;     // windows showing the same text share it
  int32_t FirstCol;   // first line column shown (horizontal scroll)
  // Kept by the commands that know their effect (text/line_numbers.h), else recounted.
  bool LineNoKept;     // LineNo is the cursor line's number
  bool EndsKept;       // FirstLine, LastLine and LineCount describe the text
  LineRec* FirstLine;  // the text's first line, while EndsKept
  LineRec* LastLine;   // its last line, while EndsKept
  int32_t LineCount;   // its number of lines, while EndsKept
  bool Shown;          // the window has rows on the screen (the others wait in the ring)
};

constexpr int kWindowPoolSize = 25 / 2 + 1;  // ScreenRows div 2 + 1
constexpr int32_t kMaxRightMargin = 255;  // the widest a margin may be set
// Texts open at once: each has a window of its own after the ring's first (hidden) window.
constexpr int32_t kMaxTexts = 9;

extern WindowRec* WindowPool;     // free records, linked through Next
extern WindowRec* WindowRing;     // first window made; number 1 of the ring
extern WindowRec* CurrentWindow;  // the window commands act on
extern bool CursorDirty;    // the next idle pass moves the hardware cursor to the cursor cell
extern bool TextChanged;    // the text changed since it was loaded, saved or cleared
void InitWindowFlags();     // their start values: the cursor to be placed, the text unchanged

void InitWindowPool();  // fills WindowPool with kWindowPoolSize fresh records
WindowRec* NewWindow(int32_t top, int32_t height, const std::string& name, int32_t cursorRow,
                     int32_t cursorCol);
void SplitWindow(int32_t height, int32_t n);
// The switches and margins a new text's window starts with: the settings as they stand (the
// insert byte holds 1 for insert mode, the opposite sense of Overwrite).
void GiveSavedSwitches(WindowRec* w);
void SelectWindow(int32_t n);
WindowRec* WindowNumber(int32_t n);   // n-th window of the ring counting WindowRing as 1
int32_t WindowPosition(const WindowRec* w);  // position of w in the ring, WindowRing = 1

// The texts: the windows of the ring after its first, numbered 1.. in the order they were
// opened (a window is linked in at the ring's end).
int32_t TextCount();
int32_t TextNumber(const WindowRec* w);  // 0 for the first window or one not in the ring
WindowRec* TextWindow(int32_t n);        // nullptr when there is no text n
WindowRec* NextTextWindow(WindowRec* w);  // the next text after w, round the ring
WindowRec* PrevTextWindow(WindowRec* w);
void AppendWindow(WindowRec* w);  // links w in at the ring's end
// Takes w out of the ring and gives its record back to the pool; its text's lines are the
// caller's (already released or handed on).
void DropWindow(WindowRec* w);

// Makes w the current window: through the switcher when one is set (the texts' own state
// follows the window it belongs to), else CurrentWindow := w. Every command that goes to
// another window goes through here.
void MakeCurrent(WindowRec* w);
extern void (*WindowSwitcher)(WindowRec* w);
