// Keyboard BIOS (interrupt 16h) of the virtual PC: the key buffer the host fills, and the
// shift-flags byte.
#include "platform/pc_state.h"

void PcPushKey(PcKey key) { Pc.Keys.push_back(key); }

void PcSetShiftFlags(uint8_t flags) { Pc.ShiftFlags = flags; }

bool BiosKeyWaiting() {
  PcCheckEnding();
  if (Pc.Keys.empty()) PcHost()->Pump(false);
  return !Pc.Keys.empty();
}

namespace {

// A busy loop's calls between two questions to the host: a few microseconds of work, far less
// than the host's own interval between looks at the terminal.
constexpr uint32_t kBusyPollsPerPump = 128;
uint32_t busyPolls = 0;

}  // namespace

bool BiosKeyWaitingBusy() {
  PcCheckEnding();
  if (Pc.Keys.empty() && ++busyPolls >= kBusyPollsPerPump) {
    busyPolls = 0;
    PcHost()->Pump(false);
  }
  return !Pc.Keys.empty();
}

BiosKey BiosReadKey() {
  for (;;) {
    PcCheckEnding();
    if (!Pc.Keys.empty()) break;
    PcHost()->Pump(true);
  }
  PcKey key = Pc.Keys.front();
  Pc.Keys.pop_front();
  Pc.ShiftFlags = key.Flags;
  return {key.Char, key.Scan};
}

uint8_t BiosShiftFlags() { return Pc.ShiftFlags; }

bool BiosPasteWaiting() { return BiosKeyWaiting() && Pc.Keys.front().Pasted; }

std::string BiosTakePaste() {
  std::string text;
  while (BiosPasteWaiting()) {
    while (!Pc.Keys.empty() && Pc.Keys.front().Pasted) {
      text += static_cast<char>(Pc.Keys.front().Char);
      Pc.ShiftFlags = Pc.Keys.front().Flags;
      Pc.Keys.pop_front();
    }
  }
  return text;
}

void HostWaitEvent() {
  if (BiosKeyWaiting()) return;
  PcHost()->Pump(true);
  PcCheckEnding();
}

void HostWaitEventFor(int ms) {
  if (BiosKeyWaiting()) return;
  PcHost()->PumpFor(ms);
  PcCheckEnding();
}
