// Keyboard polling, the translation of keys into command codes, and the key queue.
#include "keys/keyboard.h"

#include <cstring>

#include "keys/command_keys.h"
#include "keys/key_places.h"
#include "platform/pc.h"
#include "platform/scan_codes.h"
#include "print/printing.h"
#include "ui/messages.h"

KeyboardRec Keyboard;

namespace {

constexpr uint8_t kCtrlU = 21;
constexpr uint8_t kLastLayoutScan = 53;  // the layout covers scan codes 0..53
constexpr uint8_t kNoReplacement = ' ';
constexpr int32_t kMaxCodesPerKey = 2;  // the most codes one key can put in the queue

// The simpler mapping of the dialogs: any key not listed gives 0.
struct TypedKeyRow {
  uint8_t Scan;
  uint8_t Code;
};

constexpr TypedKeyRow kTypedExtendedKeys[] = {
    {kScanLeft, 19}, {kScanRight, 4}, {kScanUp, 5},   {kScanDown, 24},
    {kScanDel, 127}, {kScanPgUp, 18}, {kScanPgDn, 3}, {kScanIns, 22},
};

int32_t QueuedCount() {
  return (Keyboard.KeyQueueHead - Keyboard.KeyQueueTail + kKeyQueueSize) % kKeyQueueSize;
}

// Room for this many more codes before the queue is full (at most 499 codes wait).
int32_t QueueRoom() { return kKeyQueueSize - 1 - QueuedCount(); }

bool QueueFull() { return (Keyboard.KeyQueueHead + 1) % kKeyQueueSize == Keyboard.KeyQueueTail; }

// Ctrl-U only raises the flag: what runs and can be stopped tests it, stops, and says so
// (ReportAbort). Nothing is said when nothing stopped.

void HandleAbort() {
  Keyboard.AbortFlag = true;
  Keyboard.AbortSaid = false;
}

}  // namespace

void InitKeyboard() {
  Keyboard = KeyboardRec{};
  std::memset(Keyboard.LayoutTable, kNoReplacement, sizeof Keyboard.LayoutTable);
}

void ReportAbort() {
  if (Keyboard.AbortGuard || Keyboard.AbortSaid) return;
  Keyboard.AbortSaid = true;
  Keyboard.AbortGuard = true;
  Keyboard.AbortFlag = false;
  ReportError(kMsgInterrupted);
  Keyboard.AbortFlag = true;
  Keyboard.AbortGuard = false;
}

bool StoppedByCtrlU() { return Keyboard.AbortFlag && Keyboard.AbortSaid; }

bool KeyQueueEmpty() { return Keyboard.KeyQueueHead == Keyboard.KeyQueueTail; }

void EmptyKeyQueue() {
  Keyboard.KeyQueueHead = Keyboard.KeyQueueTail;
  Keyboard.WaitingPastes.clear();
  Keyboard.WaitingMice.clear();
  Keyboard.AfterZero = false;
}

void QueueCode(uint8_t code) {
  if (code == kCtrlU) {
    HandleAbort();
    return;
  }
  if (QueueFull()) {
    ReportError(kMsgTypeAheadFull);
    return;
  }
  Keyboard.KeyQueue[Keyboard.KeyQueueHead] = code;
  Keyboard.KeyQueueHead = (Keyboard.KeyQueueHead + 1) % kKeyQueueSize;
}

uint8_t TakeCode() {
  uint8_t k = Keyboard.KeyQueue[Keyboard.KeyQueueTail];
  Keyboard.KeyQueueTail = (Keyboard.KeyQueueTail + 1) % kKeyQueueSize;
  if (Keyboard.AfterZero && k == kMouseCode && !Keyboard.WaitingMice.empty()) {
    Keyboard.LastMouse = Keyboard.WaitingMice.front();
    Keyboard.WaitingMice.pop_front();
    Keyboard.AfterZero = false;
    return k;
  }
  if (k == kPasteCode && !Keyboard.WaitingPastes.empty()) {
    Keyboard.LastPaste = std::move(Keyboard.WaitingPastes.front());
    Keyboard.WaitingPastes.pop_front();
  }
  Keyboard.AfterZero = k == 0;
  return k;
}

std::string TakenPaste() { return std::move(Keyboard.LastPaste); }

MouseEvent TakenMouse() { return Keyboard.LastMouse; }

bool MouseCodeWaiting() {
  return QueuedCount() >= 2 && Keyboard.KeyQueue[Keyboard.KeyQueueTail] == 0 &&
         Keyboard.KeyQueue[(Keyboard.KeyQueueTail + 1) % kKeyQueueSize] == kMouseCode &&
         !Keyboard.WaitingMice.empty();
}

void DropMouseCode() {
  while (MouseCodeWaiting()) {
    TakeCode();
    TakeCode();
  }
}

namespace {

// A mouse event at the head of the BIOS buffer (every key before it taken) into KeyQueue.
bool TakeWaitingMouse() {
  if (!MouseEventWaiting() || QueueRoom() < kMaxCodesPerKey) return false;
  Keyboard.WaitingMice.push_back(MouseReadEvent());
  Keyboard.KeyQueue[Keyboard.KeyQueueHead] = 0;
  Keyboard.KeyQueueHead = (Keyboard.KeyQueueHead + 1) % kKeyQueueSize;
  Keyboard.KeyQueue[Keyboard.KeyQueueHead] = kMouseCode;
  Keyboard.KeyQueueHead = (Keyboard.KeyQueueHead + 1) % kKeyQueueSize;
  return true;
}

// The rest of a poll once the BIOS has answered whether a key waits.
bool TakeWaitingKey(bool waiting) {
  if (!waiting) {
    PrintStep();
    return !KeyQueueEmpty();
  }
  // A key stays in the BIOS buffer until the queue can take every code it may make, so a
  // burst of keys (a paste) is never cut off by a full queue.
  if (QueueRoom() < kMaxCodesPerKey) return !KeyQueueEmpty();
  Keyboard.LastKeyTicks = BiosTickCount();
  if (BiosPasteWaiting()) {
    Keyboard.WaitingPastes.push_back(BiosTakePaste());
    Keyboard.KeyQueue[Keyboard.KeyQueueHead] = kPasteCode;
    Keyboard.KeyQueueHead = (Keyboard.KeyQueueHead + 1) % kKeyQueueSize;
    return true;
  }
  BiosKey key = BiosReadKey();
  uint8_t k = key.Char;
  bool pair = false;  // k is the scan code of an extended key left as a pair: no character
  if (key.Char == 0) {
    // An editing key becomes the codes of its command's key (Home: ^Q S); any other extended
    // key stays a pair.
    const PcKeyRow* row = FindPcKey(key.Scan);
    const KeyCodes codes = row != nullptr ? CodesOfCommand(row->Id) : KeyCodes{};
    if (codes.First == 0) {
      QueueCode(0);
      k = key.Scan;
      pair = true;
    } else if (codes.Second != 0) {
      QueueCode(codes.First);
      k = codes.Second;
    } else {
      k = codes.First;
    }
  }
  if (RussianMode() && !pair) k = TranslateLayout(k, key.Scan);
  if (k != kPasteCode) QueueCode(k);
  return !KeyQueueEmpty();
}

}  // namespace

// The keys after a Ctrl-U wait in the BIOS buffer until what it stopped has said so (the
// message's wait for ESC reads them there).
bool PollKeyboard() {
  if (Keyboard.AbortFlag) return !KeyQueueEmpty();
  bool waiting = BiosKeyWaiting();
  if (TakeWaitingMouse()) return true;
  return TakeWaitingKey(waiting);
}

bool PollKeyboardBusy() {
  if (Keyboard.AbortFlag) return !KeyQueueEmpty();
  bool waiting = BiosKeyWaitingBusy();
  if (TakeWaitingMouse()) return true;
  return TakeWaitingKey(waiting);
}

int ShiftColumn() {
  uint8_t flags = BiosShiftFlags() & (kFlagRightShift | kFlagLeftShift | kFlagCtrl | kFlagCapsLock);
  bool shift = (flags & (kFlagRightShift | kFlagLeftShift)) != 0;
  bool ctrl = (flags & kFlagCtrl) != 0;
  bool caps = (flags & kFlagCapsLock) != 0;
  if (!ctrl) return shift ? 1 : 0;
  return (shift || caps) ? 3 : 2;
}

bool RussianMode() { return (BiosShiftFlags() & kFlagScrollLock) != 0; }

uint8_t TranslateLayout(uint8_t code, uint8_t scan) {
  if (scan > kLastLayoutScan) return code;
  uint8_t t = Keyboard.LayoutTable[scan * 4 + ShiftColumn()];
  return t == kNoReplacement ? code : t;
}

uint8_t LatinKeyLetter(uint8_t code) {
  if (code < 128) return code;  // the two layouts agree on every ASCII character
  for (int32_t scan = 0; scan <= kLastLayoutScan; ++scan) {
    for (int32_t column = 0; column < 2; ++column) {
      if (Keyboard.LayoutTable[scan * 4 + column] != code) continue;
      const char cap = KeyPosition(scan).Cap;
      return cap == ' ' ? code : static_cast<uint8_t>(cap);
    }
  }
  return code;
}

uint8_t ReadTypedKey() {
  while (!BiosKeyWaiting()) {
    PrintStep();
    if (!BiosKeyWaiting()) WaitForKeyOrPrinter();
  }
  BiosKey key = BiosReadKey();
  uint8_t k = key.Char;
  if (key.Char == 0) {
    k = 0;
    for (const TypedKeyRow& row : kTypedExtendedKeys) {
      if (row.Scan == key.Scan) k = row.Code;
    }
  }
  if (k == kCtrlU) k = 27;
  if (RussianMode()) k = TranslateLayout(k, key.Scan);
  return k;
}
