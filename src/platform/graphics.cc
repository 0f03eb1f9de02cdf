// Character write and read of the video BIOS (functions 09h and 08h). In the text modes they
// act on the cell array; in mode 6 they draw 8 x 8 glyphs into the framebuffer and read a cell
// back by matching its pattern against the glyphs, as the graphics BIOS does.
#include <cstring>

#include "platform/pc_state.h"
#include "platform/rom_glyphs.h"

namespace {

constexpr uint8_t kXorFlag = 0x80;
constexpr uint8_t kNoGlyph[8] = {};  // what codes 128-255 draw while vector 1Fh is null

bool CursorOnScreen() {
  return Pc.CursorCol >= 0 && Pc.CursorCol < kScreenCols && Pc.CursorRow >= 0 &&
         Pc.CursorRow < kScreenRows;
}

uint8_t* CellLine(int col, int row, int line) {
  return &Pc.Framebuffer[(row * 8 + line) * kGraphicsBytesPerLine + col];
}

uint64_t Pattern(const uint8_t* rows) {
  uint64_t p;
  std::memcpy(&p, rows, sizeof p);
  return p;
}

uint64_t CellPattern(int col, int row) {
  uint8_t rows[8];
  for (int i = 0; i < 8; ++i) rows[i] = *CellLine(col, row, i);
  return Pattern(rows);
}

// The first code whose glyph is `pattern`: ROM 0-127, then the vector 1Fh table for 128-255.
bool Match(uint64_t pattern, uint8_t& ch) {
  for (int c = 0; c < 128; ++c) {
    if (Pattern(&RomFont8x8[c * 8]) == pattern) {
      ch = static_cast<uint8_t>(c);
      return true;
    }
  }
  if (Pc.Vector1F != nullptr) {
    for (int c = 0; c < 128; ++c) {
      if (Pattern(Pc.Vector1F + c * 8) == pattern) {
        ch = static_cast<uint8_t>(128 + c);
        return true;
      }
    }
  }
  ch = 0;
  return false;
}

}  // namespace

const uint8_t* PcGraphicsGlyph(uint8_t ch) {
  if (ch < 128) return &RomFont8x8[ch * 8];
  return Pc.Vector1F != nullptr ? Pc.Vector1F + (ch - 128) * 8 : kNoGlyph;
}

void BiosWriteChar(uint8_t ch, uint8_t colour) {
  if (!CursorOnScreen()) return;
  if (!PcGraphicsMode()) {
    uint8_t* cell = &Pc.Screen[(Pc.CursorRow * kScreenCols + Pc.CursorCol) * 2];
    cell[0] = ch;
    cell[1] = colour;
    return;
  }
  // Two colours: the glyph is drawn in the foreground whatever the colour value; bit 7 combines
  // it with the cell instead of replacing the cell.
  const uint8_t* glyph = PcGraphicsGlyph(ch);
  for (int i = 0; i < 8; ++i) {
    uint8_t* b = CellLine(Pc.CursorCol, Pc.CursorRow, i);
    *b = (colour & kXorFlag) != 0 ? static_cast<uint8_t>(*b ^ glyph[i]) : glyph[i];
  }
}

void BiosReadChar(uint8_t& ch, uint8_t& attr) {
  ch = 0;
  attr = 0;
  if (!CursorOnScreen()) return;
  if (!PcGraphicsMode()) {
    const uint8_t* cell = &Pc.Screen[(Pc.CursorRow * kScreenCols + Pc.CursorCol) * 2];
    ch = cell[0];
    attr = cell[1];
    return;
  }
  Match(CellPattern(Pc.CursorCol, Pc.CursorRow), ch);
}

bool PcReadGraphicsCell(int col, int row, uint8_t& ch, bool& inverted) {
  inverted = false;
  ch = 0;
  if (col < 0 || col >= kScreenCols || row < 0 || row >= kScreenRows) return false;
  uint64_t pattern = CellPattern(col, row);
  if (Match(pattern, ch)) return true;
  inverted = Match(~pattern, ch);
  return inverted;
}
