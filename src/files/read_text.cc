// Reading a text file into the text of the current window.
//
// 0Dh is ignored, 0Ah ends a line, 09h marks the line as ended by word wrap, 1Ah or the end of
// the file ends the reading; every other byte is a character of the line. The lines read follow
// the cursor line (or fill an empty text from its top) and the cursor stays where it was.
#include <array>
#include <cstring>

#include "files/file_access.h"
#include "files/text_file.h"
#include "frame/main_loop.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

constexpr int kMsgNoMemory = 40;
constexpr int32_t kFirstLineSize = 1;

constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  t[0x09] = t[0x0A] = t[0x0D] = t[0x1A] = true;
  return t;
}();

// The plain characters from i on, up to the next byte that is not one.
int32_t RunEnd(const uint8_t* buf, int32_t i, int32_t n) {
  while (i < n && !kSpecial[buf[i]]) ++i;
  return i;
}

// A new line after the cursor line, made large enough for the characters that follow at once
// (the capacity it ends with is the same as when it grows character by character).
bool NewFileLine(const uint8_t* buf, int32_t i, int32_t n) {
  int32_t run = RunEnd(buf, i, n) - i;
  if (run > 0 && run < kMaxLineSize && InsertLineAfterCursor(run + 1)) return true;
  return InsertLineAfterCursor(kFirstLineSize);
}

enum class Piece { More, End, Stop };

// Stores one piece of the file into the window's lines from column fillCol on.
Piece StorePiece(WindowRec* w, const uint8_t* buf, int32_t n, int32_t& fillCol) {
  for (int32_t i = 0; i < n;) {
    uint8_t b = buf[i];
    if (b == 0x0D) {
      ++i;
    } else if (b == 0x0A) {
      ++i;
      if (!NewFileLine(buf, i, n)) {
        ReportError(kMsgNoMemory);
        return Piece::Stop;
      }
      fillCol = 1;
    } else if (b == 0x09) {
      w->CurLine->Flags |= kSoftBreak;
      ++i;
    } else if (b == 0x1A) {
      return Piece::End;
    } else {
      // A run of plain characters: room for all of it at once, or one by one up to the limit.
      int32_t j = RunEnd(buf, i + 1, n);
      int32_t run = j - i;
      LineRec* line = w->CurLine;
      if (int64_t{fillCol} + run <= kMaxLineSize && GrowLine(line, fillCol + run)) {
        std::memcpy(line->Text + fillCol, buf + i, static_cast<size_t>(run));
        fillCol += run;
      } else {
        for (int32_t k = i; k < j; ++k) {
          if (!GrowLine(line, fillCol + 1)) {
            ReportError(kMsgNoMemory);
            return Piece::Stop;
          }
          line->Text[fillCol++] = buf[k];
        }
      }
      i = j;
    }
  }
  return Piece::More;
}

}  // namespace

void ReadTextFile(const std::string& name) {
  if (name.empty()) return;
  TextChanged = true;
  DosHandle h = kNoHandle;
  if (ShowMessage(OpenExisting(name, h, true))) return;
  int64_t remaining = 0;
  if (ShowMessage(DosSize(h, remaining))) {
    DosClose(h);
    return;
  }
  WindowRec* w = CurrentWindow;
  if (w->FileName == "NONAME") w->FileName = name;

  // The cursor stays where it is: on its own line, with the lines read after it.
  LineRec* topLine = w->TopLine;
  LineRec* curLine = w->CurLine;
  int32_t cursorCol = w->CursorCol;
  int32_t cursorRow = w->CursorRow;
  bool emptyText = curLine->Prev == nullptr && curLine->Next == nullptr && IsBlankLine(curLine);
  if (!emptyText && !InsertLineAfterCursor(kFirstLineSize)) {
    ReportError(kMsgNoMemory);
    DosClose(h);
    return;
  }

  uint8_t readBuffer[kReadPiece];
  int32_t fillCol = cursorCol;
  for (;;) {
    int32_t want = remaining > kReadPiece ? kReadPiece : static_cast<int32_t>(remaining);
    int32_t got = 0;
    if (ShowMessage(DosRead(h, readBuffer, want, got))) break;
    if (got <= 0) break;
    remaining -= got;
    if (StorePiece(w, readBuffer, got, fillCol) != Piece::More) break;
  }

  DosClose(h);
  w->TopLine = topLine;
  w->CurLine = curLine;
  w->CursorCol = cursorCol;
  w->CursorRow = cursorRow;
  RecountCursorRows();
}
