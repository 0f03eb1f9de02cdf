// Telling the two file forms apart and converting between them.
#include "files/text_form.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>
#include <vector>

#include "platform/charset.h"
#include "platform/pc.h"
#include "platform/utf8.h"
#include "text/extra_chars.h"
#include "text/nearest_chars.h"

TextForm FileForm = TextForm::Own;
Utf8LayoutRec FileLayout;
TextForm LastReadForm = TextForm::Own;
Utf8LayoutRec LastReadLayout;
bool LastReadEmpty = true;

TextForm NewFileForm() { return DosNewFilesOwnForm() ? TextForm::Own : TextForm::Utf8; }

namespace {

constexpr uint8_t kTab = 0x09, kLf = 0x0A, kCr = 0x0D, kEof = 0x1A, kBlank = 0x20;
constexpr uint8_t kBom[3] = {0xEF, 0xBB, 0xBF};

// Eight bytes that are four two-byte sequences: lead 110xxxxx, continuation 10xxxxxx, in the
// order they lie in memory.
constexpr uint64_t kTwoByteMask = 0xC0E0C0E0C0E0C0E0ull, kTwoByteBits = 0x80C080C080C080C0ull;
static_assert(std::endian::native == std::endian::little);

// The character of the two-byte sequence in the low sixteen bits of w (an index below 800h).
inline uint32_t TwoByteIndex(uint64_t w) {
  return static_cast<uint32_t>(((w & 0x1F) << 6) | ((w >> 8) & 0x3F));
}

// The code of a character in the editor's character set, or -1.
int CodeOf(uint32_t ch) { return SetCodeOf(static_cast<char32_t>(ch)); }

bool IsControl(uint32_t ch) { return ch < 0x20 || ch == 0x7F; }

// A character above ASCII, once it is checked: its code is noted as used, or it is an extra.
void Character(FormScanRec& s, uint32_t ch) {
  int code = CodeOf(ch);
  if (code >= 0 && !IsControl(static_cast<uint32_t>(code))) {
    s.Used[static_cast<size_t>(code)] = true;
    return;
  }
  if (s.Bytes == 3 && ch == 0xFEFF) return;  // the byte-order mark
  if (std::find(s.Extras.begin(), s.Extras.end(), static_cast<char32_t>(ch)) != s.Extras.end()) {
    return;
  }
  if (static_cast<int32_t>(s.Extras.size()) < kMaxFileExtras) {
    s.Extras.push_back(static_cast<char32_t>(ch));
  } else {
    s.ExtrasPastLimit = true;
  }
}

}  // namespace

namespace {

// One character above ASCII at `at` (its first byte), once the sequence there is whole.
void ScanChar(FormScanRec& s, const Utf8StepRec& step, int64_t at) {
  if (step.Status != Utf8Status::Char) {
    s.ValidUtf8 = false;
    return;
  }
  s.Bytes = at + step.Used;  // Character tells the mark by the count
  Character(s, step.Char);
}

}  // namespace

namespace {

// The codes a scan notes as used for the characters below U+0800 (-1: it looks at the character
// the long way): the character set's own, the control codes' glyphs left out.
const int16_t* ScanCodes() {
  static const std::vector<int16_t> codes = [] {
    std::vector<int16_t> t(0x800, -1);
    for (char32_t ch = 0x80; ch < 0x800; ++ch) {
      const int code = CodeOf(ch);
      if (code >= 0 && !IsControl(static_cast<uint32_t>(code))) t[ch] = static_cast<int16_t>(code);
    }
    return t;
  }();
  return codes.data();
}

// Whether any of the eight bytes of w is a control byte (below 20h) or above ASCII.
inline bool AnyControlOrHigh(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  return (((w - 0x20 * kOnes) & ~w) | w) & kHigh;
}

// The scan's fast paths from bytes[i] on: ASCII from blank on (DEL among it), eight at a time
// where it runs on, and the two-byte characters of the set, noted as used; yields where the
// first byte that needs a look of its own is.
inline int32_t ScanFast(const uint8_t* __restrict bytes, int32_t i, int32_t n,
                        const int16_t* __restrict codes, uint8_t* __restrict used) {
  while (i < n) {
    const uint8_t b = bytes[i];
    if (b >= 0x20 && b < 0x80) {
      uint64_t w;
      while (i + 8 <= n && (std::memcpy(&w, bytes + i, 8), !AnyControlOrHigh(w))) i += 8;
      while (i < n && bytes[i] >= 0x20 && bytes[i] < 0x80) ++i;
      continue;
    }
    uint64_t w;
    while (i + 8 <= n && (std::memcpy(&w, bytes + i, 8), (w & kTwoByteMask) == kTwoByteBits)) {
      const int16_t c0 = codes[TwoByteIndex(w)], c1 = codes[TwoByteIndex(w >> 16)];
      const int16_t c2 = codes[TwoByteIndex(w >> 32)], c3 = codes[TwoByteIndex(w >> 48)];
      if ((c0 | c1 | c2 | c3) < 0) break;
      used[c0] = used[c1] = used[c2] = used[c3] = 1;
      i += 8;
    }
    if (i + 1 < n && (bytes[i] & 0xE0) == 0xC0 && (bytes[i + 1] & 0xC0) == 0x80) {
      const int16_t code = codes[((bytes[i] & 0x1F) << 6) | (bytes[i + 1] & 0x3F)];
      if (code >= 0) {
        used[code] = 1;
        i += 2;
        continue;
      }
    }
    break;
  }
  return i;
}

}  // namespace

void ScanForm(FormScanRec& s, const uint8_t* bytes, int32_t n) {
  if (n <= 0) return;
  // The byte-order mark is told by the first three bytes of the file.
  for (int32_t i = 0; i < n && s.Bytes + i < 3; ++i) {
    const int64_t at = s.Bytes + i;
    s.Bom = (at == 0 || s.Bom) && bytes[i] == kBom[at];
  }
  const int64_t startBytes = s.Bytes;
  int32_t i = 0;
  // A character the last piece cut short, completed by the bytes of this one.
  if (s.CarryLen > 0) {
    while (s.CarryLen < kUtf8MaxBytes && i < n) s.Carry[s.CarryLen++] = bytes[i++];
    const Utf8StepRec step = Utf8Decode(s.Carry, s.CarryLen);
    const int32_t fromThis = step.Used - (s.CarryLen - i);  // its bytes in this piece
    if (step.Status == Utf8Status::Cut) {
      s.CarryLen = static_cast<uint8_t>(step.Used);  // all of this piece, and still short
    } else {
      ScanChar(s, step, startBytes - (s.CarryLen - i));
      s.CarryLen = 0;
      i = fromThis > 0 ? fromThis : 0;
    }
    if (!s.ValidUtf8) i = n;
  }
  const int16_t* codes = ScanCodes();
  uint8_t used[256] = {};
  while (i < n && s.ValidUtf8) {
    i = ScanFast(bytes, i, n, codes, used);
    if (i >= n) break;
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      if (b == kLf) {
        const bool first = startBytes + i == 0;
        const uint8_t prev = i > 0 ? bytes[i - 1] : s.Last;  // the byte before it
        if (first || prev != kCr) {
          (!first && prev == kTab ? s.TabLfEnds : s.PlainLfEnds) += 1;
        } else {
          ++s.CrLfEnds;
        }
      } else if (b == kTab) {
        s.Tabs = true;
      }
      ++i;
      continue;
    }
    const Utf8StepRec step = Utf8Decode(bytes + i, static_cast<size_t>(n - i));
    if (step.Status == Utf8Status::Cut) {
      std::memcpy(s.Carry, bytes + i, static_cast<size_t>(step.Used));
      s.CarryLen = static_cast<uint8_t>(step.Used);
      break;
    }
    ScanChar(s, step, startBytes + i);
    i += step.Used;
  }
  for (int code = 0; code < 256; ++code) {
    if (used[code] != 0) s.Used[static_cast<size_t>(code)] = true;
  }
  s.Bytes = startBytes + n;
  s.BeforeLast = n >= 2 ? bytes[n - 2] : s.Last;
  s.Last = bytes[n - 1];
  s.Empty = false;
}

TextForm FormOf(const FormScanRec& s) {
  if (s.Empty || !s.ValidUtf8 || s.CarryLen != 0) return TextForm::Own;
  // The own form's marks: the end mark, or word-wrap marks among CR LF ends (a Linux text whose
  // lines end in LF may well have a tab at the end of one).
  if (s.Last == kEof) return TextForm::Own;
  if (s.TabLfEnds > 0 && s.PlainLfEnds == 0) return TextForm::Own;
  return TextForm::Utf8;
}

Utf8LayoutRec LayoutOf(const FormScanRec& s) {
  Utf8LayoutRec l;
  l.Bom = s.Bom && s.Bytes >= 3;
  l.CrLf = s.CrLfEnds > 0 && s.PlainLfEnds == 0 && s.TabLfEnds == 0;
  l.LastLineEnded = s.Empty || s.Last == kLf;
  l.NoBytes = s.Empty;
  return l;
}

namespace {

// Whether a code is one a text may lend (kLendableCodes).
bool IsLendable(int code) {
  static const std::bitset<256> lendable = [] {
    std::bitset<256> t;
    for (int32_t k = 0; k < kLendableCount; ++k) t.set(kLendableCodes[k]);
    return t;
  }();
  return code >= 0 && lendable[static_cast<size_t>(code)];
}

// The code of a character above ASCII in a file read without a scan: as Utf8CodeOfChar gives
// it, an extra character lent a code when it first comes; -1 with d.Stop set where the scan has
// to come first (the file uses a code already lent, or there are too few codes).
int CheckedCode(Utf8DecodeRec& d, char32_t ch) {
  const int code = CodeOf(ch);
  if (code >= 0 && !IsControl(static_cast<uint32_t>(code))) {
    if (TextExtras.Char[code] != 0) {
      d.Stop = Utf8Stop::Rescan;
      return -1;
    }
    if (IsLendable(code)) d.Used[static_cast<size_t>(code)] = true;
    return code;
  }
  if (const int lent = ExtraCodeOf(ch); lent >= 0) return lent;
  const int lent = LendCode(ch, d.Used);
  if (lent < 0 || lent == TextExtras.Substitute) {
    d.Stop = Utf8Stop::Rescan;
    return -1;
  }
  return lent;
}

// Puts one character of a UTF-8 line: its code or codes into out.
inline void PutChar(Utf8DecodeRec& d, uint32_t ch, uint8_t* out, int32_t& o) {
  if (ch == kTab) {
    do {
      out[o++] = kBlank;
      ++d.Col;
    } while ((d.Col - 1) % kTabStop != 0);
    d.LineKeep = true;
    d.LineEndsBlank = true;
    d.Tabs = true;
    return;
  }
  d.LineEndsBlank = ch == kBlank;
  if (ch >= 0x20 && ch < 0x7F) {
    out[o++] = static_cast<uint8_t>(ch);
    ++d.Col;
    return;
  }
  if (d.Nearest) {
    std::string codes;
    if (IsControl(ch)) {
      codes += static_cast<char>(ch);
    } else {
      AppendNearest(codes, static_cast<char32_t>(ch));
    }
    if (CodeOf(ch) < 0 && !IsControl(ch)) ++d.Approximated;
    for (char c : codes) {
      out[o++] = static_cast<uint8_t>(c);
      ++d.Col;
    }
    return;
  }
  int code = d.Checking && ch >= 0x80 ? CheckedCode(d, static_cast<char32_t>(ch))
                                      : Utf8CodeOfChar(static_cast<char32_t>(ch));
  if (d.Stop != Utf8Stop::None) return;
  if (code < 0) {
    code = '?';
  } else if (code == TextExtras.Substitute) {
    ++d.Substituted;
  } else {
    out[o++] = static_cast<uint8_t>(code);
    ++d.Col;
    return;
  }
  d.LineKeep = true;
  out[o++] = static_cast<uint8_t>(code);
  ++d.Col;
}

// A character the bytes make, or bytes that make none: checked, the file is then not UTF-8; else
// (a scanned file has none) the substitute character.
inline void PutStep(Utf8DecodeRec& d, const Utf8StepRec& step, uint8_t* out, int32_t& o) {
  if (step.Status == Utf8Status::Char) {
    PutChar(d, step.Char, out, o);
  } else if (d.Checking) {
    d.Stop = Utf8Stop::NotUtf8;
  } else {
    PutChar(d, kUtf8Replacement, out, o);
  }
}

// Whether any of the eight bytes of w is not printable ASCII (below 20h or above 7Eh).
inline bool AnyNotPrintable(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  return (((w - 0x20 * kOnes) & ~w) | (w + kOnes) | w) & kHigh;
}

struct FastRunRec {
  int32_t In, Out;  // where the bytes and the codes have come to
};

// The fast paths: printable ASCII, eight at a time where they run on, and the two-byte
// characters the table gives a code; from in[i] and out[o] on, up to the first byte that has to
// go the long way.
inline FastRunRec FastCodes(const uint8_t* __restrict in, int32_t i, int32_t n, uint8_t* __restrict out,
                            int32_t o, const int16_t* __restrict fast) {
  while (i < n) {
    const uint8_t b = in[i];
    if (b >= 0x20 && b < 0x7F) {
      uint64_t w;
      while (i + 8 <= n && (std::memcpy(&w, in + i, 8), !AnyNotPrintable(w))) {
        std::memcpy(out + o, &w, 8);
        o += 8;
        i += 8;
      }
      while (i < n && in[i] >= 0x20 && in[i] < 0x7F) out[o++] = in[i++];
      continue;
    }
    if (fast == nullptr) break;
    // Four two-byte characters at once while a word of them runs on (their table entries are
    // -1 for the overlong leads C0 and C1).
    uint64_t w;
    while (i + 8 <= n && (std::memcpy(&w, in + i, 8), (w & kTwoByteMask) == kTwoByteBits)) {
      const int16_t c0 = fast[TwoByteIndex(w)], c1 = fast[TwoByteIndex(w >> 16)];
      const int16_t c2 = fast[TwoByteIndex(w >> 32)], c3 = fast[TwoByteIndex(w >> 48)];
      if ((c0 | c1 | c2 | c3) < 0) break;
      out[o] = static_cast<uint8_t>(c0);
      out[o + 1] = static_cast<uint8_t>(c1);
      out[o + 2] = static_cast<uint8_t>(c2);
      out[o + 3] = static_cast<uint8_t>(c3);
      o += 4;
      i += 8;
    }
    if (i + 1 < n && (in[i] & 0xE0) == 0xC0 && (in[i + 1] & 0xC0) == 0x80) {
      const int16_t code = fast[((in[i] & 0x1F) << 6) | (in[i + 1] & 0x3F)];
      if (code >= 0) {
        out[o++] = static_cast<uint8_t>(code);
        i += 2;
        continue;
      }
    }
    break;
  }
  return {i, o};
}

}  // namespace

void PrepareUtf8Decode(Utf8DecodeRec& d) {
  // The character set's codes; a UTF-8 text takes the control codes' glyphs as extra characters
  // (the long way), its nearest characters take them as they are. Lendable codes go the long way:
  // a reading without a scan notes them, and one may be lent.
  static const auto table = [](bool nearest) {
    std::vector<int16_t> t(0x800, -1);
    for (char32_t ch = 0x80; ch < 0x800; ++ch) {
      const int code = CodeOf(ch);
      if (code >= 0 && !IsLendable(code) && (nearest || !IsControl(static_cast<uint32_t>(code)))) {
        t[ch] = static_cast<int16_t>(code);
      }
    }
    return t;
  };
  static const std::vector<int16_t> own = table(false), nearest = table(true);
  d.Fast = d.Nearest ? nearest.data() : own.data();
}

void NoteLineEnd(Utf8DecodeRec& d, bool first, uint8_t before) {
  if (!first && before == kCr) {
    ++d.CrLfEnds;
    // LF ends were taken; CR LF ends before any of them would have made it a CR LF text.
    if (!d.CrLf && d.PlainLfEnds == 0) d.Stop = Utf8Stop::Rescan;
  } else {
    (!first && before == kTab ? d.TabLfEnds : d.PlainLfEnds) += 1;
    if (d.CrLf) d.Stop = Utf8Stop::Rescan;
  }
}

Utf8PieceRec DecodeUtf8Piece(Utf8DecodeRec& d, const uint8_t* in, int32_t n, uint8_t* out,
                             int32_t* lineEnds) {
  int32_t o = 0, ends = 0;
  int32_t lineFrom = 0;  // where the bytes of the line being read start in this piece
  d.Kept.clear();
  // The fast paths put codes without counting columns: d.Col is the column of out[colFrom], and
  // Sync brings it (and LineEndsBlank) up to out[o] before anything that needs them.
  int32_t colFrom = 0;
  auto sync = [&] {
    if (o > colFrom) {
      d.Col += o - colFrom;
      d.LineEndsBlank = out[o - 1] == kBlank;
      colFrom = o;
    }
  };
  // The line end at in[at]; crBefore: a CR held before it belongs to it.
  auto endLine = [&](int32_t at, bool crBefore) {
    sync();
    if (d.Checking) NoteLineEnd(d, at == 0 && !d.AnyBytes, crBefore ? kCr : at > 0 ? in[at - 1] : d.Prev);
    if (d.KeepLines) {
      if (LineToKeep(d)) {
        d.Line.append(reinterpret_cast<const char*>(in + lineFrom), static_cast<size_t>(at - lineFrom));
        if (d.CrLf && !d.Line.empty() && d.Line.back() == static_cast<char>(kCr)) d.Line.pop_back();
        d.Kept.emplace_back(ends, std::move(d.Line));
      }
      d.Line.clear();
    }
    lineEnds[ends++] = o;
    d.Col = 1;
    colFrom = o;
    d.LineKeep = false;
    d.LineEndsBlank = false;
    lineFrom = at + 1;
  };
  const int16_t* fast = d.Fast;
  int32_t i = 0;
  while (i < n && d.Stop == Utf8Stop::None) {
    if (d.CarryLen == 0 && !d.HeldCr) {
      const FastRunRec run = FastCodes(in, i, n, out, o, fast);
      i = run.In;
      o = run.Out;
      if (i >= n) break;
    }
    // The long way, one step: a character the last piece cut short, a CR held, a line end, a
    // control character, any other character.
    sync();
    const uint8_t b = in[i];
    if (d.CarryLen > 0) {
      d.Carry[d.CarryLen++] = b;
      ++i;
      const Utf8StepRec step = Utf8Decode(d.Carry, static_cast<size_t>(d.CarryLen));
      if (step.Status == Utf8Status::Cut) continue;
      i -= d.CarryLen - step.Used;  // bytes that broke it off are read again
      d.CarryLen = 0;
      PutStep(d, step, out, o);
    } else if (d.HeldCr) {
      d.HeldCr = false;
      if (b == kLf) {
        endLine(i++, true);
        continue;
      }
      PutChar(d, kCr, out, o);
    } else if (b == kLf) {
      endLine(i++, false);
    } else if (b == kCr && d.CrLf) {
      d.HeldCr = true;
      ++i;
    } else if (b < 0x80) {
      PutChar(d, b, out, o);
      ++i;
    } else {
      const Utf8StepRec step = Utf8Decode(in + i, static_cast<size_t>(n - i));
      if (step.Status == Utf8Status::Cut) {
        std::memcpy(d.Carry, in + i, static_cast<size_t>(step.Used));
        d.CarryLen = step.Used;
        i = n;
      } else {
        PutStep(d, step, out, o);
        i += step.Used;
      }
    }
    colFrom = o;
  }
  sync();
  if (d.KeepLines && lineFrom < n) {
    d.Line.append(reinterpret_cast<const char*>(in + lineFrom), static_cast<size_t>(n - lineFrom));
  }
  if (n > 0) {
    d.Prev = in[n - 1];
    d.AnyBytes = true;
  }
  return {o, ends};
}

int32_t FinishUtf8Decode(Utf8DecodeRec& d, uint8_t* out) {
  int32_t o = 0;
  if (d.CarryLen > 0 && d.Checking) d.Stop = Utf8Stop::NotUtf8;  // the file ends within a character
  if (d.HeldCr) {
    d.HeldCr = false;
    PutChar(d, kCr, out, o);
  }
  return o;
}

std::string DecodeUtf8Line(const std::string& bytes) {
  Utf8DecodeRec d;
  PrepareUtf8Decode(d);
  std::string codes(bytes.size() * kTabStop + 1, ' ');
  int32_t end = 0;
  Utf8PieceRec piece = DecodeUtf8Piece(d, reinterpret_cast<const uint8_t*>(bytes.data()),
                                       static_cast<int32_t>(bytes.size()),
                                       reinterpret_cast<uint8_t*>(codes.data()), &end);
  codes.resize(static_cast<size_t>(piece.Codes));
  while (!codes.empty() && codes.back() == ' ') codes.pop_back();
  return codes;
}

int32_t EncodeUtf8(uint8_t code, uint8_t* out) {
  if (code < 0x80) {  // ASCII and the control bytes are themselves
    out[0] = code;
    return 1;
  }
  return Utf8Encode(Utf8CharOfCode(code), out);
}

std::string OwnToUtf8(const std::string& own) {
  std::string out;
  out.reserve(own.size() + own.size() / 2);
  bool lineOpen = false;  // characters since the last line end
  for (char c : own) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b == kEof) break;
    if (b == kCr) continue;
    if (b == kLf) {
      out += '\n';
      lineOpen = false;
      continue;
    }
    if (b == kTab) continue;  // the word-wrap mark: the LF after it ends the line
    // The own form's codes are the character set's glyphs, the control codes' among them.
    AppendUtf8(out, kCharsetUnicode[b]);
    lineOpen = true;
  }
  if (lineOpen) out += '\n';
  return out;
}

bool Utf8ToOwn(const std::string& utf8, std::string& own, int32_t& badLine, int32_t& badCol) {
  own.clear();
  int32_t line = 1, col = 1;
  size_t i = 0;
  while (i < utf8.size()) {
    const Utf8StepRec step = Utf8Decode(utf8, i);
    const bool ok = step.Status == Utf8Status::Char;
    const char32_t ch = step.Char;
    if (ok && ch == kLf) {
      // A line end; the last line's own end is not written (the end marks follow it).
      if (i + 1 < utf8.size()) own += "\r\n";
      ++line;
      col = 1;
      i += 1;
      continue;
    }
    if (ok && ch == kCr) {  // CR LF ends read as LF ends
      i += 1;
      continue;
    }
    if (ok && ch == kTab) {  // blanks up to the next tab stop
      do {
        own += ' ';
        ++col;
      } while ((col - 1) % kTabStop != 0);
      i += 1;
      continue;
    }
    int code = ok ? CodeOf(ch) : -1;
    if (code < 0 || ch == kEof) {
      badLine = line;
      badCol = col;
      own.clear();
      return false;
    }
    own += static_cast<char>(code);
    ++col;
    i += static_cast<size_t>(step.Used);
  }
  own += "\x1a\x1a";
  return true;
}
