// Terminal input bytes to PC keys.
//
// A pure decoder: it is given the bytes as they arrive from the terminal and yields the keys a
// PC keyboard with a US layout would have put into the BIOS buffer, as (character, scan code,
// shift flags). It accepts every common encoding whatever $TERM says: CSI and SS3 cursor keys,
// the VT220 "CSI n ~" keys, the Linux console's "CSI [ A" function keys, rxvt's shifted forms,
// xterm's modifier parameters ("CSI 1;5C"), xterm's modifyOtherKeys ("CSI 27;m;c ~"), the kitty
// keyboard protocol ("CSI c;m;t u"), and text for the characters the program's own table
// holds: UTF-8, or the terminal's own character set where it has one (terminal_encoding.h). A sequence that has not arrived whole stays pending until more bytes come or the wait
// for them runs out; a lone ESC after that wait is the Esc key, and ESC with a letter or digit
// before it ends is that key with Alt (character 0 and the Alt scan code, as a PC gives it).
//
// Mouse reports (SGR "CSI < b ; x ; y M" and "... m", and the older "CSI M b x y" of terminals
// without SGR reports) become mouse events among the keys, in the terminal's cells counted
// from 0 (the host moves them onto the screen): the left, middle and right button going down
// and up, a drag with a button held, a notch of the wheel, with Shift, Alt and Ctrl. A report
// that makes no sense is dropped, and so is one cut short: none is ever typed.
//
// Bracketed paste: the text between ESC [200~ and ESC [201~ is not typing. It becomes keys
// marked as pasted, handed over once the paste is whole (or when it stalls for kPasteWaitMs):
// its characters in the editor's bytes, 13 for each line end (CR, LF or CR LF), 9 for a tab;
// other control bytes and characters the table does not hold are left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"  // PcKey
#include "platform/terminal/terminal_encoding.h"

constexpr uint8_t kFlagAlt = 0x08;  // bit 3 of the shift flags

constexpr int kEscWaitMs = 40;        // a lone ESC: the Esc key, unless more follows this soon
constexpr int kMaxEscWaitMs = 10000;  // the longest ESC wait YORLA_ESCDELAY may ask for
constexpr int kSequenceWaitMs = 300;  // the rest of a sequence that has begun ("ESC [ 1 ; 5")
constexpr int kPasteWaitMs = 500;     // a paste that stops arriving: what came is handed over
constexpr int kPasteGiveUpMs = 5000;  // and after this much more quiet, the paste has ended

struct KeyDecoder {
  std::string Pending;                 // the start of a sequence waiting for its rest
  uint8_t EraseChar = 127;             // the terminal's erase character (VERASE)
  int EscWaitMs = kEscWaitMs;          // how long a lone ESC waits for a key to follow it
  uint8_t Locks = 0;                   // Scroll Lock and Caps Lock bits of the shift flags
  const char32_t* Charset = nullptr;   // byte code -> Unicode, for text beyond ASCII
  const TerminalEncoding* Encoding = nullptr;  // the terminal's own set; nullptr: UTF-8
  // A code for a pasted character Charset lacks (the text lends it one), or -1; nullptr: none.
  int (*Lend)(char32_t) = nullptr;
  bool KittyAnswered = false;          // the terminal answered the kitty keyboard query
  bool AttributesAnswered = false;     // the terminal answered the device attributes query
  bool InPaste = false;                // between the paste markers
  std::string Pasted;                  // the paste so far, in the editor's bytes
  bool PasteAfterCr = false;           // the last pasted byte was CR: an LF after it is the same end
  uint8_t MouseButtons = 0;            // the mouse buttons the reports say are held
  bool SkippingReport = false;         // the rest of a mouse report too long to be one is dropped
};

// Decodes Pending followed by bytes: every complete key is appended to keys (F12 and the Scroll
// Lock key toggle Locks instead); an unfinished sequence is kept in Pending.
void DecodeKeys(KeyDecoder& d, std::string_view bytes, std::vector<PcKey>& keys);

// The wait for more bytes ran out: what is pending is taken as typed — a lone ESC is the Esc key,
// the bytes after it are keys of their own, an unfinished character is dropped. Inside a
// paste, the text so far is handed over and the paste goes on; a paste with nothing more after
// kPasteGiveUpMs ends there (a terminal that never sent the end marker).
void DecodeTimeout(KeyDecoder& d, std::vector<PcKey>& keys);

// How long to wait for the rest of what is pending, in milliseconds; -1 when nothing is pending.
int DecoderWaitMs(const KeyDecoder& d);

// The ESC wait an environment value asks for (YORLA_ESCDELAY, milliseconds as ncurses'
// ESCDELAY): a whole number from 0 to kMaxEscWaitMs; otherwise (or nullptr) kEscWaitMs.
int EscWaitFrom(const char* value);

// The byte code whose table entry is `ch` among codes 128-255, or -1.
int CharsetCodeFor(const char32_t* charset, char32_t ch);
