// Telling the two file forms apart and converting between them.
#include "files/text_form.h"

#include "platform/charset.h"
#include "platform/pc.h"

TextForm FileForm = TextForm::Own;
bool FileLosesOnSave = false;
TextForm LastReadForm = TextForm::Own;
bool LastReadEmpty = true;
bool LastReadLossy = false;

TextForm NewFileForm() { return DosNewFilesUtf8() ? TextForm::Utf8 : TextForm::Own; }

namespace {

constexpr uint8_t kTab = 0x09, kLf = 0x0A, kCr = 0x0D, kEof = 0x1A;

// The code of a character in the editor's character set, or -1.
int CodeOf(uint32_t ch) { return CharsetCode(static_cast<char32_t>(ch)); }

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

// The character a complete sequence gives, once it is checked: its code for the text.
void Character(FormScanRec& s, uint32_t ch) {
  // Control characters other than tab and line end do not belong in a Linux text: such a file
  // is taken in the own form, byte for byte, as a CR or a 1Ah byte tells.
  if ((ch < 0x20 && ch != kTab && ch != kLf) || ch == 0x7F) {
    s.Forbidden = true;
  } else if (ch == kTab) {
    s.Tabs = true;
  } else if (ch != kLf && CodeOf(ch) < 0) {
    s.Foreign = true;
  }
}

}  // namespace

void ScanForm(FormScanRec& s, const uint8_t* bytes, int32_t n) {
  if (n > 0) {
    s.Empty = false;
    s.Last = bytes[n - 1];
  }
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t b = bytes[i];
    if (s.Pending > 0) {
      if ((b & 0xC0) != 0x80) {
        s.ValidUtf8 = false;
        s.Pending = 0;
      } else {
        s.Char = (s.Char << 6) | (b & 0x3F);
        if (--s.Pending == 0) {
          if (ValidChar(s.Char, s.Min)) {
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
    if (more < 0) {
      s.ValidUtf8 = false;
    } else if (more == 0) {
      Character(s, ch);
    } else {
      s.Pending = static_cast<uint8_t>(more);
      s.Char = ch;
      s.Min = min;
    }
  }
}

TextForm FormOf(const FormScanRec& s) {
  bool utf8 = !s.Empty && s.ValidUtf8 && s.Pending == 0 && !s.Forbidden && !s.Foreign;
  return utf8 ? TextForm::Utf8 : TextForm::Own;
}

Utf8PieceRec DecodeUtf8Piece(Utf8DecodeRec& d, const uint8_t* in, int32_t n, uint8_t* out,
                             int32_t* lineEnds) {
  int32_t o = 0, ends = 0;
  auto put = [&](uint32_t ch) {
    if (ch == kLf) {
      lineEnds[ends++] = o;
      d.Col = 1;
    } else if (ch == kTab) {
      do {
        out[o++] = ' ';
        ++d.Col;
      } while ((d.Col - 1) % kTabStop != 0);
    } else {
      int code = CodeOf(ch);
      out[o++] = static_cast<uint8_t>(code < 0 ? '?' : code);
      ++d.Col;
    }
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
      put(ch);
      continue;
    }
    if (b < 0x80) {
      put(b);
    } else {
      d.Carry[0] = b;
      d.CarryLen = 1;
    }
  }
  return {o, ends};
}

int32_t EncodeUtf8(uint8_t code, uint8_t* out) {
  const uint32_t ch = kCharsetUnicode[code];
  if (ch < 0x80) {
    out[0] = static_cast<uint8_t>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<uint8_t>(0xC0 | (ch >> 6));
    out[1] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
    return 2;
  }
  out[0] = static_cast<uint8_t>(0xE0 | (ch >> 12));
  out[1] = static_cast<uint8_t>(0x80 | ((ch >> 6) & 0x3F));
  out[2] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
  return 3;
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
    uint8_t bytes[3];
    int32_t n = EncodeUtf8(b, bytes);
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
