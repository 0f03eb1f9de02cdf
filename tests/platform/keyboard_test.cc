// The BIOS key buffer and the shift-flags byte, fed through the headless host's key script.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/scan_codes.h"

namespace {

// One key as the program should see it, with the shift-flags byte as it stands once that key has
// been taken.
struct Expected {
  uint8_t Char, Scan, Flags;
};

// Takes the keys in order and then requires an empty buffer, so a surplus key fails too. The flags
// are read after the key because taking it is what updates them. The waiting check must come
// first: reading with no key throws.
void ExpectKeys(const std::vector<Expected>& want) {
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("key " + std::to_string(i));
    ASSERT_TRUE(BiosKeyWaiting());
    BiosKey k = BiosReadKey();
    EXPECT_EQ(k.Char, want[i].Char);
    EXPECT_EQ(k.Scan, want[i].Scan);
    EXPECT_EQ(BiosShiftFlags(), want[i].Flags);
  }
  EXPECT_FALSE(BiosKeyWaiting());
}

TEST(Keyboard, TypedKeysCarryUsScanCodesAndShiftFlags) {
  Headless pc;
  pc.Install();
  // Backspace, Tab, Enter and Esc (8, 9, 13, 27) become their own keys without flags, while other
  // control codes become Ctrl with a key: 11 is Ctrl-K.
  pc.Type("aA!\x0b\x08\t\r\x1b \xc8\x7f\x1c");
  pc.Ctrl('q');
  pc.Extended(kScanF1);
  pc.Esc();
  pc.Enter();
  pc.Key('x', 0x2D);
  ExpectKeys({
      {'a', 0x1E, 0},
      {'A', 0x1E, kFlagLeftShift},
      {'!', 0x02, kFlagLeftShift},
      {11, 0x25, kFlagCtrl},  // Ctrl-K
      {8, kScanBackspace, 0},
      {9, kScanTab, 0},
      {13, kScanEnter, 0},
      {27, kScanEsc, 0},
      {' ', kScanSpace, 0},
      {200, 0, 0},  // a code above ASCII arrives as itself
      {127, 0x0E, kFlagCtrl},
      {28, 0x2B, kFlagCtrl},
      {17, 0x10, kFlagCtrl},  // Ctrl('q')
      {0, kScanF1, 0},
      {27, kScanEsc, 0},
      {13, kScanEnter, 0},
      {'x', 0x2D, 0},
  });
}

// Flag changes queue up among the typed keys. Scroll Lock therefore applies to b and C but not to
// the earlier a, and the capital adds left Shift to it rather than replacing it.
TEST(Keyboard, FlagsByteFollowsEachKeyTaken) {
  Headless pc;
  pc.Install();
  pc.Type("a");
  pc.SetFlags(kFlagScrollLock);
  pc.Type("bC");
  pc.SetFlags(0);
  pc.Type("d");
  ExpectKeys({
      {'a', 0x1E, 0},
      {'b', 0x30, kFlagScrollLock},
      {'C', 0x2E, kFlagScrollLock | kFlagLeftShift},
      {'d', 0x20, 0},
  });
}

TEST(Keyboard, FlagsChangeWithoutKeyReachesTheByteAfterEarlierKeys) {
  Headless pc;
  pc.Install();
  pc.Type("a");
  // Queued behind the a, so neither seeing that key nor taking it may change the byte; only a poll
  // that gets past it does.
  pc.SetFlags(kFlagScrollLock | kFlagCapsLock);
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(BiosShiftFlags(), 0);  // 'a' is still in the buffer
  BiosReadKey();
  EXPECT_EQ(BiosShiftFlags(), 0);
  EXPECT_FALSE(BiosKeyWaiting());  // this poll applies the change
  EXPECT_EQ(BiosShiftFlags(), kFlagScrollLock | kFlagCapsLock);
}

TEST(Keyboard, KeyWaitingDoesNotTakeTheKey) {
  Headless pc;
  pc.Install();
  EXPECT_FALSE(BiosKeyWaiting());
  pc.Type("z");
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(BiosReadKey().Char, 'z');
  EXPECT_FALSE(BiosKeyWaiting());
}

// Here the test's own thread makes the BIOS calls, so nobody could supply a key during a wait;
// throwing turns a hang into a failure.
TEST(Keyboard, WaitWithNoKeyFailsADirectTest) {
  Headless pc;
  pc.Install();
  EXPECT_THROW(BiosReadKey(), std::runtime_error);
  pc.Type("k");
  HostWaitEvent();  // returns at once: a key waits
  EXPECT_EQ(BiosReadKey().Char, 'k');
  EXPECT_THROW(HostWaitEvent(), std::runtime_error);
}

// The reader runs on the program thread and the keys come from the test. Its string may be
// compared only after Settle, when every key is used. Esc then lets the loop return, which counts
// as exit code 0.
TEST(Keyboard, BurstOfTwoThousandKeysArrivesWhole) {
  Headless pc;
  std::string got;
  pc.Start([&] {
    for (;;) {
      BiosKey k = BiosReadKey();
      if (k.Char == 27) return;
      got.push_back(static_cast<char>(k.Char));
    }
  });
  std::string burst;
  for (int i = 0; i < 2000; ++i) burst.push_back(static_cast<char>('a' + i % 26));
  pc.Type(burst);
  pc.Settle();
  EXPECT_EQ(got, burst);
  pc.Esc();
  EXPECT_EQ(pc.Finish(), 0);
}

}  // namespace
