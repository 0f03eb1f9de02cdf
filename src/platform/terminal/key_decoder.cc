// Terminal input bytes to PC keys: the tables of sequences and the parser that walks them.
#include "platform/terminal/key_decoder.h"

#include <array>

#include "platform/scan_codes.h"
#include "platform/utf8.h"

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr int kMaxSequence = 64;  // longer "sequences" are noise and are dropped

// Keys without a character of their own.
enum class Fn : uint8_t {
  Up, Down, Right, Left, Home, End, Ins, Del, PgUp, PgDn,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  BackTab, ScrollLock,
};

// The BIOS scan codes of each key alone and with Shift, Ctrl or Alt (0: the BIOS gives none).
struct ExtendedRow {
  Fn Key;
  uint8_t Plain, Shift, Ctrl, Alt;
};
constexpr ExtendedRow kExtended[] = {
    {Fn::Home, 0x47, 0x47, 0x77, 0x97},  {Fn::Up, 0x48, 0x48, 0x8D, 0x98},
    {Fn::PgUp, 0x49, 0x49, 0x84, 0x99},  {Fn::Left, 0x4B, 0x4B, 0x73, 0x9B},
    {Fn::Right, 0x4D, 0x4D, 0x74, 0x9D}, {Fn::End, 0x4F, 0x4F, 0x75, 0x9F},
    {Fn::Down, 0x50, 0x50, 0x91, 0xA0},  {Fn::PgDn, 0x51, 0x51, 0x76, 0xA1},
    {Fn::Ins, 0x52, 0x52, 0x92, 0xA2},   {Fn::Del, 0x53, 0x53, 0x93, 0xA3},
    {Fn::F1, 0x3B, 0x54, 0x5E, 0x68},    {Fn::F2, 0x3C, 0x55, 0x5F, 0x69},
    {Fn::F3, 0x3D, 0x56, 0x60, 0x6A},    {Fn::F4, 0x3E, 0x57, 0x61, 0x6B},
    {Fn::F5, 0x3F, 0x58, 0x62, 0x6C},    {Fn::F6, 0x40, 0x59, 0x63, 0x6D},
    {Fn::F7, 0x41, 0x5A, 0x64, 0x6E},    {Fn::F8, 0x42, 0x5B, 0x65, 0x6F},
    {Fn::F9, 0x43, 0x5C, 0x66, 0x70},    {Fn::F10, 0x44, 0x5D, 0x67, 0x71},
    {Fn::F11, 0x85, 0x87, 0x89, 0x8B},   {Fn::BackTab, 0x0F, 0x0F, 0x94, 0xA5},
};

// "CSI n ~" (VT220, Linux console, xterm).
struct TildeRow {
  int N;
  Fn Key;
};
constexpr TildeRow kTilde[] = {
    {1, Fn::Home}, {2, Fn::Ins},  {3, Fn::Del},  {4, Fn::End},  {5, Fn::PgUp},
    {6, Fn::PgDn}, {7, Fn::Home}, {8, Fn::End},  {11, Fn::F1},  {12, Fn::F2},
    {13, Fn::F3},  {14, Fn::F4},  {15, Fn::F5},  {17, Fn::F6},  {18, Fn::F7},
    {19, Fn::F8},  {20, Fn::F9},  {21, Fn::F10}, {23, Fn::F11}, {24, Fn::F12},
};

// Final letters of "CSI x", "CSI 1;m x" and "SS3 x".
struct LetterRow {
  char Final;
  Fn Key;
};
constexpr LetterRow kLetters[] = {
    {'A', Fn::Up},   {'B', Fn::Down}, {'C', Fn::Right}, {'D', Fn::Left},
    {'H', Fn::Home}, {'F', Fn::End},  {'P', Fn::F1},    {'Q', Fn::F2},
    {'R', Fn::F3},   {'S', Fn::F4},   {'Z', Fn::BackTab},
};

// The Linux console's function keys "CSI [ A" ... "CSI [ E".
constexpr Fn kConsoleF[] = {Fn::F1, Fn::F2, Fn::F3, Fn::F4, Fn::F5};

// Keypad keys that type a character: SS3 application keypad finals, kitty keypad codes.
struct KeypadRow {
  char Ss3;      // SS3 final, 0 for none
  int Kitty;     // kitty key code
  uint8_t Char;  // character typed (NumLock on)
  uint8_t Scan;  // the keypad key's scan code
};
constexpr KeypadRow kKeypad[] = {
    {'p', 57399, '0', 0x52}, {'q', 57400, '1', 0x4F}, {'r', 57401, '2', 0x50},
    {'s', 57402, '3', 0x51}, {'t', 57403, '4', 0x4B}, {'u', 57404, '5', 0x4C},
    {'v', 57405, '6', 0x4D}, {'w', 57406, '7', 0x47}, {'x', 57407, '8', 0x48},
    {'y', 57408, '9', 0x49}, {'n', 57409, '.', 0x53}, {'o', 57410, '/', 0x35},
    {'j', 57411, '*', 0x37}, {'m', 57412, '-', 0x4A}, {'k', 57413, '+', 0x4E},
    {'M', 57414, 13, 0x1C},  {'X', 57415, '=', 0x0D}, {'l', 57416, ',', 0x33},
};

// kitty codes of the keypad's cursor keys (NumLock off).
struct KittyFnRow {
  int Code;
  Fn Key;
};
constexpr KittyFnRow kKittyFn[] = {
    {57417, Fn::Left}, {57418, Fn::Right}, {57419, Fn::Up},   {57420, Fn::Down},
    {57421, Fn::PgUp}, {57422, Fn::PgDn},  {57423, Fn::Home}, {57424, Fn::End},
    {57425, Fn::Ins},  {57426, Fn::Del},   {57359, Fn::ScrollLock},
};

// Ctrl with a key that is not a letter: the control code the PC gives (scan of the key).
struct CtrlRow {
  uint8_t Key;
  uint8_t Char, Scan;
};
constexpr CtrlRow kCtrlPunct[] = {
    {'[', 0x1B, 0x1A}, {'\\', 0x1C, 0x2B}, {']', 0x1D, 0x1B},
    {'6', 0x1E, 0x07}, {'-', 0x1F, 0x0C},  {'2', 0x00, 0x03},
    {'^', 0x1E, 0x07}, {'_', 0x1F, 0x0C},  {'/', 0x1F, 0x35},  // as xterm sends Ctrl+/: 1Fh
};

// Control bytes typed on their own (the legacy encoding): Ctrl with a key.
constexpr CtrlRow kControlBytes[] = {
    {0x00, 0x00, 0x03}, {0x1C, 0x1C, 0x2B}, {0x1D, 0x1D, 0x1B},
    {0x1E, 0x1E, 0x07}, {0x1F, 0x1F, 0x0C},
};

struct Mods {
  bool Shift = false, Alt = false, Ctrl = false;
};

// xterm and kitty modifier parameter: 1 + bits (1 Shift, 2 Alt, 4 Ctrl).
Mods ModsFrom(int param) {
  Mods m;
  if (param < 1) return m;
  int bits = param - 1;
  m.Shift = (bits & 1) != 0;
  m.Alt = (bits & 2) != 0;
  m.Ctrl = (bits & 4) != 0;
  return m;
}

uint8_t FlagsFor(const KeyDecoder& d, Mods m) {
  uint8_t f = d.Locks;
  if (m.Shift) f |= kFlagLeftShift;
  if (m.Ctrl) f |= kFlagCtrl;
  if (m.Alt) f |= kFlagAlt;
  return f;
}

void Push(std::vector<PcKey>& keys, uint8_t ch, uint8_t scan, uint8_t flags) {
  keys.push_back(PcKey{ch, scan, flags});
}

void PushFn(KeyDecoder& d, Fn key, Mods m, std::vector<PcKey>& keys) {
  if (key == Fn::F12 || key == Fn::ScrollLock) {
    d.Locks ^= kFlagScrollLock;  // a terminal has no Scroll Lock of its own
    return;
  }
  for (const ExtendedRow& row : kExtended) {
    if (row.Key != key) continue;
    uint8_t scan = m.Alt ? row.Alt : m.Ctrl ? row.Ctrl : m.Shift ? row.Shift : row.Plain;
    if (key == Fn::BackTab && !m.Alt && !m.Ctrl) m.Shift = true;
    if (scan != 0) Push(keys, 0, scan, FlagsFor(d, m));
    return;
  }
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char32_t LowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

char32_t UpperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

bool IsLetter(char32_t c) { return LowerOf(c) != UpperOf(c); }

// The character the US keyboard types on the key of `c` with Shift.
char32_t ShiftedAscii(char32_t c) {
  if (c < 32 || c > 126) return c;
  UsKey key = UsKeyFor(static_cast<uint8_t>(c));
  if (key.Scan == 0 || key.Shift) return c;
  for (int s = 33; s <= 126; ++s) {
    UsKey other = UsKeyFor(static_cast<uint8_t>(s));
    if (other.Scan == key.Scan && other.Shift) return static_cast<char32_t>(s);
  }
  return c;
}

// A typed character: ASCII with its US key, other characters as the table's code.
void PushText(KeyDecoder& d, char32_t c, uint8_t extraFlags, bool shiftKnown,
              std::vector<PcKey>& keys) {
  if (c >= 32 && c <= 126) {
    UsKey key = UsKeyFor(static_cast<uint8_t>(c));
    uint8_t flags = d.Locks | extraFlags;
    if (!shiftKnown && key.Shift) flags |= kFlagLeftShift;
    Push(keys, static_cast<uint8_t>(c), key.Scan, flags);
    return;
  }
  int code = CharsetCodeFor(d.Charset, c);
  // Scan code 0, as a PC gives for characters entered by number: the layout leaves it alone.
  if (code >= 0) Push(keys, static_cast<uint8_t>(code), 0, d.Locks | extraFlags);
}

// A control byte of the legacy encoding.
void PushControl(KeyDecoder& d, uint8_t b, std::vector<PcKey>& keys) {
  if ((b == d.EraseChar && b != 0) || b == 8 || b == 127) {
    Push(keys, 8, kScanBackspace, d.Locks);
    return;
  }
  if (b == 9 || b == 13 || b == kEsc) {
    Push(keys, b, UsKeyFor(b).Scan, d.Locks);
    return;
  }
  if (b >= 1 && b <= 26) {
    Push(keys, b, UsKeyFor(b).Scan, d.Locks | kFlagCtrl);
    return;
  }
  for (const CtrlRow& row : kControlBytes) {
    if (row.Key == b) Push(keys, row.Char, row.Scan, d.Locks | kFlagCtrl);
  }
}

// Parameters of a control sequence: up to 8, each with up to 4 ':' parts; -1 = left out.
constexpr int kMaxParams = 8, kMaxParts = 4;
struct Sequence {
  char Prefix = 0;        // '<', '=', '>' or '?' before the parameters
  char Intermediate = 0;  // the last byte 20h-2Fh
  char Final = 0;
  int Count = 0;
  std::array<std::array<int, kMaxParts>, kMaxParams> P{};
  int Param(int i, int part = 0, int dflt = -1) const {
    if (i >= Count) return dflt;
    int v = P[static_cast<size_t>(i)][static_cast<size_t>(part)];
    return v < 0 ? dflt : v;
  }
};

enum class Scan { Complete, NeedMore, Broken };

// Reads parameters, intermediates and the final byte from buf[pos]. `length` is what it spans.
Scan ReadSequence(std::string_view buf, size_t pos, Sequence& seq, size_t& length) {
  for (auto& p : seq.P) p.fill(-1);
  size_t i = pos;
  if (i < buf.size() && buf[i] >= '<' && buf[i] <= '?') seq.Prefix = buf[i++];
  int part = 0;
  for (;; ++i) {
    if (i - pos > kMaxSequence) {
      length = i - pos;
      return Scan::Broken;
    }
    if (i >= buf.size()) return Scan::NeedMore;
    unsigned char c = static_cast<unsigned char>(buf[i]);
    if (c >= '0' && c <= '9') {
      if (seq.Count == 0) seq.Count = 1;
      if (seq.Count <= kMaxParams) {
        int& v = seq.P[static_cast<size_t>(seq.Count - 1)][static_cast<size_t>(part)];
        if (v < 0) v = 0;
        if (v < 10000000) v = v * 10 + (c - '0');
      }
    } else if (c == ';') {
      if (seq.Count == 0) seq.Count = 1;
      ++seq.Count;
      part = 0;
    } else if (c == ':') {
      if (seq.Count == 0) seq.Count = 1;
      if (part < kMaxParts - 1) ++part;
    } else if (c >= 0x30 && c <= 0x3F) {
      // other parameter bytes carry nothing for keys
    } else if (c >= 0x20 && c <= 0x2F) {
      seq.Intermediate = static_cast<char>(c);
    } else if (c >= 0x40 && c <= 0x7E) {
      seq.Final = static_cast<char>(c);
      length = i + 1 - pos;
      break;
    } else {
      length = i - pos;  // a byte no sequence holds: give up on it here
      return Scan::Broken;
    }
  }
  if (seq.Count > kMaxParams) seq.Count = kMaxParams;
  return Scan::Complete;
}

// The Latin letter on the key that types Cyrillic letter c in the Russian (ЙЦУКЕН) layout of
// a system keyboard: 'f' for а, 'F' for А; 0 for any other character.
char32_t LatinOfRussianKey(char32_t c) {
  static constexpr char32_t kRussian[] = U"йцукенгшщзфывапролдячсмить";
  static constexpr char kLatin[] = "qwertyuiopasdfghjklzxcvbnm";
  for (size_t k = 0; kRussian[k] != 0; ++k) {
    if (c == kRussian[k]) return static_cast<char32_t>(kLatin[k]);
    if (c == kRussian[k] - 0x20) return static_cast<char32_t>(kLatin[k] - 0x20);  // А-Я
  }
  return 0;
}

// Alt with the key that types ASCII character c, as a PC gives it: character 0 and the Alt scan
// code (letters keep their scan code, the digit row and - = move to 78h-83h). False for a key
// the BIOS gives no Alt code for.
bool PushAltKey(KeyDecoder& d, char32_t c, std::vector<PcKey>& keys, bool shiftKnown = false,
                Mods m = Mods{}) {
  if (c < 32 || c >= 127) return false;
  UsKey key = UsKeyFor(static_cast<uint8_t>(c));
  uint8_t scan = key.Scan;
  if (scan >= 0x02 && scan <= 0x0D) scan = static_cast<uint8_t>(scan + 0x76);  // Alt+1 78h
  if (scan == 0 || !(IsAsciiLetter(c) || scan >= 0x78)) return false;
  m.Alt = true;
  if (!shiftKnown) m.Shift = key.Shift;
  Push(keys, 0, scan, FlagsFor(d, m));
  return true;
}

// A key of the kitty protocol ("CSI code:shifted:base ; mods:event ; text u"), and xterm's
// modifyOtherKeys form ("CSI 27 ; mods ; code ~").
void PushKittyKey(KeyDecoder& d, int code, int shifted, int base, int modParam, int event,
                  const Sequence* text, int textIndex, std::vector<PcKey>& keys) {
  if (event == 3) return;  // a release
  Mods m = ModsFrom(modParam);
  if (modParam >= 1) {
    bool caps = ((modParam - 1) & 64) != 0;
    d.Locks = caps ? (d.Locks | kFlagCapsLock) : (d.Locks & ~kFlagCapsLock);
  }
  for (const KittyFnRow& row : kKittyFn) {
    if (row.Code == code) {
      PushFn(d, row.Key, m, keys);
      return;
    }
  }
  for (const KeypadRow& row : kKeypad) {
    if (row.Kitty == code) {
      Push(keys, row.Char, row.Scan, FlagsFor(d, m));
      return;
    }
  }
  switch (code) {
    case 27:
      Push(keys, 27, kScanEsc, FlagsFor(d, m));
      return;
    case 13:
      Push(keys, m.Ctrl ? 10 : 13, kScanEnter, FlagsFor(d, m));
      return;
    case 9:
      if (m.Shift || m.Ctrl || m.Alt) {
        PushFn(d, Fn::BackTab, m, keys);
      } else {
        Push(keys, 9, kScanTab, FlagsFor(d, m));
      }
      return;
    case 8:
    case 127:
      if (m.Alt) {
        Push(keys, 0, kScanBackspace, FlagsFor(d, m));
      } else {
        Push(keys, m.Ctrl ? 127 : 8, kScanBackspace, FlagsFor(d, m));
      }
      return;
    default:
      break;
  }
  if (code >= 57344 && code <= 63743) return;  // other functional keys: modifiers, media, ...
  // The key on the US layout (the base layout key where the terminal says which it is).
  char32_t usKey = static_cast<char32_t>(base > 0 ? base : code);
  if (usKey < 128 && IsAsciiLetter(usKey)) usKey = LowerOf(usKey);
  if (m.Ctrl) {
    if (usKey < 128 && IsAsciiLetter(usKey)) {
      uint8_t c = static_cast<uint8_t>(usKey & 0x1F);
      Push(keys, c, UsKeyFor(c).Scan, FlagsFor(d, m));
      return;
    }
    for (const CtrlRow& row : kCtrlPunct) {
      if (row.Key == usKey) Push(keys, row.Char, row.Scan, FlagsFor(d, m));
    }
    return;
  }
  if (m.Alt) {
    PushAltKey(d, usKey, keys, true, m);
    return;
  }
  uint8_t extra = FlagsFor(d, m) & ~d.Locks;
  if (text != nullptr && text->Param(textIndex, 0) > 0) {
    for (int part = 0; part < kMaxParts; ++part) {
      int c = text->Param(textIndex, part);
      if (c > 0) PushText(d, static_cast<char32_t>(c), extra, true, keys);
    }
    return;
  }
  char32_t c = static_cast<char32_t>(code);
  bool caps = (d.Locks & kFlagCapsLock) != 0;
  if (IsLetter(c)) {
    c = (m.Shift != caps) ? UpperOf(c) : LowerOf(c);
  } else if (m.Shift) {
    c = shifted > 0 ? static_cast<char32_t>(shifted) : ShiftedAscii(c);
  }
  PushText(d, c, extra, true, keys);
}

// Mouse reports: the bits of the button code.
constexpr int kMouseButtonBits = 0x03;  // 0 left, 1 middle, 2 right, 3 none (a release in X10)
constexpr int kMouseShiftBit = 0x04, kMouseMetaBit = 0x08, kMouseCtrlBit = 0x10;
constexpr int kMouseMotionBit = 0x20;
constexpr int kMouseWheelBit = 0x40;   // with 0 up, 1 down (2 and 3: sideways)
constexpr int kMouseExtraBit = 0x80;   // buttons 8-11
constexpr int kX10Offset = 32;         // X10 reports add 32 to each byte
constexpr uint8_t kMouseBit[] = {kMouseLeft, kMouseMiddle, kMouseRight};

// One mouse report: button code b, 1-based cell (x, y), released (SGR "m"). False when it
// makes no event (a sideways wheel, a move with no button, extra buttons, a cell 0).
bool PushMouse(KeyDecoder& d, int b, int x, int y, bool released, std::vector<PcKey>& keys) {
  if (b < 0 || x < 1 || y < 1 || (b & kMouseExtraBit) != 0) return false;
  MouseEvent e;
  e.Col = x - 1;
  e.Row = y - 1;
  if ((b & kMouseShiftBit) != 0) e.Flags |= kFlagLeftShift;
  if ((b & kMouseCtrlBit) != 0) e.Flags |= kFlagCtrl;
  if ((b & kMouseMetaBit) != 0) e.Flags |= kMouseAlt;
  const int button = b & kMouseButtonBits;
  if ((b & kMouseWheelBit) != 0) {
    if (released || button > 1) return false;
    e.Kind = button == 0 ? MouseKind::WheelUp : MouseKind::WheelDown;
  } else if ((b & kMouseMotionBit) != 0) {
    if (released || button == 3 || d.MouseButtons == 0) return false;
    e.Kind = MouseKind::Drag;
  } else if (released || button == 3) {
    // X10 says only that a button came up: the one held (the left first).
    uint8_t bit = button < 3 ? kMouseBit[button] : 0;
    if (bit == 0) {
      for (uint8_t held : kMouseBit) {
        if ((d.MouseButtons & held) != 0 && bit == 0) bit = held;
      }
    }
    if (bit == 0) return false;
    d.MouseButtons = static_cast<uint8_t>(d.MouseButtons & ~bit);
    e.Kind = MouseKind::Release;
    e.Button = bit;
  } else {
    d.MouseButtons |= kMouseBit[button];
    e.Kind = MouseKind::Press;
    e.Button = kMouseBit[button];
  }
  e.Buttons = d.MouseButtons;
  PcKey k{0, 0, d.Locks};
  k.IsMouse = true;
  k.Mouse = e;
  keys.push_back(k);
  return true;
}

constexpr int kPasteStart = 200;  // ESC [200~
constexpr std::string_view kPasteEnd = "\x1b[201~";

void PushCsi(KeyDecoder& d, const Sequence& s, std::vector<PcKey>& keys) {
  if (s.Prefix == 0 && s.Final == '~' && s.Param(0) == kPasteStart && s.Count == 1) {
    d.InPaste = true;
    d.PasteAfterCr = false;
    return;
  }
  if (s.Prefix == '?' && s.Final == 'u') {
    d.KittyAnswered = true;
    return;
  }
  if (s.Prefix == '?' && s.Final == 'c') {
    d.AttributesAnswered = true;
    return;
  }
  if (s.Prefix == '<' && (s.Final == 'M' || s.Final == 'm')) {
    if (s.Count == 3 && s.Intermediate == 0) {
      PushMouse(d, s.Param(0), s.Param(1), s.Param(2), s.Final == 'm', keys);
    }
    return;
  }
  if (s.Prefix != 0 || s.Intermediate != 0) return;  // answers and the like
  switch (s.Final) {
    case 'u':
      PushKittyKey(d, s.Param(0, 0), s.Param(0, 1), s.Param(0, 2), s.Param(1, 0, 1),
                   s.Param(1, 1, 1), &s, 2, keys);
      return;
    case '~': {
      int n = s.Param(0, 0, 1);
      if (n == 27) {  // xterm modifyOtherKeys
        PushKittyKey(d, s.Param(2), -1, -1, s.Param(1, 0, 1), 1, nullptr, 0, keys);
        return;
      }
      for (const TildeRow& row : kTilde) {
        if (row.N == n) PushFn(d, row.Key, ModsFrom(s.Param(1, 0, 1)), keys);
      }
      return;
    }
    case '$':
    case '^':
    case '@': {  // rxvt: Shift, Ctrl, Ctrl+Shift
      Mods m;
      m.Shift = s.Final != '^';
      m.Ctrl = s.Final != '$';
      int n = s.Param(0, 0, 1);
      for (const TildeRow& row : kTilde) {
        if (row.N == n) PushFn(d, row.Key, m, keys);
      }
      return;
    }
    case 'a':
    case 'b':
    case 'c':
    case 'd': {  // rxvt: Shift with an arrow
      Mods m;
      m.Shift = true;
      constexpr Fn kArrows[] = {Fn::Up, Fn::Down, Fn::Right, Fn::Left};
      PushFn(d, kArrows[s.Final - 'a'], m, keys);
      return;
    }
    default:
      break;
  }
  int first = s.Param(0, 0, 1);
  if (first != 1) return;  // "CSI r;c R" and other reports
  for (const LetterRow& row : kLetters) {
    if (row.Final == s.Final) PushFn(d, row.Key, ModsFrom(s.Param(1, 0, 1)), keys);
  }
}

void PushSs3(KeyDecoder& d, const Sequence& s, std::vector<PcKey>& keys) {
  // Some terminals put the modifier straight after SS3 ("SS3 5 C") or as "SS3 1;5 C".
  int modParam = s.Count >= 2 ? s.Param(1, 0, 1) : s.Param(0, 0, 1);
  Mods m = ModsFrom(modParam);
  if (s.Final >= 'a' && s.Final <= 'd') {  // rxvt: Ctrl with an arrow
    constexpr Fn kArrows[] = {Fn::Up, Fn::Down, Fn::Right, Fn::Left};
    m.Ctrl = true;
    PushFn(d, kArrows[s.Final - 'a'], m, keys);
    return;
  }
  for (const LetterRow& row : kLetters) {
    if (row.Final == s.Final && row.Key != Fn::BackTab) {
      PushFn(d, row.Key, m, keys);
      return;
    }
  }
  for (const KeypadRow& row : kKeypad) {
    if (row.Ss3 == s.Final) {
      Push(keys, row.Char, row.Scan, FlagsFor(d, m));
      return;
    }
  }
}

// Decodes one escape sequence starting at buf[pos] (buf[pos] is ESC). Sets `length` to the
// bytes it spans; false when the sequence has not arrived whole.
bool DecodeEscape(KeyDecoder& d, std::string_view buf, size_t pos, bool alt, size_t& length,
                  std::vector<PcKey>& keys) {
  if (pos + 1 >= buf.size()) return false;
  char kind = buf[pos + 1];
  if (kind == '[' && pos + 2 < buf.size() && buf[pos + 2] == '[') {  // Linux console F1-F5
    if (pos + 3 >= buf.size()) return false;
    char c = buf[pos + 3];
    length = 4;
    if (c >= 'A' && c <= 'E') {
      Mods m;
      m.Alt = alt;
      PushFn(d, kConsoleF[c - 'A'], m, keys);
    }
    return true;
  }
  if (kind != '[' && kind != 'O') {
    // ESC with a letter or a digit close behind it: that key with Alt (the terminal's Meta
    // sends ESC first). Any other key after ESC: Esc, then that key.
    if (PushAltKey(d, static_cast<unsigned char>(kind), keys)) {
      length = 2;
      return true;
    }
    Push(keys, 27, kScanEsc, d.Locks);
    length = 1;
    return true;
  }
  if (kind == '[' && pos + 2 < buf.size() && buf[pos + 2] == 'M') {  // an X10 mouse report
    if (pos + 5 >= buf.size()) return false;
    auto at = [&](size_t k) { return static_cast<unsigned char>(buf[pos + k]) - kX10Offset; };
    PushMouse(d, at(3), at(4), at(5), false, keys);
    length = 6;
    return true;
  }
  Sequence seq;
  size_t body = 0;
  Scan r = ReadSequence(buf, pos + 2, seq, body);
  if (r == Scan::NeedMore) return false;
  length = 2 + body;
  if (r == Scan::Broken) {
    // A mouse report far too long: what remains of it (its digits and its final byte) goes too.
    if (seq.Prefix == '<') d.SkippingReport = true;
    return true;
  }
  size_t before = keys.size();
  if (kind == '[') {
    PushCsi(d, seq, keys);
  } else {
    PushSs3(d, seq, keys);
  }
  if (alt) {
    // ESC before a sequence: the key with Alt (rxvt, some xterm settings).
    for (size_t k = before; k < keys.size(); ++k) {
      if (keys[k].Char != 0) continue;
      for (const ExtendedRow& row : kExtended) {
        if (row.Plain == keys[k].Scan || row.Shift == keys[k].Scan || row.Ctrl == keys[k].Scan) {
          keys[k].Scan = row.Alt;
          keys[k].Flags |= kFlagAlt;
          break;
        }
      }
    }
  }
  return true;
}

enum class Utf8Step { Character, Dropped, Incomplete };

// The UTF-8 character that starts at buf[i] (a byte of 80h or above): Character with the code
// point in c, Dropped for bytes that make no character (skipped: the terminal's broken input is
// left out, and what follows it read on), or Incomplete when the rest has not arrived yet and
// nothing here shows that it is no character; `used` is the bytes taken.
Utf8Step DecodeUtf8At(std::string_view buf, size_t i, char32_t& c, size_t& used) {
  const Utf8StepRec step = Utf8Decode(reinterpret_cast<const uint8_t*>(buf.data()) + i, buf.size() - i);
  used = static_cast<size_t>(step.Used);
  switch (step.Status) {
    case Utf8Status::Char:
      c = step.Char;
      return Utf8Step::Character;
    case Utf8Status::Cut:
      used = 1;
      return Utf8Step::Incomplete;
    case Utf8Status::Invalid:
      break;
  }
  return Utf8Step::Dropped;
}

// One character from buf[i] on (a byte of 80h or above), in the terminal's own set where it has
// one, else in UTF-8.
Utf8Step DecodeCharAt(const KeyDecoder& d, std::string_view buf, size_t i, char32_t& c,
                      size_t& used) {
  if (d.Encoding == nullptr) return DecodeUtf8At(buf, i, c, used);
  switch (DecodeTerminalChar(*d.Encoding, buf, i, c, used)) {
    case CharStep::Character:
      return Utf8Step::Character;
    case CharStep::Incomplete:
      return Utf8Step::Incomplete;
    case CharStep::Dropped:
      break;
  }
  return Utf8Step::Dropped;
}

// The paste so far as keys marked as pasted.
void HandOverPaste(KeyDecoder& d, std::vector<PcKey>& keys) {
  for (char c : d.Pasted) {
    auto b = static_cast<uint8_t>(c);
    uint8_t scan = b < 128 ? UsKeyFor(b).Scan : 0;
    keys.push_back(PcKey{b, scan, d.Locks, true});
  }
  d.Pasted.clear();
}

// One pasted character (a code point, or a control byte).
void AddPasted(KeyDecoder& d, char32_t c) {
  bool afterCr = d.PasteAfterCr;
  d.PasteAfterCr = c == '\r';
  if (c == '\r' || (c == '\n' && !afterCr)) {
    d.Pasted += '\r';
  } else if (c == '\t' || (c >= 32 && c < 127)) {
    d.Pasted += static_cast<char>(c);
  } else if (c >= 128) {
    int code = CharsetCodeFor(d.Charset, c);
    if (code < 0 && d.Lend != nullptr) code = d.Lend(c);
    if (code >= 0) d.Pasted += static_cast<char>(code);
  }
}

// Decodes pasted bytes from buf[i] on up to the end marker (which ends the paste and hands it
// over); returns where it stopped: at the end of buf, or before a part of a marker or of a
// character whose rest has not arrived.
size_t DecodePaste(KeyDecoder& d, std::string_view buf, size_t i, std::vector<PcKey>& keys) {
  while (i < buf.size()) {
    auto b = static_cast<unsigned char>(buf[i]);
    if (b == kEsc) {
      std::string_view rest = buf.substr(i);
      if (rest.substr(0, kPasteEnd.size()) == kPasteEnd) {
        d.InPaste = false;
        HandOverPaste(d, keys);
        return i + kPasteEnd.size();
      }
      if (rest.size() < kPasteEnd.size() && kPasteEnd.substr(0, rest.size()) == rest) return i;
      ++i;  // an ESC byte inside the text is no part of it
      continue;
    }
    if (b < 0x80) {
      AddPasted(d, b);
      ++i;
      continue;
    }
    char32_t c = 0;
    size_t used = 0;
    Utf8Step step = DecodeCharAt(d, buf, i, c, used);
    if (step == Utf8Step::Incomplete) return i;
    if (step == Utf8Step::Character) AddPasted(d, c);
    i += used;
  }
  return i;
}

// Decodes from buf; returns the number of bytes used up (the rest waits for more).
size_t DecodeFrom(KeyDecoder& d, std::string_view buf, std::vector<PcKey>& keys) {
  size_t i = 0;
  while (i < buf.size()) {
    if (d.InPaste) {
      i = DecodePaste(d, buf, i, keys);
      if (d.InPaste) return i;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(buf[i]);
    if (d.SkippingReport) {
      if (b >= 0x30 && b <= 0x3F) {
        ++i;
        continue;
      }
      d.SkippingReport = false;
      if (b == 'M' || b == 'm') {
        ++i;
        continue;
      }
    }
    if (b == kEsc) {
      size_t length = 0;
      bool alt = false;
      size_t at = i;
      if (i + 1 < buf.size() && buf[i + 1] == static_cast<char>(kEsc)) {
        if (i + 2 >= buf.size()) return i;
        if (buf[i + 2] == '[' || buf[i + 2] == 'O') {
          alt = true;
          at = i + 1;
        }
      }
      if (!alt && i + 1 < buf.size() && buf[i + 1] == static_cast<char>(kEsc)) {
        Push(keys, 27, kScanEsc, d.Locks);  // ESC ESC: two Esc keys (the second decoded next)
        i += 1;
        continue;
      }
      // ESC with a Cyrillic letter behind it (a Russian keyboard layout of the system): Alt with
      // the key that types the letter, as ESC with a Latin letter is.
      if (i + 1 < buf.size() && static_cast<unsigned char>(buf[i + 1]) >= 0x80) {
        char32_t c = 0;
        size_t used = 0;
        const Utf8Step step = DecodeCharAt(d, buf, i + 1, c, used);
        if (step == Utf8Step::Incomplete) return i;
        if (step == Utf8Step::Character && PushAltKey(d, LatinOfRussianKey(c), keys)) {
          i += 1 + used;
          continue;
        }
      }
      if (!DecodeEscape(d, buf, at, alt, length, keys)) return i;
      i = at + length;
      continue;
    }
    if (b < 0x20 || b == 0x7F) {
      PushControl(d, b, keys);
      ++i;
      continue;
    }
    if (b < 0x80) {
      PushText(d, b, 0, false, keys);
      ++i;
      continue;
    }
    char32_t c = 0;
    size_t used = 0;
    Utf8Step step = DecodeCharAt(d, buf, i, c, used);
    if (step == Utf8Step::Incomplete) return i;
    if (step == Utf8Step::Character) PushText(d, c, 0, false, keys);
    i += used;
  }
  return i;
}

// The length of the start of a mouse report at the beginning of `p` whose rest never came
// ("ESC [ <" and its parameters, "ESC [ M" and up to two bytes); 0 when p starts none.
size_t CutMouseReport(std::string_view p) {
  if (p.size() < 3 || p[0] != static_cast<char>(kEsc) || p[1] != '[') return 0;
  if (p[2] == 'M') return p.size() < 6 ? p.size() : 0;
  if (p[2] != '<') return 0;
  size_t n = 3;
  while (n < p.size() && p[n] >= 0x30 && p[n] <= 0x3F) ++n;
  return n;
}

}  // namespace

int CharsetCodeFor(const char32_t* charset, char32_t ch) {
  if (charset == nullptr) return -1;
  for (int code = 128; code < 256; ++code) {
    if (charset[code] == ch) return code;
  }
  return -1;
}

void DecodeKeys(KeyDecoder& d, std::string_view bytes, std::vector<PcKey>& keys) {
  d.Pending.append(bytes);
  size_t used = DecodeFrom(d, d.Pending, keys);
  d.Pending.erase(0, used);
}

void DecodeTimeout(KeyDecoder& d, std::vector<PcKey>& keys) {
  if (d.InPaste) {
    // A paste that stalls: what came so far goes in; a part of the end marker waits on. Quiet
    // after that ends the paste: what follows is typing again.
    if (d.Pasted.empty()) {
      d.InPaste = false;
      DecodeTimeout(d, keys);
      return;
    }
    HandOverPaste(d, keys);
    return;
  }
  while (!d.Pending.empty()) {
    if (size_t cut = CutMouseReport(d.Pending); cut > 0) {
      d.Pending.erase(0, cut);  // a mouse report cut short is dropped whole
    } else {
      if (d.Pending[0] == static_cast<char>(kEsc)) Push(keys, 27, kScanEsc, d.Locks);
      d.Pending.erase(0, 1);  // an ESC taken as the key, or a broken character's lead dropped
    }
    size_t used = DecodeFrom(d, d.Pending, keys);
    d.Pending.erase(0, used);
  }
}

int DecoderWaitMs(const KeyDecoder& d) {
  if (d.InPaste) return d.Pasted.empty() ? kPasteGiveUpMs : kPasteWaitMs;
  if (d.Pending.empty()) return -1;
  return d.Pending.size() == 1 ? d.EscWaitMs : kSequenceWaitMs;
}

int EscWaitFrom(const char* value) {
  if (value == nullptr || *value == '\0') return kEscWaitMs;
  int ms = 0;
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return kEscWaitMs;
    ms = ms * 10 + (*p - '0');
    if (ms > kMaxEscWaitMs) return kEscWaitMs;
  }
  return ms;
}
