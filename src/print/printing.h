// Background printing of a file: the print command starts a job, and every keyboard poll that
// finds no key runs one step of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/text_form.h"
#include "platform/pc.h"

constexpr size_t kPrintLineMax = 255;
constexpr int32_t kPrintBlockBytes = 128;
// A block in the editor's bytes: as read, or as the codes of a UTF-8 file's block with CR LF for
// each line end (a tab can become 8 blanks).
constexpr int32_t kPrintBufferBytes = kPrintBlockBytes * (kTabStop + 2);
constexpr int32_t kPendingPrinterCodes = 4;  // the most a marker's replacement leaves to come

// The print job: its file and where the job stands in it, the line being collected, and the
// markers' states. One job at a time; Printing says whether it runs.
struct PrintJobRec {
  bool Printing = false;      // a print job is running
  std::string PrintFileName;  // the name typed for the print command
  // The job's file (or, for a stream only looked at, its bytes in memory).
  DosHandle PrintFile = kNoHandle;
  const std::string* PrintMemory = nullptr;  // the bytes printed instead of a file; nullptr: a file
  size_t PrintMemoryPos = 0;                 // the next of them to read
  int64_t PrintRemaining = 0;                // bytes of the file not yet read into the buffer
  uint8_t PrintBuffer[kPrintBufferBytes] = {};  // the block being printed, in the editor's bytes
  int32_t PrintBufferPos = 0;                   // the next byte to take
  int32_t PrintBufferFill = 0;                  // how many bytes the block holds
  bool PrintUtf8 = false;                       // the file is in the UTF-8 form
  Utf8DecodeRec PrintDecoder;                   // the UTF-8 file's decoding between blocks
  uint8_t PendingPrinterCodes[kPendingPrinterCodes] = {};  // last in, first out
  int32_t PendingCount = 0;
  std::string PrintLine;    // the line being collected (at most kPrintLineMax bytes)
  int32_t PrintColumn = 1;  // 1 at a line's start; not moved by LF
  // The switching markers' states.
  bool BoldOn = false;
  bool UnderlineOn = false;
  bool EnlargedOn = false;
  int32_t TrailingEndMarks = 0;  // 1Ah bytes the file has given in a row, up to now
  bool PrintFileEnded = false;   // the file is read to its end
  int32_t EndMarksDue = 0;       // end marks still to be made up at the end of the file
};

extern PrintJobRec PrintJob;

void InitPrinting();  // the start values: no job, and the printer switches (InitPrinterFonts)
// The File menu's Print: asks for the file and starts the job, or offers to abort a job that
// runs.
void PrintCommand();
// The job starts on an open file of the given size, with every marker off; nothing is sent yet.
// A file in the UTF-8 form (a Linux text file) is printed as the editor's codes with CR LF
// line ends.
void StartPrintJob(DosHandle file, int64_t size, bool utf8 = false);
// The same on bytes in memory (which must stay until the job ends): a stream to look at.
void StartPrintJob(const std::string& bytes, bool utf8);
// One step of background printing: one byte of the file (or one run of dot-command lines);
// a step that ends a line sends it. Nothing while no job runs or the printer is busy.
void PrintStep();
// The next byte of the job, markers translated (their further bytes come next). At the end of
// the file the job stops and the byte means nothing: the caller sees Printing false.
uint8_t NextPrintByte();
// Sends a collected line: as it is, or with Russian letters as bit images.
void PrintOneLine(const std::string& line);
void StopPrinting();  // ends the job and closes its file
// Nothing is left to do until a key comes: with no job the host sleeps until one does; with a
// job the next step is due at once, unless the printer is busy, when the host sleeps until a
// key or for a short time.
void WaitForKeyOrPrinter();
