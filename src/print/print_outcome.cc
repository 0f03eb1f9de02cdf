// The outcome of the jobs converted in the background.
#include "print/print_outcome.h"

#include <string>

#include "keys/keyboard.h"
#include "platform/pc.h"
#include "print/printer_fonts.h"
#include "print/printer_port.h"
#include "print/printing.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

constexpr int32_t kQuestionRow = 10;
// An outcome waits until the keyboard has been quiet this long (about a second of timer
// ticks), so that what it shows or asks does not take keys meant for the text.
constexpr uint32_t kQuietTicks = 18;

std::string ManySheetsQuestion() {
  return "The job has more than " + std::to_string(kSheetsAskedOver) +
         " sheets. Print them all (Y/N)?";
}

}  // namespace

void TakePrintOutcome() {
  if (BiosTickCount() - Keyboard.LastKeyTicks < kQuietTicks || BiosKeyWaiting()) return;
  switch (BiosPrinterJobOutcome()) {
    case PrinterJobOutcome::Failed:
      // The printer's fault, as a fault met while sending shows it; a job running meanwhile
      // (it is being collected) goes on.
      if (!PrintJob.Printing) Printer.PrinterFault = true;
      ShowMessage(kMsgPrinterNotReady);
      break;
    case PrinterJobOutcome::ManySheets:
      BiosPrinterGoOn(AskYesNo(kQuestionRow, ManySheetsQuestion()) == 'Y');
      break;
    case PrinterJobOutcome::None:
    case PrinterJobOutcome::Printed:
      break;
  }
}
