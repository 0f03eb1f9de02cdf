// The state of the virtual PC: everything a real PC would keep between two BIOS or DOS calls,
// in one record, plus the calls that hosts use to set the machine up and to present it.
//
// One machine exists per process. The program runs on one thread at a time; a host that runs
// the program on a thread of its own (the headless host) touches this state only while the
// program waits inside Host::Pump. Files are the DOS layer's (dos_*.h), not kept here.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/pc.h"
#include "platform/render_program.h"

// Mode 6: 640 x 200 pixels, one bit a pixel, the most significant bit leftmost; 80 bytes a
// pixel line, lines top to bottom (the interleaving of the real adapter's memory is not kept).
constexpr int kGraphicsBytesPerLine = 80;
constexpr int kGraphicsLines = 200;
constexpr int kFramebufferBytes = kGraphicsBytesPerLine * kGraphicsLines;  // 16000

constexpr uint8_t kPrinterReady = 0x90;  // not busy, selected
constexpr uint8_t kPrinterIoError = 0x88;  // not busy, I/O error: the target could not be used

// A finished job handed to the render program (a CUPS queue's), converted and submitted in the
// background.
struct PcPrintJob {
  std::vector<std::string> Args;  // the program's arguments
  RenderRunRec Run;               // the job's bytes and the program while it runs
  bool Started = false;           // the program has been started on it
  bool Asking = false;            // it stopped for its sheets: BiosPrinterGoOn decides
};

// What kind of display adapter and BIOS the machine has, and how it starts.
struct PcMachine {
  bool EgaBios = true;            // video functions 11h and 12h exist (EGA or better)
  int TextCharHeight = 16;        // character height of the text modes: 16 VGA, 14 EGA/MDA, 8 CGA
  uint8_t StartMode = 3;          // video mode at power-on
  uint16_t CrtPort = 0x3D4;       // the BIOS data word at 0040h:0063h
  uint16_t CursorShape = 0x0607;  // cursor shape at start
  int64_t HeapCapacity = 0;       // bytes; 0 = kDefaultHeapCapacity
};

constexpr int64_t kDefaultHeapCapacity = int64_t{8} << 30;  // 8 GiB accounted

// The machine the terminal host presents: a VGA in text mode 3 with 16-line characters.
PcMachine PcVgaMachine();

struct PcState {
  PcMachine Machine;

  // Video.
  uint8_t Screen[kMaxScreenBytes];       // the text cells at B800h (character, attribute)
  uint8_t Framebuffer[kFramebufferBytes];  // the mode-6 picture
  uint8_t VideoMode;
  int TextRows;              // rows of the text mode in force (25 in mode 6)
  int MostTextRows;          // the most rows the display offers now (PcSetMostTextRows)
  int CursorCol, CursorRow;  // BIOS cursor, 0-based; outside the screen the cursor is hidden
  uint16_t CursorShape;      // start line in the high byte, end line in the low; 2000h hides
  bool BottomRowText;        // row 25 holds a window's text (VideoSetBottomRowText)
  std::vector<uint8_t> FontRam;  // the user character set loaded into block 0
  int FontBytesPerChar;          // bytes per character of FontRam; 0 while a ROM set is in force
  int RomSetHeight;              // which ROM set block 0 holds while FontBytesPerChar is 0
  const uint8_t* Vector1F;       // interrupt vector 1Fh: 8 x 8 glyphs of 128-255, or nullptr

  // Keyboard.
  std::deque<PcKey> Keys;  // the BIOS key buffer (unbounded, so a burst of keys arrives whole)
                           // with the mouse events among the keys
  uint8_t ShiftFlags;      // the byte at 0040h:0017h
  bool MousePresent;       // the host gives mouse events (a mouse driver is installed)

  // Printer port 0.
  std::string PrinterPath;            // host file or device; "" = none (only the capture)
  int PrinterFd = -1;                 // -1 until the first byte is sent
  bool PrinterIsDevice = false;       // the open target is a character device
  bool PrinterIsUsb = false;          // ... a USB printer, which has no busy line
  bool PrinterFailed = false;         // the last open or write of the target failed
  // Bytes a device or pipe has not taken yet: it is written to without blocking, and the
  // printer shows busy until they are gone, so a slow printer never stops the program.
  std::string PrinterSpool;
  std::vector<uint8_t>* PrinterCapture = nullptr;  // every byte sent is also kept here (headless)
  int PrinterStatusOverride = -1;     // or the status byte a test wants the printer to show
  bool PrinterCups = false;           // the target is a CUPS queue ("cups:QUEUE")
  std::string PrinterCupsQueue;       // its name; "" = the default queue
  bool PrinterPdf = false;            // the target is a PDF file ("pdf:PATH")
  std::string PrinterPdfPath;         // its host path; "" = NAME.pdf beside each printed text
  std::string PrinterPaper;           // "a4" or "letter" for a converted job; "" = its own
  std::vector<uint8_t>* PrinterDivert = nullptr;  // every byte goes here alone (a preview)
  std::vector<uint8_t> PrinterJob;    // the bytes of the job being collected for it
  std::string PrinterKeepDir;         // where a job CUPS refused is kept as a PDF
  // The jobs handed to the render program, in order: the first one runs (or asks).
  std::deque<PcPrintJob> PrinterJobs;

  // Speaker.
  int ToneHz;         // 0 while silent
  int64_t ToneMs;     // how long the current tone has sounded (the delays made during it)
  bool ToneRang;      // the current tone has rung the host's bell already

  // Process.
  HostEndingHandler EndingHandler;
  bool InEndingHandler;
  HostCrashHandler CrashHandler;
};

extern PcState Pc;

// Puts the machine into its power-on state for `machine`; a host calls it before the program
// runs (the terminal host with PcVgaMachine()): blank screen in the start mode, ROM
// font, empty key buffer, the whole heap released and free, printer closed, speaker silent.
void PcReset(const PcMachine& machine);

// --- For hosts -------------------------------------------------------------------------------
void PcSetShiftFlags(uint8_t flags);  // the host's own view of Shift, Ctrl and the locks
bool PcGraphicsMode();                // the current mode draws pixels (mode 6) rather than cells
// The display's height in rows, for the text modes of more rows (BiosMostTextRows): kept
// between 25 and kMaxScreenRows. True when that changed what the display offers.
bool PcSetMostTextRows(int rows);
// Mode 6, cell (col, row) counted from 0: the character it shows, read back as the BIOS reads it (ROM glyphs 0-127, the
// vector 1Fh table for 128-255, first match wins); failing that, the character whose inverse the
// cell holds, with inverted set. False when the cell holds neither (ch is then 0).
bool PcReadGraphicsCell(int col, int row, uint8_t& ch, bool& inverted);
// The 8 x 8 glyph the BIOS draws for ch in mode 6 (zeros for 128-255 while vector 1Fh is null).
const uint8_t* PcGraphicsGlyph(uint8_t ch);

// Printer target: a host file (appended to) or a printer device, opened on the first byte
// (PrinterTarget of platform_options.h gives the one the --printer option names).
// "cups:QUEUE" (or "cups:" for the default queue) collects each job and prints it through CUPS
// at its end (BiosPrinterEndJob); a job CUPS refuses is kept as a PDF in `keepDir`.
// "pdf:PATH" collects each job and writes it as the PDF file PATH (replaced whole); "pdf:"
// writes NAME.pdf beside the printed text NAME.EXT.
void PcSetPrinterPath(const std::string& path, const std::string& keepDir = "");
void PcFlushPrinter();  // closes the target (a later byte opens it again)
// The paper of the jobs a target converts ("a4", "letter"; "" = the queue's, or for a PDF file
// the locale's).
void PcSetPrinterPaper(const std::string& paper);
// A job handed on in the background is being converted or submitted now (a host waiting for
// input looks again after a short time, to let the program see it end).
bool PcPrinterJobRunning();
void PcDropPrinterJobs();  // stops and forgets every job handed on (a machine reset)

// The session is ending (SIGHUP, SIGTERM). PcRequestEnding is safe inside a signal handler: it
// only notes the request. The next keyboard call of the program (or PcCheckEnding, which a host
// may call from its Pump) then runs the editor's ending handler in the program's own context and
// ends the program through Host::Exit with exitCode.
void PcRequestEnding(int exitCode);
bool PcEndingRequested();
void PcCheckEnding();
// Runs the editor's ending handler now, once (nothing when none is set or it is running).
void PcRunEndingHandler();
// Closes a crash file left open by a crash handler that faulted itself.
void DosCrashAbandon();

// Heap figures for hosts and tests.
int64_t PcHeapCapacity();
void PcSetHeapCapacity(int64_t bytes);  // 0 = kDefaultHeapCapacity
int64_t PcHeapInUse();                  // bytes handed out and not released
void PcHeapReleaseAll();                // gives every block back to the system
// Measures again what the system can give the heap; givenAgain: the system has just given
// memory (the reserve was set aside again), so a refusal it made earlier no longer holds.
void HeapNoteSystemRoom(bool givenAgain);
