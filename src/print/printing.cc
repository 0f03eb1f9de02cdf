// The print job: reading the file in blocks, translating the markers, collecting lines, and
// skipping dot-command lines; one byte a step.
#include "print/printing.h"

#include <algorithm>
#include <cstring>

#include "files/text_form.h"
#include "platform/pc.h"
#include "print/printer_codes.h"
#include "print/print_outcome.h"
#include "print/printer_fonts.h"
#include "print/printer_port.h"
#include "ui/messages.h"

PrintJobRec PrintJob;

namespace {

constexpr uint8_t kEndMark = 26;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kDotCommand = '.';
constexpr int32_t kEndMarksWritten = 2;  // a text file ends with two 1Ah bytes

constexpr PrintMarkerRow kMarkers[] = {
    {19, &PrintJob.UnderlineOn, PrinterSeq::UnderlineOn, PrinterSeq::UnderlineOff},
    {2, &PrintJob.BoldOn, PrinterSeq::BoldOn, PrinterSeq::BoldOff},
    {3, &PrintJob.EnlargedOn, PrinterSeq::EnlargedOn, PrinterSeq::EnlargedOff},
    {23, nullptr, PrinterSeq::NewPage, PrinterSeq::NewPage},
    {kEndMark, nullptr, PrinterSeq::NewPage, PrinterSeq::NewPage},
    {9, nullptr, PrinterSeq::WrappedLineEnd, PrinterSeq::WrappedLineEnd},
};

// The first byte of b's replacement; the rest is pushed to come next, in order.
uint8_t Translate(uint8_t b) {
  for (const PrintMarkerRow& row : kMarkers) {
    if (row.Code != b) continue;
    std::string_view bytes = PrinterBytes(row.State != nullptr && *row.State ? row.Off : row.On);
    if (row.State != nullptr) *row.State = !*row.State;
    for (size_t i = bytes.size(); i > 1; --i) {
      PrintJob.PendingPrinterCodes[PrintJob.PendingCount++] = static_cast<uint8_t>(bytes[i - 1]);
    }
    return static_cast<uint8_t>(bytes[0]);
  }
  return b;
}

// At the end of the file. A file that ends without its two end marks while a line is still
// collected gets them made up, so its last line is printed and the page ejected as the marks
// would do. False when the job is over.
bool MakeUpEndMark() {
  if (!PrintJob.PrintFileEnded) {
    PrintJob.PrintFileEnded = true;
    PrintJob.EndMarksDue = PrintJob.TrailingEndMarks >= kEndMarksWritten
                               ? 0
                               : kEndMarksWritten - PrintJob.TrailingEndMarks;
  }
  if (PrintJob.EndMarksDue == 0 || PrintJob.PrintLine.empty()) return false;
  --PrintJob.EndMarksDue;
  return true;
}

// A UTF-8 file's block as the editor's codes, each line end as CR LF.
int32_t DecodeBlock(const uint8_t* raw, int32_t n) {
  uint8_t codes[kPrintBlockBytes * kTabStop];
  int32_t lineEnds[kPrintBlockBytes];
  Utf8PieceRec piece = DecodeUtf8Piece(PrintJob.PrintDecoder, raw, n, codes, lineEnds);
  int32_t out = 0, from = 0;
  for (int32_t k = 0; k <= piece.LineEnds; ++k) {
    int32_t to = k < piece.LineEnds ? lineEnds[k] : piece.Codes;
    std::memcpy(PrintJob.PrintBuffer + out, codes + from, static_cast<size_t>(to - from));
    out += to - from;
    from = to;
    if (k < piece.LineEnds) {
      PrintJob.PrintBuffer[out++] = kCr;
      PrintJob.PrintBuffer[out++] = kLf;
    }
  }
  return out;
}

// Reads the next block of the file, or leaves the buffer empty at its end. False after a read
// error, which stops the job.
bool ReadPrintBlock() {
  std::memset(PrintJob.PrintBuffer, 0, sizeof PrintJob.PrintBuffer);
  PrintJob.PrintBufferPos = 0;
  PrintJob.PrintBufferFill = 0;
  // A UTF-8 block may give no code yet (a character cut by the block's end): read on.
  while (PrintJob.PrintBufferFill == 0 && PrintJob.PrintRemaining > 0) {
    int32_t want = PrintJob.PrintRemaining >= kPrintBlockBytes
                       ? kPrintBlockBytes
                       : static_cast<int32_t>(PrintJob.PrintRemaining);
    uint8_t raw[kPrintBlockBytes];
    int32_t done = 0;
    if (PrintJob.PrintMemory != nullptr) {
      done = static_cast<int32_t>(
          std::min<size_t>(want, PrintJob.PrintMemory->size() - PrintJob.PrintMemoryPos));
      std::memcpy(raw, PrintJob.PrintMemory->data() + PrintJob.PrintMemoryPos,
                  static_cast<size_t>(done));
      PrintJob.PrintMemoryPos += static_cast<size_t>(done);
    } else if (DosRead(PrintJob.PrintFile, raw, want, done) != 0) {
      PrinterCheck(kMsgPrintReadFailed);
      return false;
    }
    // A file that shrank while it was printed ends where it ends now.
    PrintJob.PrintRemaining = done < want ? 0 : PrintJob.PrintRemaining - done;
    if (PrintJob.PrintUtf8) {
      PrintJob.PrintBufferFill = DecodeBlock(raw, done);
    } else {
      std::memcpy(PrintJob.PrintBuffer, raw, static_cast<size_t>(done));
      PrintJob.PrintBufferFill = done;
    }
  }
  return true;
}

}  // namespace

uint8_t NextPrintByte() {
  if (PrintJob.PendingCount > 0) return PrintJob.PendingPrinterCodes[--PrintJob.PendingCount];
  if (PrintJob.PrintBufferPos >= PrintJob.PrintBufferFill) {
    if (!ReadPrintBlock()) return 0;
    if (PrintJob.PrintBufferFill == 0) {  // the end of the file
      if (MakeUpEndMark()) return Translate(kEndMark);
      StopPrinting();
      return 0;
    }
  }
  uint8_t b = PrintJob.PrintBuffer[PrintJob.PrintBufferPos++];
  PrintJob.TrailingEndMarks = b == kEndMark ? PrintJob.TrailingEndMarks + 1 : 0;
  return Translate(b);
}

void InitPrinting() {
  InitPrinterFonts();
  PrintJob = PrintJobRec{};
}

void StartPrintJob(const std::string& bytes, bool utf8) {
  StartPrintJob(kNoHandle, static_cast<int64_t>(bytes.size()), utf8);
  PrintJob.PrintMemory = &bytes;
  PrintJob.PrintMemoryPos = 0;
}

void StartPrintJob(DosHandle file, int64_t size, bool utf8) {
  PrintJob.PrintMemory = nullptr;
  PrintJob.PrintFile = file;
  PrintJob.PrintRemaining = size;
  PrintJob.PrintUtf8 = utf8;
  PrintJob.PrintDecoder = Utf8DecodeRec{};
  PrintJob.PrintDecoder.Nearest = true;  // what the printer's characters have: "..." for "…"
  PrintJob.PrintDecoder.CrLf = true;     // a CR LF ends a line as an LF does
  PrepareUtf8Decode(PrintJob.PrintDecoder);
  PrintJob.BoldOn = PrintJob.UnderlineOn = PrintJob.EnlargedOn = false;
  PrintJob.PendingCount = 0;
  PrintJob.PrintColumn = 1;
  PrintJob.PrintBufferPos = PrintJob.PrintBufferFill = 0;
  PrintJob.PrintLine.clear();
  PrintJob.TrailingEndMarks = 0;
  PrintJob.PrintFileEnded = false;
  PrintJob.EndMarksDue = 0;
  PrintJob.Printing = true;
}

void PrintStep() {
  if (!PrintJob.Printing || PrinterBusy()) return;
  uint8_t b = NextPrintByte();
  while (PrintJob.Printing && b == kDotCommand && PrintJob.PrintColumn == 1) {
    // A dot-command line is not printed, its line end included.
    do {
      b = NextPrintByte();
    } while (PrintJob.Printing && b != kLf);
    if (!PrintJob.Printing) return;
    b = NextPrintByte();
  }
  if (!PrintJob.Printing) return;
  if (b == kCr) {
    PrintOneLine(PrintJob.PrintLine);
    PrintJob.PrintLine.clear();
    PrintJob.PrintColumn = 1;
    return;
  }
  if (PrintJob.PrintLine.size() >= kPrintLineMax) return;  // the rest of a long line is dropped
  PrintJob.PrintLine += static_cast<char>(b);
  if (b != kLf) ++PrintJob.PrintColumn;
}

void StopPrinting() {
  if (!PrintJob.Printing) return;
  PrintJob.Printing = false;
  int rc = PrintJob.PrintMemory != nullptr ? 0 : DosClose(PrintJob.PrintFile);
  PrintJob.PrintFile = kNoHandle;
  PrintJob.PrintMemory = nullptr;
  if (rc != 0) ShowMessage(kMsgPrintCloseFailed);
  // The job's end for the printer port: a CUPS queue's job is handed on, to be converted and
  // submitted in the background. A job that cannot be handed on is a printer fault, unless a
  // fault ended the job already.
  uint8_t status =
      BiosPrinterEndJob(PrintJob.PrintFileName, Printer.Pins24 ? 24 : 9, kSheetsAskedOver);
  if (!Printer.PrinterFault) PrinterCheck(status);
}

void WaitForKeyOrPrinter() {
  if (PrintJob.Printing && PrinterBusy()) {
    HostWaitEventFor(kPrinterWaitMs);
  } else if (!PrintJob.Printing && BiosPrinterJobsPending()) {
    HostWaitEventFor(kPrinterJobLookMs);  // a job converted in the background may end
  } else if (!PrintJob.Printing) {
    HostWaitEvent();
  }
}
