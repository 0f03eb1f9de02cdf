// The terminal host's key decoder: byte strings from real terminals to BIOS keys.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/scan_codes.h"
#include "platform/terminal/key_decoder.h"

namespace {

// The Russian letters where the program's table has them: capitals from 128 (Ё after Е), small
// letters from 161 and 224.
const char32_t* TestCharset() {
  // Built once by the lambda and then shared, so the pointer handed out stays valid for each
  // decoder that stores it.
  static std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    // Codes that no letter fills hold '?'. That placeholder is ASCII, and the lookup answers -1
    // for ASCII characters, so it can't turn an unknown character into one of these codes.
    for (int i = 0; i < 256; ++i) t[i] = i < 128 ? static_cast<char32_t>(i) : U'?';
    std::u32string capitals = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    std::u32string small = U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    for (size_t i = 0; i < capitals.size(); ++i) t[128 + i] = capitals[i];
    // The small letters lie in two runs. Index 14 (н) gets 161 + 14 = 175, index 15 (о) jumps to
    // 224, and the last one, index 32 (я), gets 224 + 17 = 241.
    for (size_t i = 0; i < small.size(); ++i) t[i < 15 ? 161 + i : 224 + (i - 15)] = small[i];
    // 179 lies in the gap from 176 to 223 between the two runs of small letters, so it overwrites
    // none of them.
    t[179] = U'│';
    return t;
  }();
  return table.data();
}

// The three parts of a PcKey that the tables compare. Pasted is left out, so tests that care
// whether a key was typed or pasted use Flow instead.
struct K {
  uint8_t Char, Scan, Flags;
  bool operator==(const K&) const = default;
};

std::vector<K> Keys(const std::vector<PcKey>& keys) {
  std::vector<K> out;
  for (const PcKey& k : keys) out.push_back({k.Char, k.Scan, k.Flags});
  return out;
}

// Keys are compared as text so that a failed check prints both lists readably: {'a', 0x1E, 0}
// becomes "(61,1E,00)". Each field is a byte and takes exactly two hex digits, so different lists
// can't give the same text.
std::string Show(const std::vector<K>& keys) {
  std::string s;
  char buf[32];
  for (const K& k : keys) {
    snprintf(buf, sizeof buf, "(%02X,%02X,%02X)", k.Char, k.Scan, k.Flags);
    s += buf;
  }
  return s;
}

// Decodes the bytes as one arrival, then lets the wait run out.
std::vector<K> Decode(const std::string& bytes, KeyDecoder d = {}) {
  // The decoder comes in by value: each call works on its own copy, and a paste left open or a
  // lock switched on by one case can't leak into the next. A caller may preset other fields, but
  // Charset is replaced here.
  d.Charset = TestCharset();
  std::vector<PcKey> keys;
  DecodeKeys(d, bytes, keys);
  // Without this step a trailing ESC, or "ESC [" with nothing behind it, would still be held back
  // and its keys would be missing from the result.
  DecodeTimeout(d, keys);
  return Keys(keys);
}

constexpr uint8_t S = kFlagLeftShift, C = kFlagCtrl, A = kFlagAlt;

// An empty Want is a real expectation: the bytes must be swallowed without giving a key.
struct Case {
  const char* Name;
  std::string Bytes;
  std::vector<K> Want;
};

const std::vector<Case>& Cases() {
  // Strings that contain a zero byte need the explicit length, or they would end at it. A literal
  // is split after a hex escape when the next character is a hex digit, since "\x1b1" would be
  // read as one escape. Modifier parameters are one more than a sum of bits (Shift 1, Alt 2, Ctrl
  // 4, Caps Lock 64): 5 is Ctrl, 6 is Ctrl with Shift, 65 is Caps Lock alone.
  static const std::vector<Case> cases = {
      // Text and the keys with a character.
      {"letters", "aZ", {{'a', 0x1E, 0}, {'Z', 0x2C, S}}},
      {"digits and shifted punctuation", "1!:", {{'1', 0x02, 0}, {'!', 0x02, S}, {':', 0x27, S}}},
      {"space", " ", {{' ', kScanSpace, 0}}},
      {"enter", "\r", {{13, kScanEnter, 0}}},
      {"tab", "\t", {{9, kScanTab, 0}}},
      {"backspace DEL", "\x7f", {{8, kScanBackspace, 0}}},
      {"backspace BS", "\x08", {{8, kScanBackspace, 0}}},
      {"ctrl letters", std::string("\x01\x0b\x11\x13\x1a\x03\x15", 7),
       {{1, 0x1E, C}, {11, 0x25, C}, {17, 0x10, C}, {19, 0x1F, C}, {26, 0x2C, C},
        {3, 0x2E, C}, {21, 0x16, C}}},
      {"ctrl J", "\n", {{10, 0x24, C}}},
      {"ctrl punctuation", std::string("\x1c\x1d\x1e\x1f\x00", 5),
       {{0x1C, 0x2B, C}, {0x1D, 0x1B, C}, {0x1E, 0x07, C}, {0x1F, 0x0C, C}, {0, 0x03, C}}},
      // Cursor keys in every common form.
      {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D",
       {{0, kScanUp, 0}, {0, kScanDown, 0}, {0, kScanRight, 0}, {0, kScanLeft, 0}}},
      {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD",
       {{0, kScanUp, 0}, {0, kScanDown, 0}, {0, kScanRight, 0}, {0, kScanLeft, 0}}},
      {"Home End CSI SS3", "\x1b[H\x1b[F\x1bOH\x1bOF",
       {{0, kScanHome, 0}, {0, kScanEnd, 0}, {0, kScanHome, 0}, {0, kScanEnd, 0}}},
      {"Home End tilde", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {{0, kScanHome, 0}, {0, kScanEnd, 0}, {0, kScanHome, 0}, {0, kScanEnd, 0}}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {{0, kScanIns, 0}, {0, kScanDel, 0}, {0, kScanPgUp, 0}, {0, kScanPgDn, 0}}},
      // Function keys.
      {"SS3 F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {{0, kScanF1, 0}, {0, kScanF2, 0}, {0, kScanF3, 0}, {0, kScanF4, 0}}},
      {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {{0, kScanF1, 0}, {0, kScanF2, 0}, {0, kScanF3, 0}, {0, kScanF4, 0}, {0, kScanF5, 0}}},
      {"tilde F1-F10", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {{0, kScanF1, 0}, {0, kScanF2, 0}, {0, kScanF3, 0}, {0, kScanF4, 0}, {0, kScanF5, 0},
        {0, kScanF6, 0}, {0, kScanF7, 0}, {0, kScanF8, 0}, {0, kScanF9, 0}, {0, kScanF10, 0}}},
      {"F11", "\x1b[23~", {{0, 0x85, 0}}},
      // Modifier parameters.
      {"xterm ctrl arrows", "\x1b[1;5C\x1b[1;5D", {{0, kScanCtrlRight, C}, {0, kScanCtrlLeft, C}}},
      {"xterm alt down", "\x1b[1;3B", {{0, kScanAltDown, A}}},
      {"xterm shift arrow", "\x1b[1;2A", {{0, kScanUp, S}}},
      {"xterm ctrl PgUp", "\x1b[5;5~", {{0, 0x84, C}}},
      {"xterm shift F1 F5", "\x1b[1;2P\x1b[15;2~", {{0, 0x54, S}, {0, 0x58, S}}},
      {"old xterm SS3 modifier", "\x1bO5C", {{0, kScanCtrlRight, C}}},
      {"rxvt ctrl arrows", "\x1bOc\x1bOd", {{0, kScanCtrlRight, C}, {0, kScanCtrlLeft, C}}},
      {"rxvt shift arrow, ctrl PgDn", "\x1b[a\x1b[6^", {{0, kScanUp, S}, {0, 0x76, C}}},
      {"ESC before a sequence is Alt", "\x1b\x1b[B", {{0, kScanAltDown, A}}},
      {"shift tab", "\x1b[Z", {{0, kScanTab, S}}},
      {"application keypad", "\x1bOp\x1bOM\x1bOk", {{'0', 0x52, 0}, {13, 0x1C, 0}, {'+', 0x4E, 0}}},
      {"modifyOtherKeys ctrl-a", "\x1b[27;5;97~", {{1, 0x1E, C}}},
      {"modifyOtherKeys ctrl-/ ctrl-^ ctrl-_", "\x1b[27;5;47~\x1b[27;6;94~\x1b[27;6;95~",
       {{0x1F, 0x35, C}, {0x1E, 0x07, C | S}, {0x1F, 0x0C, C | S}}},
      // Esc.
      {"lone ESC", "\x1b", {{27, kScanEsc, 0}}},
      {"ESC ESC", "\x1b\x1b", {{27, kScanEsc, 0}, {27, kScanEsc, 0}}},
      // ESC with a letter or digit behind it: Alt with that key, as a PC gives it.
      {"ESC then a letter is Alt", "\x1bx", {{0, 0x2D, A}}},
      {"ESC then a capital is Alt and Shift", "\x1bX", {{0, 0x2D, A | S}}},
      // A Russian system layout: ESC with the Cyrillic letter of a key is Alt with that key.
      {"ESC then a Cyrillic letter is Alt", "\x1b\xd0\xb0", {{0, 0x21, A}}},  // а: F's key
      {"ESC then a Cyrillic capital is Alt and Shift", "\x1b\xd0\x98", {{0, 0x30, A | S}}},  // И
      {"ESC then ж (no letter key) is Esc and ж", "\x1b\xd0\xb6", {{27, kScanEsc, 0}, {168, 0, 0}}},
      {"ESC then digits and - = are the Alt row", "\x1b" "1\x1b" "0\x1b-\x1b=",
       {{0, 0x78, A}, {0, 0x81, A}, {0, 0x82, A}, {0, 0x83, A}}},
      {"ESC then punctuation or Enter: Esc and the key", "\x1b.\x1b\r",
       {{27, kScanEsc, 0}, {'.', 0x34, 0}, {27, kScanEsc, 0}, {13, kScanEnter, 0}}},
      {"ESC [ with nothing after", "\x1b[", {{27, kScanEsc, 0}, {'[', 0x1A, 0}}},
      {"ESC O with nothing after", "\x1bO", {{27, kScanEsc, 0}, {'O', 0x18, S}}},
      // Things that are not keys.
      {"answers and reports", "\x1b[?62;22c\x1b[12;40R\x1b[I\x1b[200~", {}},
      {"unknown sequences", "\x1b[99~\x1b[E\x1b[1;5E", {}},
      {"broken sequence, then a key", "\x1b[1;\x01", {{1, 0x1E, C}}},
      // Text beyond ASCII.
      {"UTF-8 Cyrillic", "Привет", {{144, 0, 0}, {224 + 2, 0, 0}, {161 + 9, 0, 0},
                                     {161 + 2, 0, 0}, {161 + 5, 0, 0}, {224 + 4, 0, 0}}},
      {"Yo", "Ёё", {{134, 0, 0}, {167, 0, 0}}},
      {"box drawing from the table", "│", {{179, 0, 0}}},
      {"characters outside the table dropped", "é€😀x", {{'x', 0x2D, 0}}},
      {"bytes that are not UTF-8 dropped", "\xff\x80\xc3x", {{'x', 0x2D, 0}}},
      // An overlong form is no letter: E0 81 81 would spell "A", F0 80 81 81 the same.
      {"overlong forms dropped", "\xe0\x81\x81\xc1\x81\xf0\x80\x81\x81x", {{'x', 0x2D, 0}}},
      {"surrogates, beyond U+10FFFF dropped", "\xed\xa0\x80\xf4\x90\x80\x80x", {{'x', 0x2D, 0}}},
      {"a character broken off, the letter kept", "\xd0x\xe2\x82y", {{'x', 0x2D, 0}, {'y', 0x15, 0}}},
      // The kitty keyboard protocol.
      {"kitty plain and shifted letters", "\x1b[97u\x1b[97;2u\x1b[97;2;65u",
       {{'a', 0x1E, 0}, {'A', 0x1E, S}, {'A', 0x1E, S}}},
      {"kitty ctrl and alt", "\x1b[107;5u\x1b[120;3u\x1b[50;3u", {{11, 0x25, C}, {0, 0x2D, A}, {0, 0x79, A}}},
      {"kitty ctrl-/ and ctrl-6", "\x1b[47;5u\x1b[54;5u", {{0x1F, 0x35, C}, {0x1E, 0x07, C}}},
      {"kitty caps lock gives capitals without Shift", "\x1b[97;65u",
       {{'A', 0x1E, kFlagCapsLock}}},
      {"kitty shifted digit", "\x1b[49;2u", {{'!', 0x02, S}}},
      {"kitty functional keys", "\x1b[27u\x1b[13u\x1b[9u\x1b[127u\x1b[9;2u",
       {{27, kScanEsc, 0}, {13, kScanEnter, 0}, {9, kScanTab, 0}, {8, kScanBackspace, 0},
        {0, kScanTab, S}}},
      {"kitty release ignored", "\x1b[97;1:3u", {}},
      {"kitty Cyrillic text and ctrl by base key", "\x1b[1092::97;1;1092u\x1b[1089::99;5u",
       {{224 + 6, 0, 0}, {3, 0x2E, C}}},
      {"kitty modifier keys alone ignored", "\x1b[57441;2u\x1b[57358u", {}},
      {"kitty keypad", "\x1b[57400u\x1b[57417u", {{'1', 0x4F, 0}, {0, kScanLeft, 0}}},
      {"kitty answer", "\x1b[?0u", {}},
  };
  return cases;
}

TEST(TerminalDecoder, TableOfByteStrings) {
  for (const Case& c : Cases()) {
    // The name is printed on failure because the loop runs all cases under a single test.
    EXPECT_EQ(Show(Decode(c.Bytes)), Show(c.Want)) << c.Name;
  }
}

// Every case decodes the same when its bytes arrive one by one, quickly.
TEST(TerminalDecoder, SequencesSplitIntoPieces) {
  for (const Case& c : Cases()) {
    KeyDecoder d;
    d.Charset = TestCharset();
    std::vector<PcKey> keys;
    // The view has an explicit length of 1, so a zero byte arrives too. It points at b, which
    // lives for one round only, so the decoder has to keep its own copy of an unfinished sequence.
    for (char b : c.Bytes) DecodeKeys(d, std::string_view(&b, 1), keys);
    // The wait runs out only after the last byte. Called inside the loop, it would break each
    // sequence at its ESC.
    DecodeTimeout(d, keys);
    EXPECT_EQ(Show(Keys(keys)), Show(c.Want)) << c.Name;
  }
}

TEST(TerminalDecoder, UnfinishedSequenceWaitsForTheRest) {
  KeyDecoder d;
  std::vector<PcKey> keys;
  // The final letter that names the key is still to come, so neither a key nor loose characters
  // may appear yet.
  DecodeKeys(d, "\x1b[1;5", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(DecoderWaitMs(d), kSequenceWaitMs);
  DecodeKeys(d, "C", keys);
  EXPECT_EQ(Show(Keys(keys)), Show({{0, kScanCtrlRight, C}}));
  // -1 means that nothing is pending and the caller need not wake up for the decoder.
  EXPECT_EQ(DecoderWaitMs(d), -1);

  DecodeKeys(d, "\x1b", keys);
  // The one key is still the arrow from before; keys is not cleared between the steps, so the
  // counts in this test add up.
  EXPECT_EQ(keys.size(), 1u);  // a lone ESC waits
  EXPECT_EQ(DecoderWaitMs(d), kEscWaitMs);
  DecodeTimeout(d, keys);
  EXPECT_EQ(Show(Keys(keys)), Show({{0, kScanCtrlRight, C}, {27, kScanEsc, 0}}));
  EXPECT_EQ(DecoderWaitMs(d), -1);

  // 0xD0 opens a two-byte UTF-8 character. The count stays at 2 and some wait is running, so the
  // second byte can still complete it.
  DecodeKeys(d, "\xd0", keys);  // half a Cyrillic letter
  EXPECT_EQ(keys.size(), 2u);
  EXPECT_GE(DecoderWaitMs(d), 0);
}

// ESC and a letter arriving apart: Alt while the ESC wait lasts, Esc and the letter after it.
TEST(TerminalDecoder, AltNeedsTheLetterWithinTheEscWait) {
  KeyDecoder d;
  // The wait is a field of each decoder, so a value taken from the environment replaces the
  // default and is what DecoderWaitMs reports.
  d.EscWaitMs = EscWaitFrom("250");
  std::vector<PcKey> keys;
  DecodeKeys(d, "\x1b", keys);
  EXPECT_EQ(DecoderWaitMs(d), 250);
  // No timeout came in between, so the held ESC joins this letter: character 0, the scan code of Q
  // and the Alt flag.
  DecodeKeys(d, "q", keys);
  EXPECT_EQ(Show(Keys(keys)), Show({{0, 0x10, A}}));
  keys.clear();
  DecodeKeys(d, "\x1b", keys);
  // This call plays the wait running out. ESC is given out as a key of its own, and the q that
  // follows is plain typing.
  DecodeTimeout(d, keys);
  DecodeKeys(d, "q", keys);
  EXPECT_EQ(Show(Keys(keys)), Show({{27, kScanEsc, 0}, {'q', 0x10, 0}}));
}

TEST(TerminalDecoder, EscDelayFromTheEnvironment) {
  // The whole text must be a number from 0 to 10000. An unset or empty value, a trailing unit, a
  // minus sign or 10001 gives the default, while "0" is accepted as it stands.
  struct {
    const char* Value;
    int Want;
  } cases[] = {{nullptr, kEscWaitMs}, {"", kEscWaitMs}, {"0", 0},         {"100", 100},
               {"10000", 10000},       {"10001", kEscWaitMs}, {"25ms", kEscWaitMs}, {"-5", kEscWaitMs}};
  for (const auto& c : cases) EXPECT_EQ(EscWaitFrom(c.Value), c.Want) << (c.Value ? c.Value : "unset");
}

TEST(TerminalDecoder, F12TogglesScrollLockForTheKeysAfterIt) {
  KeyDecoder d;
  std::vector<PcKey> keys;
  // F12 gives no key of its own. The first press puts the flag on g, the second takes it off again
  // before h.
  DecodeKeys(d, "a\x1b[24~g\x1b[24~h", keys);
  EXPECT_EQ(Show(Keys(keys)),
            Show({{'a', 0x1E, 0}, {'g', 0x22, kFlagScrollLock}, {'h', 0x23, 0}}));
  // With modifiers, and the kitty Scroll Lock key, the same.
  keys.clear();
  // The same decoder goes on with the lock off after two presses. Shift+F12 switches it on for the
  // first x, and the kitty key switches it off for the second.
  DecodeKeys(d, "\x1b[24;2~x\x1b[57359ux", keys);
  EXPECT_EQ(Show(Keys(keys)), Show({{'x', 0x2D, kFlagScrollLock}, {'x', 0x2D, 0}}));
}

TEST(TerminalDecoder, EraseCharacterOfTheTerminal) {
  KeyDecoder d;
  // 0x17 is also the code of Ctrl-W, so the terminal's erase character has to win over the control
  // letter. DEL remains Backspace beside it.
  d.EraseChar = 0x17;  // stty erase ^W
  EXPECT_EQ(Show(Decode("\x17\x7f", d)), Show({{8, kScanBackspace, 0}, {8, kScanBackspace, 0}}));
}

TEST(TerminalDecoder, KittyAnswerIsNoted) {
  KeyDecoder d;
  std::vector<PcKey> keys;
  // This answer also starts with "ESC [ ?" but ends in c, so the final letter must decide whether
  // the terminal speaks the kitty protocol.
  DecodeKeys(d, "\x1b[?62c", keys);
  EXPECT_FALSE(d.KittyAnswered);
  // Flags of 0 count as an answer too: what matters is that the terminal replied, not which
  // features are on.
  DecodeKeys(d, "\x1b[?0u", keys);
  EXPECT_TRUE(d.KittyAnswered);
  EXPECT_TRUE(keys.empty());
}

TEST(TerminalDecoder, CharsetLookupOnlyAboveAscii) {
  EXPECT_EQ(CharsetCodeFor(TestCharset(), U'А'), 128);
  EXPECT_EQ(CharsetCodeFor(TestCharset(), U'я'), 241);
  // The Latin letter does stand in the table, at 97, but codes below 128 are not looked up here.
  // The Cyrillic capital above only looks like a Latin one.
  EXPECT_EQ(CharsetCodeFor(TestCharset(), U'a'), -1);
  EXPECT_EQ(CharsetCodeFor(nullptr, U'А'), -1);
}

}  // namespace

namespace {

// Pasted characters as they are, typed keys as <c> around them.
std::string Flow(const std::vector<PcKey>& keys) {
  // Scan codes and flags are not shown. A pasted '<' would look like the bracket of a typed key,
  // so the cases paste none.
  std::string s;
  for (const PcKey& k : keys) {
    if (k.Pasted) {
      s += static_cast<char>(k.Char);
    } else {
      s += std::string("<") + static_cast<char>(k.Char) + ">";
    }
  }
  return s;
}

TEST(TerminalDecoder, BracketedPasteIsTextNotTyping) {
  struct Case {
    const char* Name;
    std::string Bytes;
    // What Flow must return. In the second case LF becomes CR, CR LF becomes a single CR, and two
    // LFs become two, so the blank line survives. In the third the ESC is dropped and the c behind
    // it stays a letter instead of turning into Alt-C.
    std::string Flow;
  } cases[] = {
      {"line ends and blanks", "\x1b[200~hello\r    world\r\x1b[201~", "hello\r    world\r"},
      {"LF and CR LF end one line each", "\x1b[200~a\nb\r\nc\n\nd\x1b[201~", "a\rb\rc\r\rd"},
      {"a tab stays, other controls go", "\x1b[200~a\tb\x01\x7f\x1b" "c\x1b[201~", "a\tbc"},
      {"Cyrillic as the table's codes", "\x1b[200~\xd0\x90\xd1\x8f\x1b[201~", "\x80\xf1"},
      {"a control key in the paste is text", "\x1b[200~^K\x1b[201~", "^K"},
      {"keys typed before and after", "x\x1b[200~ab\x1b[201~y", "<x>ab<y>"},
      {"an empty paste", "\x1b[200~\x1b[201~q", "<q>"},
      // E0 80 8D would spell CR, E0 81 81 "A": overlong forms are no characters.
      {"overlong forms are no line end or letter", "\x1b[200~a\xe0\x80\x8d\xe0\x81\x81" "b\x1b[201~", "ab"},
  };
  for (const Case& c : cases) {
    // Whole, and split at every byte: the same keys.
    for (size_t cut = 0; cut <= c.Bytes.size(); ++cut) {
      // A cut at 0 or at the full length gives one empty piece, which must change nothing. The
      // cuts between fall inside the paste markers, between CR and LF, and inside UTF-8
      // characters, so the state for each of these has to survive from one call to the next.
      KeyDecoder d;
      d.Charset = TestCharset();
      std::vector<PcKey> keys;
      DecodeKeys(d, c.Bytes.substr(0, cut), keys);
      DecodeKeys(d, c.Bytes.substr(cut), keys);
      DecodeTimeout(d, keys);
      EXPECT_EQ(Flow(keys), c.Flow) << c.Name << ", cut at " << cut;
      // The end marker must close the paste even when it arrives in two pieces; otherwise later
      // typing would count as pasted text.
      EXPECT_FALSE(d.InPaste) << c.Name;
    }
  }
}

// A pasted character the table lacks gets the code the program lends it ("…" here), and is
// left out where it lends none ("☃").
TEST(TerminalDecoder, APastedCharacterTheTableLacksTakesALentCode) {
  KeyDecoder d;
  d.Charset = TestCharset();
  // The function answers with a code, or -1 for none. 0xC4 is 196, one of the codes the test table
  // leaves at '?', so it clashes with no letter.
  d.Lend = [](char32_t ch) { return ch == U'…' ? 0xC4 : -1; };
  std::vector<PcKey> keys;
  // The literal is split before b and c because both are hex digits and would be read into the
  // escape before them.
  DecodeKeys(d, "\x1b[200~a\xe2\x80\xa6" "b\xe2\x98\x83" "c\x1b[201~", keys);
  DecodeTimeout(d, keys);
  EXPECT_EQ(Flow(keys), "a\xc4" "bc");
}

TEST(TerminalDecoder, APasteThatStallsIsHandedOverAndGoesOn) {
  KeyDecoder d;
  d.Charset = TestCharset();
  std::vector<PcKey> keys;
  DecodeKeys(d, "\x1b[200~one\rtw", keys);
  EXPECT_TRUE(keys.empty()) << "held until the paste is whole";
  EXPECT_EQ(DecoderWaitMs(d), kPasteWaitMs);
  // The first timeout gives out the text held so far but leaves the paste open, so the wait that
  // follows is a different one.
  DecodeTimeout(d, keys);
  EXPECT_EQ(Flow(keys), "one\rtw");
  EXPECT_EQ(DecoderWaitMs(d), kPasteGiveUpMs);
  // The o still belongs to the paste, and the start of the end marker must be held back, not
  // handed over as text. Once "1~" completes it, z is typed again.
  DecodeKeys(d, "o\x1b[20", keys);
  DecodeKeys(d, "1~z", keys);
  EXPECT_EQ(Flow(keys), "one\rtwo<z>");
  // A paste whose end marker never comes ends after the long quiet: then typing again.
  keys.clear();
  DecodeKeys(d, "\x1b[200~ab", keys);
  DecodeTimeout(d, keys);
  // The timeout before this one handed over "ab"; this second one, with no bytes in between,
  // closes the paste. The c that follows is therefore a typed key.
  DecodeTimeout(d, keys);
  EXPECT_FALSE(d.InPaste);
  DecodeKeys(d, "c", keys);
  EXPECT_EQ(Flow(keys), "ab<c>");
}

}  // namespace
