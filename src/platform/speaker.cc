// The PC speaker. A host cannot play tones; it rings its bell for a tone that lasts long enough
// to be a beep and stays quiet for the short ticks of progress sounds.
#include "platform/pc_state.h"

namespace {
constexpr int64_t kBellToneMs = 125;  // a tone this long or longer is a beep
}

void SpeakerSound(int hz) {
  if (hz <= 0) {
    SpeakerSilence();
    return;
  }
  Pc.ToneHz = hz;
  Pc.ToneMs = 0;
  Pc.ToneRang = false;
}

void SpeakerDelay(int ms) {
  if (ms <= 0) return;
  PcHost()->Delay(ms);
  if (Pc.ToneHz == 0) return;
  Pc.ToneMs += ms;
  if (Pc.ToneMs >= kBellToneMs && !Pc.ToneRang) {
    Pc.ToneRang = true;
    PcHost()->Bell();
  }
}

void SpeakerSilence() {
  Pc.ToneHz = 0;
  Pc.ToneMs = 0;
  Pc.ToneRang = false;
}
