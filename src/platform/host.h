// The seam between the virtual PC and a host (terminal or headless). Only src/platform/ sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc.h"

class Host {
 public:
  virtual ~Host() = default;
  // Move whatever input has arrived into the BIOS key buffer (PcPushKey). With wait set, first
  // bring the output up to date (the screen, the cursor) and then block until input or another
  // event (a signal, a resize) arrives.
  virtual void Pump(bool wait) = 0;
  // The program is at work between two waits (a video or keyboard call in the middle of a
  // command): the host may bring its output up to date, now and then.
  virtual void Busy() {}
  // Milliseconds of the machine's clock (the BIOS timer), from any fixed start.
  virtual int64_t NowMs();
  // As Pump(true), but gives up after at most ms milliseconds when nothing arrives (the program
  // waits for a busy printer while it watches the keyboard).
  virtual void PumpFor(int ms) = 0;
  virtual void Bell() = 0;                                  // a tone of 125 ms or more
  virtual void ConsoleLine(const std::string& line) = 0;   // plain console output
  [[noreturn]] virtual void Exit(int code) = 0;            // ends the program
  // The program pauses for ms milliseconds (speaker timing). The default really sleeps; the
  // headless host only advances its virtual clock.
  virtual void Delay(int ms);
  // Runs `program` with `args` (after its name) on the host's terminal, with no shell, its
  // standard input from the descriptor `input`, and waits for it to end; then the whole screen
  // is drawn again. Keys typed meanwhile are the program's. An ending signal stops it (and the
  // session then ends as always). Its exit code, or -1 when it could not be run here (a host
  // without a terminal).
  virtual int RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                            int input);
};

void PcSetHost(Host* host);
Host* PcHost();

// A key as the BIOS buffer holds it: the shift flags are those in force when it was pressed,
// and become the flags byte when the key is taken.
struct PcKey {
  uint8_t Char;
  uint8_t Scan;
  uint8_t Flags;
  bool Pasted = false;  // text pasted into the terminal, not typed (see BiosPasteWaiting)
  bool IsMouse = false;  // no key but a mouse event (Mouse); Char, Scan and Flags unused
  MouseEvent Mouse{};
};
// A key, or a mouse event (a drag that only moves the pointer on replaces a drag waiting at the
// buffer's end, so a long drag never floods it).
void PcPushKey(PcKey key);
void PcSetMousePresent(bool present);  // the host gives mouse events
bool PcKeyInBuffer();  // a key (not a mouse event) waits in the buffer
