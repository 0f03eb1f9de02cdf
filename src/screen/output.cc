// The two display paths: text modes write the cell array directly; the CGA graphics mode draws
// cell by cell through the BIOS character services. The graphics block cursor.
#include "screen/output.h"

#include <cstring>

#include "platform/pc.h"
#include "screen/adapter.h"
#include "screen/edit_area.h"

ScreenOutputRec ScreenOutput;

namespace {

constexpr uint8_t kGraphicsMode = 1;   // DisplayMode of the CGA graphics path
constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kXorColour = 0x80;   // colour bit 7: combine the glyph with the cell
constexpr uint8_t kInvertedAttrs[] = {0x34, 0x3C, 0x70};
constexpr int32_t kGraphicsRows = kScreenRows;  // mode 6 has 25 rows
constexpr int32_t kGraphicsCells = kGraphicsRows * ScreenCols;

// The part of [offset, offset + n) that lies inside the screen memory.
int32_t ClampToScreen(int32_t offset, int32_t n) {
  const int32_t bytes = ScreenCells() * 2;
  if (offset < 0 || n <= 0 || offset >= bytes) return 0;
  return offset + n > bytes ? bytes - offset : n;
}

// Walks cells in screen order from a start cell, keeping the BIOS cursor on the current one.
struct CellWalk {
  int32_t Col;
  int32_t Row;
  explicit CellWalk(int32_t offset) {
    int32_t index = (offset / 2) % kGraphicsCells;
    Col = index % ScreenCols;
    Row = index / ScreenCols;
    BiosSetCursorPos(Col, Row);
  }
  void Advance() {
    if (++Col == ScreenCols) {
      Col = 0;
      if (++Row == kGraphicsRows) Row = 0;
    }
    BiosSetCursorPos(Col, Row);
  }
};

void ToggleBlock() { BiosWriteChar(kFullBlock, kXorColour); }

// Whether the block is shown on the cell under the BIOS cursor, told by what the BIOS reads
// there with and without one more block combined in.
bool BlockShown() {
  uint8_t ch = 0, attr = 0;
  BiosReadChar(ch, attr);
  if (ch != 0 && ch != kFullBlock) return false;
  ToggleBlock();
  uint8_t again = 0;
  BiosReadChar(again, attr);
  ToggleBlock();
  if (ch == 0) return again != kFullBlock;  // an inverted character lay under the block
  return again == 0;                        // the block lay on a blank cell
}

void MakeSureBlock(bool wanted) {
  if (BlockShown() != wanted) ToggleBlock();
}

}  // namespace

bool IsInvertedAttr(uint8_t attr) {
  for (uint8_t a : kInvertedAttrs) {
    if (a == attr) return true;
  }
  return false;
}

void PutCells(const uint8_t* source, int32_t offset, int32_t n) {
  if (Display.DisplayMode != kGraphicsMode) {
    n = ClampToScreen(offset, n);
    if (n > 0) std::memcpy(TextScreen() + offset, source, static_cast<size_t>(n));
    return;
  }
  if (n < 2 || offset < 0) return;
  CellWalk walk(offset);
  for (int32_t i = 0; i < n / 2; ++i) {
    uint8_t ch = source[i * 2];
    uint8_t attr = source[i * 2 + 1];
    if (IsInvertedAttr(attr)) {
      BiosWriteChar(kFullBlock, 0);
      BiosWriteChar(ch, kXorColour);
    } else {
      BiosWriteChar(ch, attr);
    }
    walk.Advance();
  }
}

void GetCells(uint8_t* destination, int32_t offset, int32_t n) {
  if (Display.DisplayMode != kGraphicsMode) {
    int32_t m = ClampToScreen(offset, n);
    if (m > 0) std::memcpy(destination, TextScreen() + offset, static_cast<size_t>(m));
    if (n > m && m >= 0) std::memset(destination + m, 0, static_cast<size_t>(n - m));
    return;
  }
  if (n < 2 || offset < 0) return;
  CellWalk walk(offset);
  for (int32_t i = 0; i < n / 2; ++i) {
    BiosReadChar(destination[i * 2], destination[i * 2 + 1]);
    walk.Advance();
  }
}

void ForgetShadowRows(int32_t from, int32_t to) {
  for (int32_t row = from < 1 ? 1 : from; row <= to && row <= kMaxScreenRows; ++row) {
    for (auto& cell : ScreenOutput.ScreenShadow[row - 1]) {
      cell[0] = 0;
      cell[1] = ScreenOutput.NormalAttr;
    }
  }
}

void InitScreenOutput() {
  ScreenOutput = ScreenOutputRec{};
  for (auto& row : ScreenOutput.ScreenShadow) {
    for (auto& cell : row) cell[1] = ScreenOutput.NormalAttr;
  }
}

void ClearScreen() {
  BiosClearScreen(Display.DisplayMode == kGraphicsMode ? 0 : ScreenOutput.NormalAttr);
}

void SetCursorPos(int32_t column, int32_t row) { BiosSetCursorPos(column, row); }

void ShowBlockCursor(int32_t column, int32_t row) {
  if (column != ScreenOutput.BlockCursorCol || row != ScreenOutput.BlockCursorRow) {
    BiosSetCursorPos(ScreenOutput.BlockCursorCol, ScreenOutput.BlockCursorRow);
    MakeSureBlock(false);
    ScreenOutput.BlockCursorCol = column;
    ScreenOutput.BlockCursorRow = row;
  }
  BiosSetCursorPos(column, row);
  MakeSureBlock(true);
}
