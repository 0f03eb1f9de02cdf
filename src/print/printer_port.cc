// Printer port 0: the busy test, sending with status checks, the waits for a busy printer.
#include "print/printer_port.h"

#include "platform/pc.h"
#include "print/printer_fonts.h"
#include "print/printing.h"
#include "ui/messages.h"

// Each byte's returned status goes through PrinterCheck, whose fault flag cuts off the rest of the
// string and later sends.
bool PrinterBusy() { return (BiosPrinterStatus() & kPrinterNotBusy) == 0; }

void WaitWhilePrinterBusy() {
  while (PrinterBusy() && !BiosKeyWaiting()) HostWaitEventFor(kPrinterWaitMs);
}

void SendToPrinter(std::string_view s) {
  for (char c : s) {
    if (Printer.PrinterFault) return;
    PrinterCheck(BiosPrinterSend(static_cast<uint8_t>(c)));
  }
  if (!Printer.PrinterFault) WaitWhilePrinterBusy();
}

void PrinterCheck(uint8_t code) {
  // Tested first because 211 (0xD3) has neither fault bit, so the mask below would drop it.
  if (code == kMsgPrintReadFailed || code == kMsgPrintOpenFailed) {
    ShowMessage(code);
    StopPrinting();
    return;
  }
  if ((code & (kPrinterOutOfPaper | kPrinterIoErrorBit)) == 0) return;
  // Set before StopPrinting, which then skips checking the end-of-job status, so one fault is not
  // reported twice.
  Printer.PrinterFault = true;
  ShowMessage(kMsgPrinterNotReady);
  StopPrinting();
}
