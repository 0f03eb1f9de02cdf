// The terminal device itself: raw mode, the alternate screen, the signals, and putting it all
// back on every way out (also from a crash, with async-signal-safe calls only).
//
// Signals are only noted here (a byte in a pipe); the host takes them from TtyTakeSignal in its
// own context. Every signal whose default would end the program is an ending request, as
// SIGTERM is. Crash signals let the editor's crash handler write an emergency file, restore the
// terminal in the handler and end the process as the signal would have.
//
// Output never blocks: a terminal that takes nothing is waited for in poll together with the
// signal pipe, and once the session is ending a write gives up (on the way out, after a bounded
// wait), so an ending is never held up by the terminal.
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
// processing), the alternate screen where the terminal has one, autowrap off, bracketed paste,
// mouse reports where asked for (TtySetMouse).
// `query` also asks for the kitty keyboard protocol (answered, if at all, in the input).
void TtyTakeOver(bool query);
// The kitty keyboard flags pushed now (on the alternate screen) and popped on every way out.
void TtyPushKitty();
bool TtyTakenOver();
// Whether the take-over uses the alternate screen (terminfo's smcup); set before TtyTakeOver.
void TtySetAltScreen(bool on);
// Whether the take-over asks for mouse reports (buttons, drags, SGR form); set before
// TtyTakeOver. Every way out turns them off again.
void TtySetMouse(bool on);
// Back to the modes and the screen found at start (mouse reports off, kitty flags popped,
// cursor shown).
void TtyRestore();
// Writes to the terminal, waiting for room as long as the session is not ending; false when not
// everything went out.
bool TtyWrite(std::string_view bytes);
// Writes to the console (standard output) after the end, waiting at most a moment for room.
bool TtyWriteConsole(std::string_view bytes);

// Columns and rows of the terminal; false when it does not say.
bool TtySize(int& cols, int& rows);

// Stops the process as SIGTSTP does, with the terminal restored; returns once it continues,
// with the terminal taken over again.
void TtySuspend();
