// Reading keys in dialogs while the background printer goes on; letter case; the beep.
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "platform/scan_codes.h"
#include "print/printing.h"
#include "ui/dialogs.h"

namespace {

struct ExtendedKeyCode {
  uint8_t Scan;
  uint8_t Code;
};

// The extended keys a dialog understands, as the control codes of their commands.
constexpr ExtendedKeyCode kDialogKeys[] = {
    {kScanLeft, 19}, {kScanRight, 4}, {kScanUp, 5},  {kScanDown, 24}, {kScanPgUp, 18},
    {kScanPgDn, 3},  {kScanIns, 22},  {kScanF1, 22}, {kScanDel, 127},
};

constexpr uint8_t kCtrlU = 21;

struct CaseRange {
  uint8_t First;
  uint8_t Last;
  uint8_t Down;  // subtracted to reach the capital
};

// Small letters: Latin a-z, then the two runs of Russian small letters.
constexpr CaseRange kSmallLetters[] = {{97, 122, 32}, {161, 175, 33}, {224, 241, 81}};

// While no key waits, the printer gets its steps; the host sleeps while there is nothing to
// print or the printer is busy.
void WaitForKeyWithPrinting() {
  while (!BiosKeyWaiting()) {
    PrintStep();
    if (!BiosKeyWaiting()) WaitForKeyOrPrinter();
  }
}

}  // namespace

uint8_t WaitKey() {
  WaitForKeyWithPrinting();
  BiosKey key = BiosReadKey();
  uint8_t code = key.Char;
  if (code == 0) {
    for (const ExtendedKeyCode& k : kDialogKeys) {
      if (k.Scan == key.Scan) code = k.Code;
    }
  }
  if (code == kCtrlU) code = kEsc;
  EmptyKeyQueue();
  return code;
}

uint8_t WaitTypedKey() {
  WaitForKeyWithPrinting();
  uint8_t code = ReadTypedKey();
  EmptyKeyQueue();
  return code;
}

uint8_t WaitCommandKey() { return UpCaseChar(LatinKeyLetter(WaitKey())); }

uint8_t UpCaseChar(uint8_t ch) {
  for (const CaseRange& r : kSmallLetters) {
    if (ch >= r.First && ch <= r.Last) return static_cast<uint8_t>(ch - r.Down);
  }
  return ch;
}

uint8_t DownCaseChar(uint8_t ch) {
  for (const CaseRange& r : kSmallLetters) {
    if (ch >= r.First - r.Down && ch <= r.Last - r.Down) return static_cast<uint8_t>(ch + r.Down);
  }
  return ch;
}

void Beep() {
  SpeakerSound(440);
  SpeakerDelay(125);
  SpeakerSilence();
}
