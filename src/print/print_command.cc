// The print command: its box, the abort question of a running job, the file name, the start.
#include "files/file_commands.h"
#include "platform/pc.h"
#include "print/printer_fonts.h"
#include "print/printer_port.h"
#include "print/printing.h"
#include "ui/dialogs.h"

namespace {

constexpr int32_t kBoxCol = 5, kBoxRow = 10, kBoxWidth = 68, kBoxHeight = 3;
constexpr int32_t kPromptCol = 7, kPromptRow = 11;
constexpr int32_t kNameCol = 32, kNameWidth = 40;
constexpr size_t kMaxPathLength = 66;

void AskAbort() {
  SetWritePos(kPromptCol, kPromptRow);
  PutString("Abort printing (Y/N):");
  if (UpCaseChar(WaitKey()) == 'Y') StopPrinting();
}

// Opens the named file and starts the job; nothing is sent yet.
void StartJob() {
  DosHandle h = kNoHandle;
  int64_t size = 0;
  if (DosOpen(PrintFileName, kOpenRead, h) != 0 || DosSize(h, size) != 0) {
    if (h != kNoHandle) DosClose(h);
    PrinterCheck(kPrintOpenMessage);
    return;
  }
  StartPrintJob(h, size);
}

void AskFileAndStart() {
  PrinterFault = false;
  PreparePrinter();
  if (PrinterFault) return;
  WriteAttr = PromptAttr;
  SetWritePos(kPromptCol, kPromptRow);
  PutString("Enter filename to print:");
  InputCharSet = FileNameChars();
  WriteAttr = DialogAttr;
  std::string name = InputLine(kNameCol, kPromptRow, kNameWidth, CurrentFileName, true);
  if (name == kEscString) name.clear();
  if (name.size() > kMaxPathLength) name.resize(kMaxPathLength);
  PrintFileName = name;
  if (!name.empty()) StartJob();
}

}  // namespace

void PrintCommand() {
  DrawBox(kBoxCol, kBoxRow, kBoxWidth, kBoxHeight);
  WriteAttr = PromptAttr;
  if (Printing) {
    AskAbort();
  } else {
    AskFileAndStart();
  }
  RemoveBox(kBoxCol, kBoxRow, kBoxWidth, kBoxHeight);
}
