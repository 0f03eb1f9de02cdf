// The print command: its box, the abort question of a running job, the file name, the start.
#include "files/file_commands.h"
#include "files/row_note.h"
#include "files/text_form.h"
#include "platform/pc.h"
#include "print/printer_fonts.h"
#include "print/printer_port.h"
#include "print/printing.h"
#include "ui/dialogs.h"
#include "ui/message_numbers.h"

namespace {

constexpr int32_t kBoxCol = 5, kBoxRow = 10, kBoxWidth = 68, kBoxHeight = 3;
constexpr int32_t kPromptCol = 7, kPromptRow = 11;
constexpr int32_t kNameCol = 32, kNameWidth = 40;

void AskAbort() {
  SetWritePos(kPromptCol, kPromptRow);
  PutString("Abort printing (Y/N):");
  if (UpCaseChar(WaitKey()) == 'Y') StopPrinting();
}

constexpr int32_t kScanBytes = 65536;

// Which form the file is in, read as the editor reads a text file; the file is left at its
// start. False when it cannot be read.
bool ScanPrintFile(DosHandle h, bool& utf8) {
  FormScanRec scan;
  static uint8_t buffer[kScanBytes];
  for (;;) {
    int32_t got = 0;
    if (DosRead(h, buffer, kScanBytes, got) != 0) return false;
    if (got == 0) break;
    ScanForm(scan, buffer, got);
  }
  utf8 = FormOf(scan) == TextForm::Utf8;
  return DosSeek(h, 0) == 0;
}

// Opens the named file and starts the job; nothing is sent yet.
void StartJob() {
  DosHandle h = kNoHandle;
  int64_t size = 0;
  bool utf8 = false;
  if (DosOpen(PrintJob.PrintFileName, kOpenRead, h) != 0 || DosSize(h, size) != 0 ||
      !ScanPrintFile(h, utf8)) {
    if (h != kNoHandle) DosClose(h);
    PrinterCheck(kMsgPrintOpenFailed);
    return;
  }
  StartPrintJob(h, size, utf8);
}

void AskFileAndStart() {
  Printer.PrinterFault = false;
  PreparePrinter();
  if (Printer.PrinterFault) return;
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  SetWritePos(kPromptCol, kPromptRow);
  PutString("Enter filename to print:");
  Dialogs.InputCharSet = FileNameChars();
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  std::string name = InputName(kNameCol, kPromptRow, kNameWidth, CurrentFileName);
  if (name == kEscString) name.clear();
  PrintJob.PrintFileName = name;
  if (name.empty()) return;
  StartJob();
  // Said until the next key: where the job went.
  if (PrintJob.Printing) ShowRowNote("Printing to " + PcPrinterDestination(PrintJob.PrintFileName));
}

}  // namespace

void PrintCommand() {
  DrawBox(kBoxCol, kBoxRow, kBoxWidth, kBoxHeight);
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  if (PrintJob.Printing) {
    AskAbort();
  } else {
    AskFileAndStart();
  }
  RemoveBox(kBoxCol, kBoxRow, kBoxWidth, kBoxHeight);
}
