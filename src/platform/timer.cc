// The BIOS timer of the virtual PC: 1,193,182 Hz / 65,536 = 18.2065 ticks a second.
#include "platform/pc_state.h"

uint32_t BiosTickCount() {
  int64_t ms = PcHost()->NowMs();
  return static_cast<uint32_t>(ms * 182065 / 10000000);
}
