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

bool Printing = false;
std::string PrintFileName;
std::string PrintLine;
int32_t PrintColumn = 1;
bool BoldOn = false;
bool UnderlineOn = false;
bool EnlargedOn = false;

namespace {

// The job's file and where it stands (or, for a stream only looked at, its bytes in memory).
DosHandle PrintFile = kNoHandle;
const std::string* PrintMemory = nullptr;    // the bytes printed instead of a file; nullptr = a file
size_t PrintMemoryPos = 0;                   // the next of them to read
int64_t PrintRemaining = 0;                  // bytes of the file not yet read into the buffer
// The block being printed, in the editor's bytes: as read, or as the codes of a UTF-8 file's
// block with CR LF for each line end (a tab can become 8 blanks).
constexpr int32_t kDecodedBytes = kPrintBlockBytes * (kTabStop + 2);
uint8_t PrintBuffer[kDecodedBytes];
int32_t PrintBufferPos = 0;                  // the next byte to take
int32_t PrintBufferFill = 0;                 // how many bytes the block holds
bool PrintUtf8 = false;                      // the file is in the UTF-8 form
Utf8DecodeRec PrintDecoder;
uint8_t PendingPrinterCodes[4];              // last in, first out
int32_t PendingCount = 0;
int32_t TrailingEndMarks = 0;  // 1Ah bytes the file has given in a row, up to now
bool PrintFileEnded = false;   // the file is read to its end
int32_t EndMarksDue = 0;       // end marks still to be made up at the end of the file

constexpr uint8_t kEndMark = 26;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kDotCommand = '.';
constexpr int32_t kEndMarksWritten = 2;  // a text file ends with two 1Ah bytes

constexpr PrintMarkerRow kMarkers[] = {
    {19, &UnderlineOn, PrinterSeq::UnderlineOn, PrinterSeq::UnderlineOff},
    {2, &BoldOn, PrinterSeq::BoldOn, PrinterSeq::BoldOff},
    {3, &EnlargedOn, PrinterSeq::EnlargedOn, PrinterSeq::EnlargedOff},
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
      PendingPrinterCodes[PendingCount++] = static_cast<uint8_t>(bytes[i - 1]);
    }
    return static_cast<uint8_t>(bytes[0]);
  }
  return b;
}

// At the end of the file. A file that ends without its two end marks while a line is still
// collected gets them made up, so its last line is printed and the page ejected as the marks
// would do. False when the job is over.
bool MakeUpEndMark() {
  if (!PrintFileEnded) {
    PrintFileEnded = true;
    EndMarksDue = TrailingEndMarks >= kEndMarksWritten ? 0 : kEndMarksWritten - TrailingEndMarks;
  }
  if (EndMarksDue == 0 || PrintLine.empty()) return false;
  --EndMarksDue;
  return true;
}

// A UTF-8 file's block as the editor's codes, each line end as CR LF.
int32_t DecodeBlock(const uint8_t* raw, int32_t n) {
  uint8_t codes[kPrintBlockBytes * kTabStop];
  int32_t lineEnds[kPrintBlockBytes];
  Utf8PieceRec piece = DecodeUtf8Piece(PrintDecoder, raw, n, codes, lineEnds);
  int32_t out = 0, from = 0;
  for (int32_t k = 0; k <= piece.LineEnds; ++k) {
    int32_t to = k < piece.LineEnds ? lineEnds[k] : piece.Codes;
    std::memcpy(PrintBuffer + out, codes + from, static_cast<size_t>(to - from));
    out += to - from;
    from = to;
    if (k < piece.LineEnds) {
      PrintBuffer[out++] = kCr;
      PrintBuffer[out++] = kLf;
    }
  }
  return out;
}

// Reads the next block of the file, or leaves the buffer empty at its end. False after a read
// error, which stops the job.
bool ReadPrintBlock() {
  std::memset(PrintBuffer, 0, sizeof PrintBuffer);
  PrintBufferPos = 0;
  PrintBufferFill = 0;
  // A UTF-8 block may give no code yet (a character cut by the block's end): read on.
  while (PrintBufferFill == 0 && PrintRemaining > 0) {
    int32_t want = PrintRemaining >= kPrintBlockBytes ? kPrintBlockBytes
                                                       : static_cast<int32_t>(PrintRemaining);
    uint8_t raw[kPrintBlockBytes];
    int32_t done = 0;
    if (PrintMemory != nullptr) {
      done = static_cast<int32_t>(std::min<size_t>(want, PrintMemory->size() - PrintMemoryPos));
      std::memcpy(raw, PrintMemory->data() + PrintMemoryPos, static_cast<size_t>(done));
      PrintMemoryPos += static_cast<size_t>(done);
    } else if (DosRead(PrintFile, raw, want, done) != 0) {
      PrinterCheck(kMsgPrintReadFailed);
      return false;
    }
    // A file that shrank while it was printed ends where it ends now.
    PrintRemaining = done < want ? 0 : PrintRemaining - done;
    if (PrintUtf8) {
      PrintBufferFill = DecodeBlock(raw, done);
    } else {
      std::memcpy(PrintBuffer, raw, static_cast<size_t>(done));
      PrintBufferFill = done;
    }
  }
  return true;
}

}  // namespace

uint8_t NextPrintByte() {
  if (PendingCount > 0) return PendingPrinterCodes[--PendingCount];
  if (PrintBufferPos >= PrintBufferFill) {
    if (!ReadPrintBlock()) return 0;
    if (PrintBufferFill == 0) {  // the end of the file
      if (MakeUpEndMark()) return Translate(kEndMark);
      StopPrinting();
      return 0;
    }
  }
  uint8_t b = PrintBuffer[PrintBufferPos++];
  TrailingEndMarks = b == kEndMark ? TrailingEndMarks + 1 : 0;
  return Translate(b);
}

void InitPrinting() {
  InitPrinterFonts();
  Printing = false;
  PrintFileName.clear();
  PrintLine.clear();
  PrintColumn = 1;
  BoldOn = UnderlineOn = EnlargedOn = false;
  PendingCount = 0;
}

void StartPrintJob(const std::string& bytes, bool utf8) {
  StartPrintJob(kNoHandle, static_cast<int64_t>(bytes.size()), utf8);
  PrintMemory = &bytes;
  PrintMemoryPos = 0;
}

void StartPrintJob(DosHandle file, int64_t size, bool utf8) {
  PrintMemory = nullptr;
  PrintFile = file;
  PrintRemaining = size;
  PrintUtf8 = utf8;
  PrintDecoder = Utf8DecodeRec{};
  PrintDecoder.Nearest = true;  // what the printer's characters have: "..." for "…"
  PrintDecoder.CrLf = true;     // a CR LF ends a line as an LF does
  BoldOn = UnderlineOn = EnlargedOn = false;
  PendingCount = 0;
  PrintColumn = 1;
  PrintBufferPos = PrintBufferFill = 0;
  PrintLine.clear();
  TrailingEndMarks = 0;
  PrintFileEnded = false;
  EndMarksDue = 0;
  Printing = true;
}

void PrintStep() {
  if (!Printing || PrinterBusy()) return;
  uint8_t b = NextPrintByte();
  while (Printing && b == kDotCommand && PrintColumn == 1) {
    // A dot-command line is not printed, its line end included.
    do {
      b = NextPrintByte();
    } while (Printing && b != kLf);
    if (!Printing) return;
    b = NextPrintByte();
  }
  if (!Printing) return;
  if (b == kCr) {
    PrintOneLine(PrintLine);
    PrintLine.clear();
    PrintColumn = 1;
    return;
  }
  if (PrintLine.size() >= kPrintLineMax) return;  // the rest of a long line is dropped
  PrintLine += static_cast<char>(b);
  if (b != kLf) ++PrintColumn;
}

void StopPrinting() {
  if (!Printing) return;
  Printing = false;
  int rc = PrintMemory != nullptr ? 0 : DosClose(PrintFile);
  PrintFile = kNoHandle;
  PrintMemory = nullptr;
  if (rc != 0) ShowMessage(kMsgPrintCloseFailed);
  // The job's end for the printer port: a CUPS queue's job is handed on, to be converted and
  // submitted in the background. A job that cannot be handed on is a printer fault, unless a
  // fault ended the job already.
  uint8_t status = BiosPrinterEndJob(PrintFileName, Pins24 ? 24 : 9, kSheetsAskedOver);
  if (!PrinterFault) PrinterCheck(status);
}

void WaitForKeyOrPrinter() {
  if (Printing && PrinterBusy()) {
    HostWaitEventFor(kPrinterWaitMs);
  } else if (!Printing && BiosPrinterJobsPending()) {
    HostWaitEventFor(kPrinterJobLookMs);  // a job converted in the background may end
  } else if (!Printing) {
    HostWaitEvent();
  }
}
