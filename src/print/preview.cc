// The print preview: the text's printer stream made as File: Print would send it, drawn by the
// render program on the terminal.
#include "print/preview.h"

#include "files/file_commands.h"
#include "files/text_form.h"
#include "platform/pc.h"
#include "print/printer_fonts.h"
#include "print/printer_port.h"
#include "print/printing.h"
#include "text/line.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

// The text as a file of the editor's own form holds it (hard line ends CR LF, word-wrapped ones
// TAB LF, two end marks): the bytes the print job reads from the saved file.
std::string TextBytes() {
  std::string bytes;
  for (LineRec* line = FirstLineOf(CurrentWindow); line != nullptr; line = line->Next) {
    int32_t n = LastNonBlank(line);
    bytes.append(reinterpret_cast<const char*>(line->Text + 1), static_cast<size_t>(n));
    if (line->Next != nullptr) bytes += (line->Flags & kSoftBreak) != 0 ? "\t\n" : "\r\n";
  }
  return bytes + "\x1a\x1a";
}

}  // namespace

std::vector<uint8_t> PreviewStream() {
  std::vector<uint8_t> stream;
  std::string text = TextBytes();
  bool fault = Printer.PrinterFault;
  bool downloaded = Printer.FontsDownloaded;  // the printer itself got nothing
  Printer.PrinterFault = false;
  BiosPrinterDivert(&stream);
  // As the print command prepares the printer, without asking: a download is part of the
  // stream whenever Download printer is on.
  if (Printer.DownloadFonts) {
    SendFontsToPrinter();
  } else {
    LoadPrinterFont();
  }
  StartPrintJob(text, false);
  while (PrintJob.Printing) PrintStep();
  BiosPrinterDivert(nullptr);
  Printer.PrinterFault = fault;
  Printer.FontsDownloaded = downloaded;
  return stream;
}

void PreviewCommand() {
  if (PrintJob.Printing) {
    ShowMessage(kMsgNoPreviewWhilePrinting);
    return;
  }
  std::string name = PrintJob.PrintFileName;  // the job's name, kept for the next print command
  PrintJob.PrintFileName = CurrentFileName;
  std::vector<uint8_t> stream = PreviewStream();
  PrintJob.PrintFileName = name;
  int shown = HostShowPreview(stream, Printer.Pins24 ? 24 : 9, CurrentFileName);
  if (shown == kPreviewNoProgram) {
    ShowMessage(kMsgNoPreviewProgram);
  } else if (shown != 0) {
    ShowMessage(kMsgPreviewFailed);
  }
}
