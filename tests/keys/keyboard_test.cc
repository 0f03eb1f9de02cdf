// Keyboard polling, key translation and the key queue, on the headless machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/second_key.h"
#include "frame/main_loop.h"
#include "keys/keyboard.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/scan_codes.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

// Feeds simulated keystrokes to the headless machine and checks the codes the editor gets from
// them. Keys go from the BIOS buffer through PollKeyboard into the code queue, where TakeCode
// removes them; ReadPrefixKey and ReadTypedKey are instead asked for one finished code. The tests
// share the editor's global state, so SetUp installs the machine and runs InitGlobals before each
// one. The fixture has the same name as the global keyboard state, which is why the tests write
// ::Keyboard for the latter.
struct Keyboard : ::testing::Test {
  Headless pc;
  void SetUp() override {
    pc.Install();
    InitGlobals();
  }
  std::vector<uint8_t> Drain() {
    std::vector<uint8_t> codes;
    while (!KeyQueueEmpty()) codes.push_back(TakeCode());
    return codes;
  }
  // Polls until the BIOS buffer is empty and returns every code queued.
  std::vector<uint8_t> PollAll() {
    std::vector<uint8_t> codes;
    // Draining after each poll keeps the queue short. Without it a full queue would leave keys in
    // the BIOS buffer and this loop would never end.
    while (BiosKeyWaiting()) {
      PollKeyboard();
      for (uint8_t c : Drain()) codes.push_back(c);
    }
    return codes;
  }
};

TEST_F(Keyboard, ExtendedKeysBecomeTheCodesOfTheirCommands) {
  const struct {
    uint8_t Scan;
    std::vector<uint8_t> Codes;
  } cases[] = {
      {kScanLeft, {19}},      {kScanRight, {4}},      {kScanUp, {5}},      {kScanDown, {24}},
      {kScanPgUp, {18}},      {kScanPgDn, {3}},       {kScanIns, {22}},    {kScanDel, {127}},
      {kScanHome, {17, 19}},  {kScanEnd, {17, 4}},    {kScanCtrlLeft, {1}}, {kScanCtrlRight, {6}},
      {kScanAltDown, {23}},   {0xA4, {26}},           {kScanF7, {11, 2}},  {kScanF8, {11, 11}},
      {kScanF1, {0, 59}},     {kScanF10, {0, 68}},
  };
  // A key may give one code or two: Left gives 19 (Ctrl-S), Home gives 17, 19 (Ctrl-Q, Ctrl-S),
  // and F1 gives 0 followed by its scan code 59.
  for (const auto& c : cases) {
    pc.Extended(c.Scan);
    EXPECT_EQ(PollAll(), c.Codes) << "scan " << int(c.Scan);
  }
  pc.Type("a");
  pc.Ctrl('K');
  EXPECT_EQ(PollAll(), (std::vector<uint8_t>{'a', 11}));
}

TEST_F(Keyboard, NothingWaitingQueuesNothing) {
  EXPECT_FALSE(PollKeyboard());
  EXPECT_TRUE(KeyQueueEmpty());
}

TEST_F(Keyboard, QueueHolds499CodesAndTheNextEmptiesIt) {
  for (int i = 0; i < 499; ++i) QueueCode(static_cast<uint8_t>('a' + i % 26));
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_EQ(Drain().size(), 499u);
  // Fills the queue to its limit again. The 500th code, 'y', is lost together with the 499 before
  // it, and the Esc typed beforehand is there for the message this raises.
  for (int i = 0; i < 499; ++i) QueueCode('x');
  pc.Esc();
  QueueCode('y');
  EXPECT_EQ(Messages.LastMessage, kMsgTypeAheadFull);
  EXPECT_TRUE(KeyQueueEmpty());
  QueueCode('z');  // typing goes on
  EXPECT_EQ(Drain(), std::vector<uint8_t>{'z'});
}

TEST_F(Keyboard, AFullQueueLeavesKeysInTheBiosBuffer) {
  std::string burst;
  for (int i = 0; i < 600; ++i) burst += static_cast<char>('a' + i % 26);
  pc.Type(burst);
  // With 497 codes queued two places are free, so one more letter is taken; at 498 only one is
  // free and polling stops. The other 102 letters wait in the BIOS buffer.
  for (int i = 0; i < 600; ++i) PollKeyboard();  // polled far more often than taken
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_TRUE(BiosKeyWaiting());
  std::vector<uint8_t> codes = Drain();
  EXPECT_EQ(codes.size(), 498u);  // room for the two codes a key may make
  for (uint8_t c : PollAll()) codes.push_back(c);
  EXPECT_EQ(std::string(codes.begin(), codes.end()), burst);
  EXPECT_EQ(Messages.LastMessage, 0);
}

TEST_F(Keyboard, TwoCodeKeysNeverSplitAcrossAFullQueue) {
  // 497 codes leave exactly two places, so Home's pair fills the queue to 499.
  for (int i = 0; i < 497; ++i) QueueCode('x');
  pc.Extended(kScanHome);
  pc.Extended(kScanEnd);
  PollKeyboard();
  PollKeyboard();  // no room for a second pair: End stays in the BIOS buffer
  std::vector<uint8_t> codes = Drain();
  ASSERT_EQ(codes.size(), 499u);
  EXPECT_EQ(codes[497], 17);
  EXPECT_EQ(codes[498], 19);
  EXPECT_EQ(PollAll(), (std::vector<uint8_t>{17, 4}));
  EXPECT_EQ(Messages.LastMessage, 0);
}

TEST_F(Keyboard, ShiftColumnOfTheFlags) {
  const struct {
    uint8_t Flags;
    int Column;
  } cases[] = {
      {0x00, 0}, {0x40, 0}, {0x01, 1}, {0x02, 1}, {0x03, 1}, {0x41, 1}, {0x43, 1}, {0x04, 2},
      {0x05, 3}, {0x06, 3}, {0x07, 3}, {0x44, 3}, {0x45, 3}, {0x47, 3}, {0x10, 0}, {0x14, 2},
  };
  // Shift alone gives column 1, Ctrl alone 2, and Ctrl with Shift or Caps Lock 3. Caps Lock
  // without Ctrl changes nothing (0x40 gives 0, 0x41 gives 1), nor does Scroll Lock (0x14 gives
  // 2).
  for (const auto& c : cases) {
    pc.SetFlags(c.Flags);
    pc.Type("a");
    PollAll();
    EXPECT_EQ(ShiftColumn(), c.Column) << "flags " << int(c.Flags);
  }
}

TEST_F(Keyboard, TheRussianLayoutReplacesKeysWhileScrollLockIsOn) {
  // The table has four entries for each scan code, one per shift column, so the index is scan * 4
  // + column.
  const uint8_t q = UsKeyFor('q').Scan;
  ::Keyboard.LayoutTable[q * 4 + 0] = 169;  // small letter in column 0
  ::Keyboard.LayoutTable[q * 4 + 1] = 137;  // capital with Shift
  const uint8_t w = UsKeyFor('w').Scan;
  // w keeps the table's blank: the key types its normal character.
  pc.Type("q");
  pc.SetFlags(kFlagScrollLock);
  pc.Type("qw");
  pc.SetFlags(kFlagScrollLock | kFlagLeftShift);
  pc.Type("Q");
  pc.SetFlags(kFlagScrollLock | kFlagCapsLock);
  pc.Type("q");
  // The keys are polled only now, after the last SetFlags, yet each is translated by the flags in
  // force when it was typed: the first 'q' stays Latin. Caps Lock alone stays in column 0, hence
  // the final 169.
  EXPECT_EQ(PollAll(), (std::vector<uint8_t>{'q', 169, 'w', 137, 169}));
  EXPECT_EQ(::Keyboard.LayoutTable[w * 4], ' ');
  EXPECT_TRUE(RussianMode());
  // Extended keys above the layout's rows are never translated.
  pc.Extended(kScanHome);
  EXPECT_EQ(PollAll(), (std::vector<uint8_t>{17, 19}));
}

TEST_F(Keyboard, CtrlUIsNeverQueuedAndAbortsAPrefixWait) {
  SplitWindow(22, 1);
  SelectWindow(2);
  pc.Ctrl('U');
  pc.Esc();  // dismisses message 37
  // 255 stands for an aborted wait. Both keys had to be typed before this call, which reads them
  // itself.
  EXPECT_EQ(ReadPrefixKey(), 255);
  EXPECT_EQ(Messages.LastMessage, kMsgInterrupted);
  EXPECT_TRUE(::Keyboard.AbortFlag);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_FALSE(::Keyboard.AbortGuard);
}

// Ctrl-U only raises the flag: the message comes from what it stops.
TEST_F(Keyboard, CtrlUAloneSaysNothing) {
  QueueCode(21);
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_TRUE(::Keyboard.AbortFlag);
  EXPECT_TRUE(KeyQueueEmpty());
}

TEST_F(Keyboard, ReadPrefixKeyFoldsLetters) {
  SplitWindow(22, 1);
  SelectWindow(2);
  const struct {
    std::string Typed;
    uint8_t Code;
  } cases[] = {{"b", 2}, {"B", 2}, {"\x02", 2}, {"1", '1'}, {"[", '['}};
  // Letters of either case become their control code: 'B' is 66, less 64 is 2. '[' must stay as it
  // is, since the same folding would turn it into 27, Esc.
  for (const auto& c : cases) {
    pc.Type(c.Typed);
    EXPECT_EQ(ReadPrefixKey(), c.Code) << c.Typed;
  }
}

TEST_F(Keyboard, ReadTypedKeyMapsLikeTheEditor) {
  const struct {
    bool Extended;
    uint8_t Key;
    uint8_t Code;
  } cases[] = {
      {true, kScanLeft, 19}, {true, kScanRight, 4}, {true, kScanUp, 5},   {true, kScanDown, 24},
      {true, kScanDel, 127}, {true, kScanPgUp, 18}, {true, kScanPgDn, 3}, {true, kScanIns, 22},
      {true, kScanHome, 0},  {true, kScanF1, 0},    {false, 'x', 'x'},    {false, 21, 27},
  };
  // One call returns one code, so Home, which queues a pair when polled, gives 0 here, as does F1.
  // Ctrl-U comes back as 27, the code of Esc.
  for (const auto& c : cases) {
    if (c.Extended) {
      pc.Extended(c.Key);
    } else if (c.Key == 21) {
      pc.Ctrl('U');
    } else {
      pc.Type(std::string(1, static_cast<char>(c.Key)));
    }
    EXPECT_EQ(ReadTypedKey(), c.Code) << int(c.Key);
  }
  EXPECT_TRUE(KeyQueueEmpty());
}

}  // namespace
