// Reading the printer font files, the download into the printer, and the question before it.
#include "print/printer_fonts.h"

#include <cstring>
#include <string>

#include "platform/pc.h"
#include "print/printer_codes.h"
#include "print/printer_port.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

PrinterRec Printer;

namespace {

constexpr int32_t kPromptCol = 7;
constexpr int32_t kPromptRow = 11;
constexpr int kPromptBlanks = 52;
constexpr uint8_t kEnter = 13;

const char* FontFileName() { return Printer.Pins24 ? "Yorla.p24" : "Yorla.p9"; }
int32_t RecordBytes() { return Printer.Pins24 ? kRecordBytes24 : kRecordBytes9; }

// Opens the font file of the current pin count; a missing one ends the program.
DosHandle OpenFontFile() {
  std::string path = FindSupportFile(FontFileName());
  DosHandle h = kNoHandle;
  if (DosOpen(path, kOpenRead, h) != 0) {
    FatalError("Could not find the file :" + std::string(FontFileName()) + "   ");
  }
  return h;
}

// The next whole record; false at the end of the file (a part record at its end is ignored)
// or when it cannot be read further.
bool ReadRecord(DosHandle h, uint8_t* record) {
  int32_t done = 0;
  return DosRead(h, record, RecordBytes(), done) == 0 && done == RecordBytes();
}

// The 1-based position of the last non-zero byte of a glyph; 0 when all are zero.
int32_t LastNonZero(const uint8_t* glyph, int32_t n) {
  for (int32_t i = n; i > 0; --i) {
    if (glyph[i - 1] != 0) return i;
  }
  return 0;
}

void SendByte(uint8_t b) { SendToPrinter(std::string_view(reinterpret_cast<const char*>(&b), 1)); }

void DownloadGlyph(const uint8_t* record) {
  uint8_t code = record[0];
  const uint8_t* glyph = record + 1;
  std::string head(PrinterBytes(PrinterSeq::DefineCharacters));
  head += static_cast<char>(code);
  head += static_cast<char>(code);
  int32_t count = kGlyphBytes9;
  if (Printer.Pins24) {
    int32_t w = DownloadWidth24(glyph);
    SendToPrinter(head);
    std::string frame = {static_cast<char>(kDownloadLeftSpace24), static_cast<char>(w),
                         static_cast<char>(kDownloadCell24 - w)};
    SendToPrinter(frame);
    count = 3 * w;
  } else {
    head += static_cast<char>(kDownloadAttribute9);
    SendToPrinter(head);
  }
  for (int32_t i = 0; i < count; ++i) SendByte(glyph[i]);
}

void WritePrompt(const std::string& text) {
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  SetWritePos(kPromptCol, kPromptRow);
  PutString(text);
}

}  // namespace

void InitPrinterFonts() { Printer = PrinterRec{}; }

int32_t DownloadWidth24(const uint8_t* glyph) {
  int32_t w = LastNonZero(glyph, kGlyphBytes24) / 3 + 1;
  return w > kGlyphColumns24 ? kGlyphColumns24 : w;
}

void LoadPrinterFont() {
  DosHandle h = OpenFontFile();
  // The table shows the file as it is now: a code the file no longer has loses its glyph.
  if (Printer.Pins24) {
    std::memset(Printer.PrinterGlyphs24, 0, sizeof Printer.PrinterGlyphs24);
  } else {
    std::memset(Printer.PrinterGlyphs9, 0, sizeof Printer.PrinterGlyphs9);
  }
  int32_t highest = 0;
  uint8_t record[kRecordBytes24];
  while (ReadRecord(h, record)) {
    if (Printer.Pins24) {
      Glyph24& g = Printer.PrinterGlyphs24[record[0]];
      g.Present = true;
      std::memcpy(g.Bytes, record + 1, kGlyphBytes24);
      int32_t last = LastNonZero(g.Bytes, kGlyphBytes24);
      if (last > highest) highest = last;
    } else {
      Glyph9& g = Printer.PrinterGlyphs9[record[0]];
      g.Present = true;
      std::memcpy(g.Bytes, record + 1, kGlyphBytes9);
    }
  }
  DosClose(h);
  if (Printer.Pins24) Printer.GlyphColumns24 = highest / 3;
}

void SendFontsToPrinter() {
  if (Printer.Pins24) {
    WaitWhilePrinterBusy();
    SendToPrinter(PrinterBytes(PrinterSeq::SelectGraphicsTable));
    SendToPrinter(PrinterBytes(PrinterSeq::LetterQuality));
    SendToPrinter(PrinterBytes(PrinterSeq::CopyRomToRam));
  } else {
    SendToPrinter(PrinterBytes(PrinterSeq::PrintUpperControls));
    SendToPrinter(PrinterBytes(PrinterSeq::SelectRomSet));
  }
  if (Printer.PrinterFault) return;
  DosHandle h = OpenFontFile();
  uint8_t record[kRecordBytes24];
  // After a fault the records are still read, but nothing more reaches the printer.
  while (ReadRecord(h, record)) DownloadGlyph(record);
  DosClose(h);
  SendToPrinter(PrinterBytes(PrinterSeq::SelectDownloadedSet));
  if (!Printer.PrinterFault) Printer.FontsDownloaded = true;
}

void PreparePrinter() {
  if (!Printer.DownloadFonts) {
    LoadPrinterFont();
    return;
  }
  const uint8_t answerDefault = Printer.FontsDownloaded ? 'N' : 'Y';
  const std::string prompt = "Download the printer? (Y/N):" + std::string(1, answerDefault);
  uint8_t key;
  do {
    WritePrompt(prompt);
    key = UpCaseChar(WaitKey());
  } while (key != kEnter && key != 'N' && key != 'Y');
  if (key == kEnter) key = answerDefault;
  if (key == 'Y') {
    WritePrompt("Downloading fonts to the printer. . . . Please wait.");
    SendFontsToPrinter();
  }
  WritePrompt(std::string(kPromptBlanks, ' '));
}
