// Writing cells at explicit screen positions in the current write colour.
#include <algorithm>
#include <cstring>

#include "screen/cells.h"
#include "screen/edit_area.h"
#include "screen/output.h"

CellWriterRec CellWriter;

namespace {

constexpr size_t kMaxPutString = 80;

// The part of a run of n cells from `start` that lies on the screen: writes and reads never
// reach beyond the last cell.
int32_t CellsOnScreen(int32_t start, int32_t n) {
  const int32_t cells = ScreenCells();
  if (start < 0 || start >= cells || n <= 0) return 0;
  return std::min(n, cells - start);
}

}  // namespace

void InitCells() { CellWriter = CellWriterRec{}; }

void SetWritePos(int32_t col, int32_t row) { CellWriter.WritePos = (row - 1) * 80 + (col - 1); }

void PutChar(uint8_t ch) {
  uint8_t cell[2] = {ch, CellWriter.WriteAttr};
  if (CellsOnScreen(CellWriter.WritePos, 1) == 1) PutCells(cell, CellWriter.WritePos * 2, 2);
  ++CellWriter.WritePos;
}

void PutString(const std::string& s) {
  size_t len = std::min(s.size(), kMaxPutString);
  uint8_t cells[kMaxPutString * 2];
  for (size_t i = 0; i < len; ++i) {
    cells[i * 2] = static_cast<uint8_t>(s[i]);
    cells[i * 2 + 1] = CellWriter.WriteAttr;
  }
  int32_t n = CellsOnScreen(CellWriter.WritePos, static_cast<int32_t>(len));
  if (n > 0) PutCells(cells, CellWriter.WritePos * 2, n * 2);
  CellWriter.WritePos += static_cast<int32_t>(len);
}

void SaveCells(uint8_t* buffer, int32_t n) {
  int32_t m = CellsOnScreen(CellWriter.WritePos, n);
  if (m > 0) GetCells(buffer, CellWriter.WritePos * 2, m * 2);
}

void RestoreCells(const uint8_t* buffer, int32_t n) {
  int32_t m = CellsOnScreen(CellWriter.WritePos, n);
  if (m > 0) PutCells(buffer, CellWriter.WritePos * 2, m * 2);
}
