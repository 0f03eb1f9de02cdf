// The terminal host: the virtual PC shown in, and typed at from, a real terminal.
//
// Pump(false) takes whatever input has arrived; Pump(true) first brings the terminal up to date
// (one write of the changed cells) and then sleeps in poll() on the terminal and the signal pipe
// until a key, a signal or the end of an ESC wait; PumpFor(ms) sleeps the same way for at most
// ms. Signals noted by the handlers are acted on here, in the program's own context: a resize
// redraws (or shows the size notice), SIGTSTP suspends, SIGCONT redraws, SIGTERM, SIGHUP, SIGINT
// and every other signal whose default would end the program end the session through the
// editor's ending handler. Console lines are kept while the screen is taken over and printed
// after the terminal is restored.
//
// While a command runs, the program's video and keyboard calls (Busy, Pump(false)) bring the
// terminal up to date at most every kMinFlushIntervalMs, so busy texts and progress show; the
// program's own thread does it, there is no other. The display offers text modes as tall as the
// terminal (BiosMostTextRows), so a taller terminal gets more rows once the program sets such a
// mode; a resize tells the program. A terminal of 24 rows shows 24 of the 25 through a view that
// follows what matters (screen_view.h); below 80 x 24 a notice shows instead, and keys typed
// meanwhile wait until the screen can be seen again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_view.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/tty.h"

constexpr int kMinFlushIntervalMs = 50;   // output while the program is busy, at most this often
// Pump(false) looks at the terminal at most this often: the program asks between screen rows and
// on every line it counts, far more often than anyone types.
constexpr int64_t kInputCheckIntervalUs = 1000;

// A console line in the editor's bytes as the terminal shows it: every byte through the same
// character table as the screen (ASCII letters and signs as they are), so that no control byte
// of a name or a text ever reaches the terminal. In the terminal's own character set where it
// has one (`encoding`), else in UTF-8.
std::string ConsoleText(const std::string& line, const TerminalEncoding* encoding = nullptr);

// Whether the terminal is asked for mouse reports: YORLA_MOUSE=0 leaves the mouse to the
// terminal (its own selection, its scrolling); anything else, or nothing, asks.
bool MouseWantedFrom(const char* value);

// A mouse event in the terminal's cells onto the screen, whose row `viewTop` is the terminal's
// first (1 while a 24-row terminal shows rows 2-25), and which has `rows` rows. False for a
// press or a notch of the wheel beside the screen (on a larger terminal); a drag or release
// there goes to the nearest cell.
bool MouseOnScreen(MouseEvent& e, int viewTop, int rows = kScreenRows);

class TerminalHost final : public Host {
 public:
  // Opens the terminal, reads what it can do (terminfo, once) and installs the signal handlers;
  // false (with the reason) without a terminal, or with one that cannot show the screen.
  bool Open(std::string& error);
  // Raw mode and the alternate screen; from here on every way out restores the terminal.
  void TakeOver();

  void Pump(bool wait) override;
  void Busy() override;
  int64_t NowMs() override;
  void PumpFor(int ms) override;
  void Bell() override;
  void Delay(int ms) override;
  int64_t PausedMs() const { return pausedMs_; }  // slept so far in Delay (pauses without a tone)
  void ConsoleLine(const std::string& line) override;
  int RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                    int input) override;  // terminal_program.cc
  [[noreturn]] void Exit(int code) override;

 private:
  void TakeSignals(bool& event);
  void ReadInput(bool& event);
  void PushKeys(bool& event);
  void Flush();
  // Brings the terminal up to date and sleeps until an event, or until the monotonic clock
  // reaches untilMs (-1: no limit).
  void Sleep(bool event, int64_t untilMs);
  // Takes the terminal's size: true when the display offers another height since.
  bool CheckSize();
  void LeaveTerminal();

  KeyDecoder decoder_;
  ScreenWriter writer_;
  TerminalEncoding encoding_;  // the terminal's own character set (used where it is not UTF-8)
  std::vector<PcKey> keys_;
  std::vector<std::string> console_;  // lines kept while the screen is taken over
  ScreenView view_;                  // which 24 rows a 24-row terminal shows
  int terminalRows_ = 0;             // the terminal's height; 0 = not known
  bool tooSmall_ = false;            // below 80 x 24: the notice shows, keys wait in keys_
  bool noticeShown_ = false;
  bool terminalGone_ = false;        // the terminal hung up: nothing more to read or show
  bool mouse_ = true;                // the terminal is asked for mouse reports (YORLA_MOUSE)
  int waitsWithoutTerminal_ = 0;
  int64_t lastFlushMs_ = 0;
  uint32_t charsetStamp_ = 0;  // PcScreenCharsetStamp when the writer last took the codes' characters
  int64_t lastCheckUs_ = 0;
  int64_t lastInputMs_ = 0;  // when the terminal last gave bytes
  int64_t pausedMs_ = 0;     // milliseconds slept in Delay
};
