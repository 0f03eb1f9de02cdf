// The headless host: the virtual PC without a terminal, for tests.
//
// A test configures the machine, queues keys, starts the real program (RunEditor) on a program
// thread, and then alternates: queue more keys, Settle() until the program has used them up and
// is waiting with nothing to do, look at what a person would see (cells, cursor, framebuffer)
// and at what landed on disk or on the printer.
//
//   Headless pc({.Args = {"letter.txt"}, .StartDir = dir});
//   pc.Start();
//   pc.Type("Hello");
//   pc.Settle();
//   EXPECT_EQ(pc.RowText(5).substr(0, 5), "Hello");
//   pc.Ctrl('K'); pc.Type("x");
//   EXPECT_EQ(pc.Finish(), 0);   // the program's exit code
//
// Direct tests of single routines call Install() instead of Start(): the host then serves the
// test thread itself, and a key wait with no key queued fails the test.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_setup.h"  // FileFaults
#include "platform/pc.h"

enum class Adapter {
  Vga,          // EGA BIOS present, start mode 3, character height 16
  Ega,          // EGA BIOS present, start mode 3, character height 14
  Cga,          // no EGA BIOS, start mode 3, CRT port 3D4h
  Monochrome,   // no EGA BIOS, start mode 7, CRT port 3B4h
  UnknownPort,  // no EGA BIOS, start mode 3, CRT port of CrtPort below
};

struct HeadlessConfig {
  std::vector<std::string> Args{};  // command-line parameters as a user types them (host form)
  std::string StartDir{};         // host directory the program starts in; "" = current
  std::string ProgramDir{};       // mounted as C:\YORLA\; "" = the build directory
  std::string ProgramFile{};      // appears as C:\YORLA\YORLA.EXE; "" = the running binary
  Adapter Display = Adapter::Vga;
  // The display's height: text modes of up to this many rows are offered (a terminal's height;
  // at least 25). Tests that name no height run on the 80 x 25 screen the program began with.
  int DisplayRows = kScreenRows;
  uint16_t CrtPort = 0x3D4;            // for Adapter::UnknownPort
  int64_t HeapCapacity = 0;            // bytes; 0 = the default capacity
  std::string PrinterPath{};           // "" = lpt1.prn in StartDir; the bytes are kept in
                                       // memory as well (PrinterBytes)
  uint16_t StartCursorShape = 0x0607;  // BIOS cursor shape at start
  // Each look of the program at the clock (the BIOS timer) moves the virtual clock on by this
  // much: a machine on which long work takes its time, for tests of what such work shows.
  int ClockStepMs = 0;
};

// While a command runs, the headless host keeps the screens a terminal would have been sent:
// at the program's video and keyboard calls, at most one every kSentScreenIntervalMs of the
// virtual clock (counted, as a terminal does, from the last wait for a key too), each one that
// differs from the one before (up to kMaxSentScreens).
constexpr int kSentScreenIntervalMs = 50;
constexpr size_t kMaxSentScreens = 4000;

constexpr int kStillRunning = -1000;  // Finish(): the program was stopped, it had not ended

// What DosExit throws on the test thread in Install() mode (see CallDirect).
struct HeadlessExit : std::exception {
  explicit HeadlessExit(int code) : Code(code) {}
  const char* what() const noexcept override { return "the program ended (DosExit)"; }
  int Code;
};

class Headless {
 public:
  explicit Headless(HeadlessConfig config = {});
  ~Headless();  // stops a program that still runs
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;
  // Makes the machine a fresh one with this configuration, as a new Headless would be, but on
  // the host set-up the first configuration found: its directories, program file and command
  // line stay (see DosRestart), so many short runs (a fuzz program's) cost no host look-ups.
  // Stops a program that still runs; Start or Install follow as on a new machine.
  void Restart(const HeadlessConfig& config);

  void Start();    // RunEditor on the program thread; returns once it waits or has ended
  // Any routine as the program instead of RunEditor (a dialog, say); returning from it ends the
  // program with exit code 0.
  void Start(std::function<void()> program);
  void Install();  // serve direct calls from the test thread instead
  // Install() mode: runs routine on the test thread; its exit code when it ended the program
  // (DosExit, FatalError), else kStillRunning.
  int CallDirect(const std::function<void()>& routine);
  // The session ends from outside (hang-up or terminate): at its next keyboard call the program
  // runs its ending handler and then ends with exitCode.
  void EndSession(int exitCode);
  // The display becomes `rows` high, as a terminal window resized (SIGWINCH): a program waiting
  // for a key wakes to take the new height.
  void Resize(int rows);

  // Keys, in order. Each key carries the shift flags set at the time it is queued.
  void Key(uint8_t ch, uint8_t scan);
  void Type(const std::string& bytes);  // ASCII as typed on a US keyboard; other bytes as codes
  void Ctrl(char letter);               // Ctrl with a letter key: code 1-26; '^' 30, '_' 31
  // Text pasted into a terminal that brackets pastes: keys marked as pasted, the bytes as
  // codes, '\n' as a line end (13).
  void Paste(const std::string& bytes);
  void Extended(uint8_t scan);          // character 0 and the scan code
  // Mouse events among the keys, as a mouse driver gives them; columns and rows 1-based as the
  // editor counts them (MouseEvent itself counts from 0).
  void Mouse(const MouseEvent& event);
  void Click(int col, int row);              // the left button pressed and released there
  void Drag(int col, int fromRow, int toRow);  // pressed on fromRow, moved row by row, released
  void Wheel(int notches, int col, int row);  // > 0 towards the user (down the text), < 0 away
  void Esc();
  void Enter();
  // Shift flags for the keys queued from now on; the flags byte itself takes them once the keys
  // queued before are taken (so a Scroll Lock change shows without a key).
  void SetFlags(uint8_t flags);
  // Keys queued while the program runs are held back until the next Settle (or Finish), so all
  // keys queued between two settles reach the program as one burst. Release hands them over
  // at once without waiting for the program to rest.
  void Release();
  // Wait until the program has taken every key and is waiting with nothing to do, or has ended.
  // A print job with a ready printer runs to its end first; one waiting for a busy printer
  // rests.
  void Settle();
  bool Ended() const;
  int ExitCode() const;  // valid once Ended()
  int Finish();          // Settle; stop the program if it still runs; exit code or kStillRunning

  // What a person would see.
  uint8_t Char(int col, int row) const;  // 1-based, from the text screen buffer
  uint8_t Attr(int col, int row) const;
  std::string RowText(int row) const;    // the 80 characters of a row
  int ScreenRows() const;                // rows of the text mode in force (BiosTextRows)
  int CursorCol() const;                 // BIOS cursor, 0-based
  int CursorRow() const;
  uint16_t CursorShape() const;
  uint8_t VideoMode() const;
  const uint8_t* Framebuffer() const;       // mode 6: 640 x 200, one bit a pixel, 80 bytes a line
  uint8_t GraphicsChar(int col, int row) const;  // mode 6, 1-based: the BIOS read (0 = none)
  // Mode 6: the characters of a row as a person reads them, an inverted character as itself
  // (GraphicsInverted tells which), 0 for a cell that shows no character.
  std::string GraphicsRowText(int row) const;
  bool GraphicsInverted(int col, int row) const;
  uint8_t ShiftFlags() const;  // the flags byte 0040h:0017h
  const std::vector<uint8_t>& FontRam() const;   // loaded user font (256 x bytesPerChar)
  int FontBytesPerChar() const;                  // 0 while the ROM font is in force
  const uint8_t* Vector1F() const;
  std::vector<std::string> ConsoleLines() const;  // plain console output
  int Beeps() const;                               // tones of 125 ms or more
  // Virtual milliseconds: the sum of the speaker delays (nobody sleeps) and the clock steps.
  int64_t Clock() const;
  void Pause(int ms);  // the person at the keyboard waits: the virtual clock moves on
  // The screens sent while commands ran (see kSentScreenIntervalMs), as the text of their rows
  // (25, or the text mode's), each 80 characters; ClearSentScreens forgets them.
  std::vector<std::vector<std::string>> SentScreens() const;
  std::vector<int64_t> SentScreenTimes() const;  // the virtual clock (Clock) at each of them
  void ClearSentScreens();
  std::vector<uint8_t> PrinterBytes() const;       // every byte sent to printer port 0
  // The status the printer shows; -1 = the real one. A program resting while it waits for a
  // busy printer wakes to look again (Settle then waits for it to rest anew).
  void SetPrinterStatus(int status);
  // Settles until no print job handed on in the background runs or waits to be looked at (its
  // outcome shown, or its question asked), at most `seconds` of real time; false when the jobs
  // were still pending then. While a job runs, a program waiting for keys looks again every few
  // tens of milliseconds of real time.
  bool SettlePrinterJobs(int seconds = 60);
  // The programs the editor ran on the terminal (the print preview): nothing is run here, the
  // call is kept with what the program would have read, and answers with `code` (0: as a
  // program the user left with ESC).
  struct TerminalRun {
    std::string Program;
    std::vector<std::string> Args;
    std::string Input;
  };
  std::vector<TerminalRun> TerminalRuns() const;
  void SetTerminalRunCode(int code);
  FileFaults& Faults();
  void SetHeapCapacity(int64_t bytes);
  int64_t HeapCapacity() const;
  int64_t HeapInUse() const;

 private:
  void SetUpMachine();  // the virtual PC and its printer from impl_->Config, DOS already set up

  struct Impl;
  std::unique_ptr<Impl> impl_;
  // Each machine keeps its journals of unsaved changes in a state directory of its own (under
  // the XDG_STATE_HOME it was made in), kept across Restart and removed with it: what one
  // machine left is found by its next run, never by another machine.
  std::string stateDir_;
  std::string outerState_;  // XDG_STATE_HOME as it was
  bool hadOuterState_ = false;
};
