// Display adapter detection, the video mode and the screen font from Yorla.fnk.
//
// EGA and VGA keep their text mode and get the file's 8 x 16 glyphs (cut to 8 x 14 where the
// characters are 14 lines high) in their character generator. A CGA has none: the program
// switches it to the 640 x 200 graphics mode, where the BIOS draws every character, codes
// 128-255 from the file's 8 x 8 glyphs through vector 1Fh.
#include "screen/adapter.h"

#include <cstring>
#include <string>

#include "keys/keyboard.h"
#include "platform/pc.h"
#include "ui/messages.h"

namespace {

constexpr uint8_t kNoAdapter = 0, kCga = 1, kEga = 2, kVga = 3;

constexpr uint8_t kEgaInfoQuery = 0x10;     // BL of video function 12h
constexpr uint16_t kColourCrtPort = 0x3D4;  // CGA
constexpr uint16_t kMonoCrtPort = 0x3B4;    // monochrome adapter
constexpr uint8_t kFirstVgaMode = 0x11;
constexpr uint8_t kCgaGraphicsMode = 6;     // 640 x 200, two colours
constexpr uint8_t kRom8x14 = 0x01, kRom8x16 = 0x04;  // subfunctions of video function 11h

// Where the parts of the font file lie.
constexpr int32_t kLayoutOffset = 0;
constexpr int32_t kGlyphs8Offset = 216;
constexpr int32_t kGlyphs16Offset = 1240;
constexpr int kCharCount = 256;
constexpr int kTallHeight = 16, kShortHeight = 14;

constexpr size_t kConsoleLineWidth = 79;
const char* const kFontFileName = "Yorla.fnk";

void WriteLine(std::string line) {
  if (line.size() < kConsoleLineWidth) line.resize(kConsoleLineWidth, ' ');
  ConsoleWriteLine(line);
}

[[noreturn]] void NoAdapterScreen() {
  WriteLine("");
  for (int i = 0; i < 5; ++i) WriteLine("* Yorla * ERROR *");
  WriteLine("");
  WriteLine("* Yorla *  Requires CGA, EGA or VGA controller.");
  WriteLine("           This system does not appear to have any of these fitted.");
  WriteLine("           For help see the README that comes with Yorla,");
  WriteLine("           or ask the Yorla team at the project's home page.");
  WriteLine("");
  DosExit(1);
}

// The display switch: the second parameter, "/" and a letter.
void ApplyDisplaySwitch() {
  if (DosParamCount() < 2) return;
  std::string sw = DosParam(2);
  if (sw.size() < 2 || sw[0] != '/') return;
  switch (sw[1]) {
    case 'C':
    case 'c':
      Display.DisplayMode = kCga;
      break;
    case 'E':
    case 'e':
      Display.DisplayMode = kEga;
      break;
    case 'V':
    case 'v':
      Display.DisplayMode = kVga;
      break;
    case 'N':
    case 'n':
      Display.DisplayMode = kNoAdapter;
      break;
    default: break;
  }
}

// The whole font record, or a fatal error before anything on the screen has changed.
void ReadFontFile(uint8_t (&record)[kFontFileSize]) {
  std::string path = FindSupportFile(kFontFileName);
  DosHandle h = kNoHandle;
  if (DosOpen(path, kOpenRead, h) != 0) FatalError("Could not read the file :" + path + "   ");
  int32_t done = 0;
  int rc = DosRead(h, record, kFontFileSize, done);
  DosClose(h);
  if (rc != 0) FatalError("Could not read the file :" + path + "   ");
  if (done < kFontFileSize) FatalError("The font file is too short :" + path + "   ");
}

void LoadTextFont(const uint8_t* glyphs16) {
  if (BiosCharHeight() == kTallHeight) {
    Display.DisplayMode = kVga;
    BiosLoadUserFont(glyphs16, kTallHeight);
    return;
  }
  // 14-line characters: pixel rows 1-14 of each 16-line glyph.
  uint8_t shortSet[kCharCount * kShortHeight];
  for (int c = 0; c < kCharCount; ++c) {
    std::memcpy(&shortSet[c * kShortHeight], &glyphs16[c * kTallHeight + 1], kShortHeight);
  }
  BiosLoadUserFont(shortSet, kShortHeight);
}

}  // namespace

void DetectAdapter() {
  Display.StartVideoMode = BiosGetVideoMode();
  Display.DisplayMode = kNoAdapter;
  if (BiosEgaInfo(kEgaInfoQuery) != kEgaInfoQuery) {
    Display.DisplayMode = Display.StartVideoMode >= kFirstVgaMode ? kVga : kEga;
  } else {
    uint16_t port = BiosCrtPort();
    if (port == kColourCrtPort) {
      Display.DisplayMode = kCga;
    } else if (port != kMonoCrtPort) {
      WriteLine("* Yorla * ERROR * Unknown Graphics Adapter *" + std::to_string(port));
    }
  }
  ApplyDisplaySwitch();
}

void LoadScreenFont() {
  DetectAdapter();
  if (Display.DisplayMode == kNoAdapter) NoAdapterScreen();
  uint8_t record[kFontFileSize];
  ReadFontFile(record);
  std::memcpy(Keyboard.LayoutTable, &record[kLayoutOffset], kLayoutTableSize);
  if (Display.DisplayMode == kCga) {
    std::memcpy(Display.GraphicsGlyphs, &record[kGlyphs8Offset], sizeof Display.GraphicsGlyphs);
    Display.SavedVector1F = BiosGetVector1F();
    BiosSetVector1F(Display.GraphicsGlyphs);
    BiosSetVideoMode(kCgaGraphicsMode);
  } else {
    LoadTextFont(&record[kGlyphs16Offset]);
  }
}

void RestoreVideo() {
  if (Display.DisplayMode == kCga) {
    BiosSetVector1F(Display.SavedVector1F);
    BiosSetVideoMode(Display.StartVideoMode);
  } else if (Display.DisplayMode == kEga || Display.DisplayMode == kVga) {
    BiosLoadRomFont(Display.DisplayMode == kVga ? kRom8x16 : kRom8x14);
  }
}
