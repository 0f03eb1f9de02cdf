// Background printing of a file: the print command starts a job, and every keyboard poll that
// finds no key runs one step of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"

extern bool Printing;               // a print job is running
extern std::string PrintFileName;   // the name typed for the print command
extern std::string PrintLine;       // the line being collected (at most kPrintLineMax bytes)
extern int32_t PrintColumn;         // 1 at a line's start; not moved by LF
extern bool BoldOn, UnderlineOn, EnlargedOn;  // the switching markers' states

constexpr size_t kPrintLineMax = 255;
constexpr int32_t kPrintBlockBytes = 128;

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
