// The speaker: a tone of 125 ms or more rings the host's bell once; shorter ticks are silent;
// delays pass in virtual time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/pc.h"

namespace {

TEST(Speaker, BellForLongTonesOnly) {
  struct Case {
    const char* Name;
    std::vector<int> Delays;  // made while the tone sounds
    int Bells;
  } cases[] = {
      {"beep", {125}, 1},
      {"just short", {124}, 0},
      {"beep in pieces", {100, 25}, 1},
      {"long tone rings once", {125, 500, 125}, 1},
      {"tick", {5}, 0},
      {"no delay", {}, 0},
  };
  for (const Case& c : cases) {
    Headless pc;
    pc.Install();
    SpeakerSound(440);
    for (int ms : c.Delays) SpeakerDelay(ms);
    SpeakerSilence();
    EXPECT_EQ(pc.Beeps(), c.Bells) << c.Name;
  }
}

TEST(Speaker, TicksAddUpToNoBellAndDelaysAdvanceVirtualTime) {
  Headless pc;
  pc.Install();
  for (int i = 0; i < 100; ++i) {
    SpeakerSound(200);
    SpeakerDelay(5);
    SpeakerSilence();
  }
  SpeakerDelay(300);  // silent pause
  EXPECT_EQ(pc.Beeps(), 0);
  EXPECT_EQ(pc.Clock(), 800);
  SpeakerSound(440);
  SpeakerDelay(125);
  SpeakerSound(880);  // a new tone starts its own count
  SpeakerDelay(125);
  SpeakerSilence();
  EXPECT_EQ(pc.Beeps(), 2);
}

}  // namespace
