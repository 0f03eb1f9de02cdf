// Video BIOS (interrupt 10h) of the virtual PC: the text cells, the cursor, video modes, the
// character generator and the adapter's identity. Drawing in mode 6 lives in graphics.cc.
#include <algorithm>
#include <cstring>

#include "platform/pc_state.h"

namespace {

constexpr uint8_t kBlankAttr = 0x07;
constexpr uint16_t kColourCursor = 0x0607;  // the BIOS cursor of the colour text modes
constexpr uint16_t kMonoCursor = 0x0B0C;    // ... and of the monochrome mode 7
constexpr uint8_t kEgaMemory256K = 0x03;    // BL from 12h/10h: 256 KB of display memory

// Rows [from, to) of the text screen blank in `attr`.
void FillRows(int from, int to, uint8_t attr) {
  for (int i = from * kScreenCols * 2; i < to * kScreenCols * 2; i += 2) {
    Pc.Screen[i] = ' ';
    Pc.Screen[i + 1] = attr;
  }
}

void FillText(uint8_t attr) { FillRows(0, Pc.TextRows, attr); }

bool IsGraphics(uint8_t mode) { return (mode >= 4 && mode <= 6) || mode >= 0x0D; }

}  // namespace

void PcResetVideo() {
  Pc.FontRam.clear();
  Pc.Vector1F = nullptr;
  BiosSetVideoMode(Pc.Machine.StartMode);
  Pc.CursorShape = Pc.Machine.CursorShape;
  Pc.BottomRowText = true;
  Pc.MostTextRows = kScreenRows;  // until the host tells the display's height
}

bool PcGraphicsMode() { return IsGraphics(Pc.VideoMode); }

uint8_t* TextScreen() { return Pc.Screen; }

// The cursor services are where a command at work shows on the terminal (now and then).
void BiosSetCursorPos(int col, int row) {
  Pc.CursorCol = col;
  Pc.CursorRow = row;
  PcHost()->Busy();
}

void BiosGetCursor(int& col, int& row, uint16_t& shape) {
  col = Pc.CursorCol;
  row = Pc.CursorRow;
  shape = Pc.CursorShape;
}

void BiosSetCursorShape(uint16_t shape) {
  Pc.CursorShape = shape;
  PcHost()->Busy();
}

void VideoSetBottomRowText(bool text) { Pc.BottomRowText = text; }

int BiosTextRows() { return Pc.TextRows; }
int BiosMostTextRows() { return Pc.MostTextRows; }

void BiosSetTextRows(int rows) {
  if (PcGraphicsMode()) return;
  rows = std::clamp(rows, kScreenRows, Pc.MostTextRows);
  if (rows > Pc.TextRows) FillRows(Pc.TextRows, rows, kBlankAttr);
  Pc.TextRows = rows;
  PcHost()->Busy();
}

bool PcSetMostTextRows(int rows) {
  rows = std::clamp(rows, kScreenRows, kMaxScreenRows);
  if (rows == Pc.MostTextRows) return false;
  Pc.MostTextRows = rows;
  return true;
}

void BiosClearScreen(uint8_t attr) {
  if (PcGraphicsMode()) {
    std::memset(Pc.Framebuffer, 0, sizeof Pc.Framebuffer);
  } else {
    FillText(attr);
  }
}

uint8_t BiosGetVideoMode() { return Pc.VideoMode; }

// Setting a mode clears its screen, homes the cursor with the mode's standard shape and puts the
// ROM character set back, as the BIOS does.
void BiosSetVideoMode(uint8_t mode) {
  Pc.VideoMode = mode;
  Pc.TextRows = kScreenRows;
  if (IsGraphics(mode)) {
    std::memset(Pc.Framebuffer, 0, sizeof Pc.Framebuffer);
  } else {
    FillText(kBlankAttr);
  }
  Pc.CursorCol = 0;
  Pc.CursorRow = 0;
  Pc.CursorShape = mode == 7 ? kMonoCursor : kColourCursor;
  Pc.FontRam.clear();
  Pc.FontBytesPerChar = 0;
  Pc.RomSetHeight = IsGraphics(mode) ? 8 : Pc.Machine.TextCharHeight;
}

uint8_t BiosEgaInfo(uint8_t bl) { return Pc.Machine.EgaBios ? kEgaMemory256K : bl; }

// The height stays that of the mode's ROM set: loading a user set without recalculation
// (11h/00h) leaves the BIOS data area as it was.
int BiosCharHeight() { return PcGraphicsMode() ? 8 : Pc.Machine.TextCharHeight; }

void BiosLoadUserFont(const uint8_t* table, int bytesPerChar) {
  if (!Pc.Machine.EgaBios || table == nullptr || bytesPerChar <= 0 || bytesPerChar > 32) return;
  Pc.FontRam.assign(table, table + 256 * bytesPerChar);
  Pc.FontBytesPerChar = bytesPerChar;
}

void BiosLoadRomFont(uint8_t subfunction) {
  if (!Pc.Machine.EgaBios) return;
  int height = subfunction == 0x01 ? 14 : subfunction == 0x02 ? 8 : subfunction == 0x04 ? 16 : 0;
  if (height == 0) return;
  Pc.FontRam.clear();
  Pc.FontBytesPerChar = 0;
  Pc.RomSetHeight = height;
}

uint16_t BiosCrtPort() { return Pc.Machine.CrtPort; }

const uint8_t* BiosGetVector1F() { return Pc.Vector1F; }
void BiosSetVector1F(const uint8_t* table) { Pc.Vector1F = table; }
