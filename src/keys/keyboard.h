// Keyboard polling, key translation and the key queue.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/pc.h"  // MouseEvent

constexpr int kKeyQueueSize = 500;
constexpr int kLayoutTableSize = 216;  // 54 scan codes x 4 shift columns

// The keyboard: the queue of codes with the pastes and mouse events beside it, Ctrl-U's flag,
// and the Russian layout.
struct KeyboardRec {
  uint8_t KeyQueue[kKeyQueueSize] = {};  // ring buffer of codes
  int32_t KeyQueueHead = 0;              // where the next code is written
  int32_t KeyQueueTail = 0;              // the next code to take
  // The texts of the paste codes in KeyQueue, oldest first, and the one taken last.
  std::deque<std::string> WaitingPastes;
  std::string LastPaste;
  // The events of the mouse pairs in KeyQueue, oldest first; the one taken last; whether the
  // code taken last was 0 (so that kMouseCode after it ends a mouse pair).
  std::deque<MouseEvent> WaitingMice;
  MouseEvent LastMouse = {};
  bool AfterZero = false;
  bool AbortFlag = false;   // set by Ctrl-U, for what runs to stop
  bool AbortGuard = false;  // true while the Ctrl-U message is shown
  bool AbortSaid = false;   // the stop of this Ctrl-U was reported
  // Russian layout, from the font file; blanks (no replacement) until it is read.
  uint8_t LayoutTable[kLayoutTableSize] = {};
  uint32_t LastKeyTicks = 0;  // the timer ticks when a key was last taken into KeyQueue
};

extern KeyboardRec Keyboard;

void InitKeyboard();  // Keyboard = KeyboardRec{}, the layout's entries blank

// A paste: one code in KeyQueue for the whole pasted text, which waits beside the queue until
// the code is taken (TakeCode), then TakenPaste hands it over. A key that would make this code
// itself does nothing, as code 255 always did.
constexpr uint8_t kPasteCode = 255;

// A mouse event: the pair 0, kMouseCode in KeyQueue (as an extended key), the event waiting
// beside the queue until the second code is taken (TakeCode), then TakenMouse hands it over.
// No key makes this pair.
constexpr uint8_t kMouseCode = 255;
MouseEvent TakenMouse();  // the event of the mouse pair TakeCode finished last
// The code at the head of KeyQueue begins a mouse pair.
bool MouseCodeWaiting();
void DropMouseCode();  // takes such pairs and their events: clicks nobody asked for

// At most one key (or one paste, or one mouse event) from the BIOS into KeyQueue; true when a
// code waits.
bool PollKeyboard();
// PollKeyboard for loops that poll at every small step (a search, once per line): the same, but
// the host is asked for new input only every few calls, so polling does not slow the loop down.
bool PollKeyboardBusy();
uint8_t TakeCode();
std::string TakenPaste();  // the text of the paste code TakeCode took last (once)
void QueueCode(uint8_t code);
bool KeyQueueEmpty();
void EmptyKeyQueue();
// What AbortFlag stopped says so: message 37, the keys typed ahead dropped, the flag kept.
void ReportAbort();
// Something was stopped by the Ctrl-U now up and has said so (ReportAbort): the work says
// nothing more of its own (no "not found" after a stopped search). A Ctrl-U taken while work
// ran to its end stopped nothing, and what that work found is said as usual.
bool StoppedByCtrlU();
uint8_t TranslateLayout(uint8_t code, uint8_t scan);
int ShiftColumn();
bool RussianMode();  // Scroll Lock is on
uint8_t ReadTypedKey();
// A character of the Russian layout (from F12's translation or typed through the desktop's own
// layout) as the Latin key cap of the key that carries it, a letter as its capital, so that a
// key chosen by its Latin letter is chosen in either layout; every other code as it is.
uint8_t LatinKeyLetter(uint8_t code);
