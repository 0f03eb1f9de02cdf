// Keyboard BIOS (interrupt 16h) of the virtual PC: the key buffer the host fills, and the
// shift-flags byte. The mouse events wait in the same buffer (mouse.cc).
#include "platform/pc_state.h"

namespace {

// A key read takes no mouse event: those ahead of the key are dropped.
void DropLeadingMouseEvents() {
  while (!Pc.Keys.empty() && Pc.Keys.front().IsMouse) Pc.Keys.pop_front();
}

}  // namespace

void PcPushKey(PcKey key) {
  // A drag that only moves on replaces the drag waiting last: the pointer's newest cell counts.
  if (key.IsMouse && key.Mouse.Kind == MouseKind::Drag && !Pc.Keys.empty()) {
    PcKey& last = Pc.Keys.back();
    if (last.IsMouse && last.Mouse.Kind == MouseKind::Drag &&
        last.Mouse.Buttons == key.Mouse.Buttons) {
      last = key;
      return;
    }
  }
  Pc.Keys.push_back(key);
}

void PcSetShiftFlags(uint8_t flags) { Pc.ShiftFlags = flags; }

bool PcKeyInBuffer() {
  for (const PcKey& k : Pc.Keys) {
    if (!k.IsMouse) return true;
  }
  return false;
}

bool BiosKeyWaiting() {
  PcCheckEnding();
  if (!PcKeyInBuffer()) PcHost()->Pump(false);
  return PcKeyInBuffer();
}

namespace {

// A busy loop's calls between two questions to the host: a few microseconds of work, far less
// than the host's own interval between looks at the terminal.
constexpr uint32_t kBusyPollsPerPump = 128;
uint32_t busyPolls = 0;

}  // namespace

bool BiosKeyWaitingBusy() {
  PcCheckEnding();
  if (!PcKeyInBuffer() && ++busyPolls >= kBusyPollsPerPump) {
    busyPolls = 0;
    PcHost()->Pump(false);
  }
  return PcKeyInBuffer();
}

BiosKey BiosReadKey() {
  for (;;) {
    PcCheckEnding();
    DropLeadingMouseEvents();
    if (!Pc.Keys.empty()) break;
    PcHost()->Pump(true);
  }
  PcKey key = Pc.Keys.front();
  Pc.Keys.pop_front();
  Pc.ShiftFlags = key.Flags;
  return {key.Char, key.Scan};
}

uint8_t BiosShiftFlags() { return Pc.ShiftFlags; }

bool BiosPasteWaiting() {
  if (!BiosKeyWaiting()) return false;
  for (const PcKey& k : Pc.Keys) {
    if (!k.IsMouse) return k.Pasted;
  }
  return false;
}

std::string BiosTakePaste() {
  std::string text;
  while (BiosPasteWaiting()) {
    DropLeadingMouseEvents();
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
