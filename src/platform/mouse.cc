// The mouse driver of the virtual PC: the events the host put among the keys.
#include "platform/pc_state.h"

void PcSetMousePresent(bool present) { Pc.MousePresent = present; }

bool MousePresent() { return Pc.MousePresent; }

bool MouseEventWaiting() { return !Pc.Keys.empty() && Pc.Keys.front().IsMouse; }

MouseEvent MouseReadEvent() {
  if (!MouseEventWaiting()) return {};
  MouseEvent e = Pc.Keys.front().Mouse;
  Pc.Keys.pop_front();
  return e;
}
