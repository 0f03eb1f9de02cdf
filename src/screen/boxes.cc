// Framed boxes that keep the cells they cover, one box at a time.
#include <string>

#include "screen/cells.h"

namespace {

constexpr uint8_t kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr uint8_t kHorizontal = 205, kVertical = 186;

// A box must have a frame on every side, fit the save area and end by column 80.
bool BoxFits(int32_t col, int32_t row, int32_t width, int32_t height) {
  // The last row is not checked here; a box that runs past the screen's bottom is clipped by the
  // cell routines.
  return width >= 2 && height >= 2 && height <= kBoxSaveRows && col >= 1 && row >= 1 &&
         col + width - 1 <= 80;
}

}  // namespace

void DrawBox(int32_t col, int32_t row, int32_t width, int32_t height) {
  if (!BoxFits(col, row, width, height)) return;
  std::string line(1, static_cast<char>(kTopLeft));
  line.append(width - 2, static_cast<char>(kHorizontal));
  line.push_back(static_cast<char>(kTopRight));
  const std::string interior(width - 2, ' ');

  SetWritePos(col, row);
  // SaveCells leaves WritePos alone, so the frame written next starts on the very cell just saved;
  // saving must come first.
  SaveCells(&CellWriter.BoxSaveArea[0][0][0], width);
  CellWriter.WriteAttr = CellWriter.BoxFrameAttr;
  PutString(line);
  // With row 5 and height 4 this covers rows 6 and 7, kept in save rows 1 and 2; a height of 2 has
  // no interior rows.
  for (int32_t r = row + 1; r <= row + height - 2; ++r) {
    SetWritePos(col, r);
    SaveCells(&CellWriter.BoxSaveArea[r - row][0][0], width);
    CellWriter.WriteAttr = CellWriter.BoxFrameAttr;
    PutChar(kVertical);
    CellWriter.WriteAttr = CellWriter.DialogAttr;
    PutString(interior);
    CellWriter.WriteAttr = CellWriter.BoxFrameAttr;
    PutChar(kVertical);
  }
  SetWritePos(col, row + height - 1);
  SaveCells(&CellWriter.BoxSaveArea[height - 1][0][0], width);
  line.front() = static_cast<char>(kBottomLeft);
  line.back() = static_cast<char>(kBottomRight);
  CellWriter.WriteAttr = CellWriter.BoxFrameAttr;
  PutString(line);
}

// Takes the same position and size as the DrawBox call, since save rows count from the box's top.
// Saved cells carry their own attributes, so WriteAttr plays no part.
void RemoveBox(int32_t col, int32_t row, int32_t width, int32_t height) {
  if (!BoxFits(col, row, width, height)) return;
  for (int32_t r = row + height - 1; r >= row; --r) {
    SetWritePos(col, r);
    RestoreCells(&CellWriter.BoxSaveArea[r - row][0][0], width);
  }
}
