// The terminal device itself: raw mode, the alternate screen, the signals, and putting it all
// back on every way out (also from a crash, with async-signal-safe calls only).
//
// Signals are only noted here (a byte in a pipe); the host takes them from TtyTakeSignal in its
// own context. Crash signals restore the terminal in the handler and end the process as the
// signal would have.
#pragma once

#include <string>
#include <string_view>

constexpr int kSignalExitBase = 128;  // exit code of a session ended by signal n: 128 + n

// Opens /dev/tty, remembers its modes, installs the signal handlers. False (with the reason)
// when there is no terminal.
bool TtyOpen(std::string& error);
int TtyFd();        // the terminal, for poll and read
int TtySignalFd();  // readable when a signal has been noted
int TtyTakeSignal();  // the next noted signal, 0 when none is waiting
unsigned char TtyEraseChar();  // VERASE as the terminal had it

// Raw mode (no echo, no line editing, no signal or flow-control characters, no output
// processing), the alternate screen, autowrap off. `query` also asks for the kitty keyboard
// protocol (answered, if at all, in the input).
void TtyTakeOver(bool query);
// The kitty keyboard flags pushed now (on the alternate screen) and popped on every way out.
void TtyPushKitty();
bool TtyTakenOver();
// Back to the modes and the screen found at start (kitty flags popped, cursor shown).
void TtyRestore();
void TtyWrite(std::string_view bytes);

// Columns and rows of the terminal; false when it does not say.
bool TtySize(int& cols, int& rows);

// Stops the process as SIGTSTP does, with the terminal restored; returns once it continues,
// with the terminal taken over again.
void TtySuspend();
