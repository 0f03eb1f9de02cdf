// Telling the two file forms apart and converting between them.
#include "files/text_form.h"

#include <algorithm>

#include "platform/charset.h"
#include "platform/pc.h"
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

// The code of a character in the editor's character set, or -1.
int CodeOf(uint32_t ch) { return SetCodeOf(static_cast<char32_t>(ch)); }

// Starts a sequence with its lead byte: the count of continuation bytes it needs, or -1 for a
// byte that cannot lead.
int LeadLength(uint8_t b, uint32_t& ch, uint32_t& min) {
  if (b < 0x80) {
    ch = b;
    min = 0;
    return 0;
  }
  if ((b & 0xE0) == 0xC0) {
    ch = b & 0x1F;
    min = 0x80;
    return 1;
  }
  if ((b & 0xF0) == 0xE0) {
    ch = b & 0x0F;
    min = 0x800;
    return 2;
  }
  if ((b & 0xF8) == 0xF0) {
    ch = b & 0x07;
    min = 0x10000;
    return 3;
  }
  return -1;
}

bool ValidChar(uint32_t ch, uint32_t min) {
  return ch >= min && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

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

void ScanForm(FormScanRec& s, const uint8_t* bytes, int32_t n) {
  if (n <= 0) return;
  // The byte-order mark is told by the first three bytes of the file.
  for (int32_t i = 0; i < n && s.Bytes + i < 3; ++i) {
    const int64_t at = s.Bytes + i;
    s.Bom = (at == 0 || s.Bom) && bytes[i] == kBom[at];
  }
  const int64_t startBytes = s.Bytes;
  uint8_t prev = s.Last;  // the byte before bytes[i]
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t b = bytes[i];
    if (s.Pending == 0 && b < 0x80) {
      if (b == kLf) {
        if (startBytes + i == 0 || prev != kCr) {
          (startBytes + i > 0 && prev == kTab ? s.TabLfEnds : s.PlainLfEnds) += 1;
        } else {
          ++s.CrLfEnds;
        }
      } else if (b == kTab) {
        s.Tabs = true;
      }
      prev = b;
      continue;
    }
    prev = b;
    if (s.Pending > 0) {
      if ((b & 0xC0) != 0x80) {
        s.ValidUtf8 = false;
        s.Pending = 0;
      } else {
        s.Char = (s.Char << 6) | (b & 0x3F);
        if (--s.Pending == 0) {
          if (ValidChar(s.Char, s.Min)) {
            s.Bytes = startBytes + i + 1;  // Character tells the mark by the count
            Character(s, s.Char);
          } else {
            s.ValidUtf8 = false;
          }
        }
        continue;
      }
    }
    uint32_t ch = 0, min = 0;
    int more = LeadLength(b, ch, min);
    if (more <= 0) {
      s.ValidUtf8 = false;  // a byte that cannot lead (an ASCII byte is taken above)
    } else {
      s.Pending = static_cast<uint8_t>(more);
      s.Char = ch;
      s.Min = min;
    }
  }
  s.Bytes = startBytes + n;
  s.BeforeLast = n >= 2 ? bytes[n - 2] : s.Last;
  s.Last = bytes[n - 1];
  s.Empty = false;
}

TextForm FormOf(const FormScanRec& s) {
  if (s.Empty || !s.ValidUtf8 || s.Pending != 0) return TextForm::Own;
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

// Puts one character of a UTF-8 line: its code or codes into out.
inline void PutChar(Utf8DecodeRec& d, uint32_t ch, uint8_t* out, int32_t& o) {
  if (ch == kTab) {
    do {
      out[o++] = kBlank;
      ++d.Col;
    } while ((d.Col - 1) % kTabStop != 0);
    d.LineKeep = true;
    d.LineEndsBlank = true;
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
  int code = Utf8CodeOfChar(static_cast<char32_t>(ch));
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

}  // namespace

Utf8PieceRec DecodeUtf8Piece(Utf8DecodeRec& d, const uint8_t* in, int32_t n, uint8_t* out,
                             int32_t* lineEnds) {
  int32_t o = 0, ends = 0;
  int32_t lineFrom = 0;  // where the bytes of the line being read start in this piece
  d.Kept.clear();
  auto endLine = [&](int32_t at) {
    if (d.KeepLines) {
      d.Line.append(reinterpret_cast<const char*>(in + lineFrom), static_cast<size_t>(at - lineFrom));
      if (d.CrLf && !d.Line.empty() && d.Line.back() == static_cast<char>(kCr)) d.Line.pop_back();
      if (LineToKeep(d)) d.Kept.emplace_back(ends, std::move(d.Line));
      d.Line.clear();
    }
    lineEnds[ends++] = o;
    d.Col = 1;
    d.LineKeep = false;
    d.LineEndsBlank = false;
    lineFrom = at + 1;
  };
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t b = in[i];
    if (d.CarryLen > 0) {
      d.Carry[d.CarryLen++] = b;
      uint32_t ch = 0, min = 0;
      int more = LeadLength(d.Carry[0], ch, min);
      if (d.CarryLen < more + 1) continue;
      for (int32_t k = 1; k < d.CarryLen; ++k) ch = (ch << 6) | (d.Carry[k] & 0x3F);
      d.CarryLen = 0;
      PutChar(d, ch, out, o);
      continue;
    }
    if (d.HeldCr) {
      d.HeldCr = false;
      if (b == kLf) {
        endLine(i);
        continue;
      }
      PutChar(d, kCr, out, o);
    }
    if (b >= 0x20 && b < 0x7F) {
      out[o++] = b;
      ++d.Col;
      d.LineEndsBlank = b == kBlank;
    } else if (b == kLf) {
      endLine(i);
    } else if (b == kCr && d.CrLf) {
      d.HeldCr = true;
    } else if (b < 0x80) {
      PutChar(d, b, out, o);
    } else {
      d.Carry[0] = b;
      d.CarryLen = 1;
    }
  }
  if (d.KeepLines && lineFrom < n) {
    d.Line.append(reinterpret_cast<const char*>(in + lineFrom), static_cast<size_t>(n - lineFrom));
  }
  return {o, ends};
}

int32_t FinishUtf8Decode(Utf8DecodeRec& d, uint8_t* out) {
  int32_t o = 0;
  if (d.HeldCr) {
    d.HeldCr = false;
    PutChar(d, kCr, out, o);
  }
  return o;
}

std::string DecodeUtf8Line(const std::string& bytes) {
  Utf8DecodeRec d;
  std::string codes(bytes.size() * kTabStop + 1, ' ');
  int32_t end = 0;
  Utf8PieceRec piece = DecodeUtf8Piece(d, reinterpret_cast<const uint8_t*>(bytes.data()),
                                       static_cast<int32_t>(bytes.size()),
                                       reinterpret_cast<uint8_t*>(codes.data()), &end);
  codes.resize(static_cast<size_t>(piece.Codes));
  while (!codes.empty() && codes.back() == ' ') codes.pop_back();
  return codes;
}

int32_t Utf8Bytes(char32_t ch, uint8_t* out) {
  if (ch < 0x80) {
    out[0] = static_cast<uint8_t>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<uint8_t>(0xC0 | (ch >> 6));
    out[1] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<uint8_t>(0xE0 | (ch >> 12));
    out[1] = static_cast<uint8_t>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<uint8_t>(0xF0 | (ch >> 18));
  out[1] = static_cast<uint8_t>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<uint8_t>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
  return 4;
}

int32_t EncodeUtf8(uint8_t code, uint8_t* out) {
  if (code < 0x80) {  // ASCII and the control bytes are themselves
    out[0] = code;
    return 1;
  }
  return Utf8Bytes(Utf8CharOfCode(code), out);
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
    uint8_t bytes[4];
    int32_t n = Utf8Bytes(kCharsetUnicode[b], bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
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
    uint32_t ch = 0, min = 0;
    int more = LeadLength(static_cast<uint8_t>(utf8[i]), ch, min);
    bool ok = more >= 0 && i + static_cast<size_t>(more) < utf8.size();
    for (int k = 1; ok && k <= more; ++k) {
      uint8_t c = static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      ch = (ch << 6) | (c & 0x3F);
    }
    ok = ok && ValidChar(ch, min);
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
    i += static_cast<size_t>(more) + 1;
  }
  own += "\x1a\x1a";
  return true;
}
