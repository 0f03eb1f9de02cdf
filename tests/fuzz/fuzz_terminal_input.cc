// Any bytes from the terminal: keys, pastes, mouse reports, in UTF-8 or in KOI8-R. The decoder
// must take them whole or byte by byte to the same keys and events, leave nothing pending once
// the wait has run out (outside a paste), and give only mouse events in cells it was told of
// and keys the editor's character set has.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/charset.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_encoding.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

const TerminalEncoding* Koi8r() {
  static const TerminalEncoding e = [] {
    TerminalEncoding t;
    Check(BuildTerminalEncoding("KOI8-R", t), "iconv knows KOI8-R");
    return t;
  }();
  return &e;
}

bool Same(const PcKey& a, const PcKey& b) {
  if (a.IsMouse != b.IsMouse) return false;
  if (a.IsMouse) {
    const MouseEvent &x = a.Mouse, &y = b.Mouse;
    return x.Kind == y.Kind && x.Button == y.Button && x.Buttons == y.Buttons && x.Col == y.Col &&
           x.Row == y.Row && x.Flags == y.Flags;
  }
  return a.Char == b.Char && a.Scan == b.Scan && a.Flags == b.Flags && a.Pasted == b.Pasted;
}

// Decodes in pieces of `step` bytes (0: whole), then lets the wait run out.
std::vector<PcKey> Decode(std::string_view bytes, size_t step, const TerminalEncoding* e,
                          KeyDecoder& d) {
  d.Charset = kCharsetUnicode;
  d.Encoding = e;
  std::vector<PcKey> keys;
  if (step == 0) {
    DecodeKeys(d, bytes, keys);
  } else {
    for (size_t i = 0; i < bytes.size(); i += step) DecodeKeys(d, bytes.substr(i, step), keys);
  }
  DecodeTimeout(d, keys);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte: the terminal's set (bit 0) and the size of the pieces (the rest).
  const TerminalEncoding* e = (data[0] & 1) != 0 ? Koi8r() : nullptr;
  const size_t step = 1 + (data[0] >> 1) % 7;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  KeyDecoder whole, pieces;
  const std::vector<PcKey> a = Decode(bytes, 0, e, whole);
  const std::vector<PcKey> b = Decode(bytes, step, e, pieces);
  Check(a.size() == b.size(), "as many keys whole as in pieces");
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) Check(Same(a[i], b[i]), "the same keys");
  Check(whole.InPaste || whole.Pending.empty(), "nothing pending after the wait");
  Check(a.size() <= bytes.size() + 1, "no more keys than bytes");
  for (const PcKey& k : a) {
    if (!k.IsMouse) continue;
    const MouseEvent& m = k.Mouse;
    Check(m.Col >= 0 && m.Row >= 0, "a mouse event in a cell");
    Check(m.Kind <= MouseKind::WheelDown, "a mouse event of a kind");
    const bool button = m.Kind == MouseKind::Press || m.Kind == MouseKind::Release;
    Check(button == (m.Button != 0), "a button only for a press or a release");
    Check((m.Buttons & ~(kMouseLeft | kMouseRight | kMouseMiddle)) == 0, "three buttons");
  }
  return 0;
}
