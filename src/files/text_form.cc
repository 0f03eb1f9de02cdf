// Telling the two file forms apart and converting between them.
#include "files/text_form.h"

#include <algorithm>
#include <cstring>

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
  uint8_t prev = i > 0 ? bytes[i - 1] : s.Last;  // the byte before bytes[i]
  while (i < n && s.ValidUtf8) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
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
    prev = bytes[i - 1];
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
      // The reading scanned the file whole first: what it decodes is valid UTF-8.
      d.Carry[d.CarryLen++] = b;
      const Utf8StepRec step = Utf8Decode(d.Carry, static_cast<size_t>(d.CarryLen));
      if (step.Status == Utf8Status::Cut) continue;
      d.CarryLen = 0;
      PutChar(d, step.Status == Utf8Status::Char ? step.Char : kUtf8Replacement, out, o);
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
