// UTF-8, the one encoder and decoder of the editor: the file forms, the terminal, the spelling
// encodings, the printer's titles and the host's names all go through these.
//
// The one validity rule is standard UTF-8: a character is one to four bytes as the Unicode
// standard's table of well-formed sequences has them; an overlong form (C0 80 for U+0000, E0 80
// 80 ...), a surrogate (U+D800-U+DFFF, ED A0 80 ...) and anything above U+10FFFF (F4 90 80 80 and
// the leads F5-FF) are no characters. An invalid sequence gives no character: the decoder says
// Invalid and how many bytes it spans, the longest start of a well-formed sequence there (at
// least the one byte), so that the bytes after it are read on as themselves. Each caller says
// what it makes of it (a U+FFFD, a "?", a refused file); the encoder never writes one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

constexpr int32_t kUtf8MaxBytes = 4;           // the longest character
constexpr char32_t kUtf8LastChar = 0x10FFFF;   // the greatest character there is
constexpr char32_t kUtf8Replacement = 0xFFFD;  // what the encoder writes for a non-character

// Whether ch is a character UTF-8 can hold: at most U+10FFFF and no surrogate.
constexpr bool Utf8Encodable(char32_t ch) {
  return ch <= kUtf8LastChar && (ch < 0xD800 || ch > 0xDFFF);
}

// The bytes of character ch into out (room for kUtf8MaxBytes); yields their count. A value that
// is no character (a surrogate, above U+10FFFF) is written as U+FFFD.
inline int32_t Utf8Encode(char32_t ch, uint8_t* out) {
  if (ch < 0x80) {
    out[0] = static_cast<uint8_t>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<uint8_t>(0xC0 | (ch >> 6));
    out[1] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (!Utf8Encodable(ch)) ch = kUtf8Replacement;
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

// The same appended to a string.
inline void AppendUtf8(std::string& out, char32_t ch) {
  uint8_t bytes[kUtf8MaxBytes];
  const int32_t n = Utf8Encode(ch, bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

inline std::string Utf8Of(char32_t ch) {
  std::string s;
  AppendUtf8(s, ch);
  return s;
}

// What a lead byte starts: the bytes of its sequence (0: it leads none), the bits it gives the
// character and the range its second byte must lie in (the rest are 80-BF). The narrower second
// ranges are what leave out the overlong forms (E0, F0), the surrogates (ED) and what lies above
// U+10FFFF (F4).
struct Utf8LeadRec {
  uint8_t Length = 0;
  uint8_t Bits = 0;
  uint8_t SecondLow = 0x80, SecondHigh = 0xBF;
};

inline constexpr std::array<Utf8LeadRec, 256> kUtf8Leads = [] {
  std::array<Utf8LeadRec, 256> t{};
  for (int b = 0; b < 0x80; ++b) t[b] = {1, static_cast<uint8_t>(b), 0x80, 0xBF};
  for (int b = 0xC2; b <= 0xDF; ++b) t[b] = {2, static_cast<uint8_t>(b & 0x1F), 0x80, 0xBF};
  for (int b = 0xE0; b <= 0xEF; ++b) t[b] = {3, static_cast<uint8_t>(b & 0x0F), 0x80, 0xBF};
  for (int b = 0xF0; b <= 0xF4; ++b) t[b] = {4, static_cast<uint8_t>(b & 0x07), 0x80, 0xBF};
  t[0xE0].SecondLow = 0xA0;   // below: an overlong form of U+0000-U+07FF
  t[0xED].SecondHigh = 0x9F;  // above: the surrogates
  t[0xF0].SecondLow = 0x90;   // below: an overlong form of U+0000-U+FFFF
  t[0xF4].SecondHigh = 0x8F;  // above: beyond U+10FFFF
  return t;
}();

enum class Utf8Status : uint8_t {
  Char,     // a character, in Used bytes
  Invalid,  // Used bytes that make no character (see the rule above)
  Cut,      // all the bytes there are (Used of them) start a character the end cut short
};

struct Utf8StepRec {
  char32_t Char = 0;  // the character, when Status is Char
  int32_t Used = 0;   // bytes taken: 1-4 (none only for no bytes at all)
  Utf8Status Status = Utf8Status::Invalid;
};

// The character the n bytes at `in` start with. A caller that reads a stream in pieces keeps a
// Cut sequence until more bytes come (or, at the end, takes it as Invalid).
inline Utf8StepRec Utf8Decode(const uint8_t* in, size_t n) {
  if (n == 0) return {0, 0, Utf8Status::Cut};
  const uint8_t b = in[0];
  if (b < 0x80) return {b, 1, Utf8Status::Char};
  const Utf8LeadRec& lead = kUtf8Leads[b];
  if (lead.Length == 0) return {0, 1, Utf8Status::Invalid};
  char32_t ch = lead.Bits;
  for (int32_t k = 1; k < lead.Length; ++k) {
    if (static_cast<size_t>(k) >= n) return {0, k, Utf8Status::Cut};
    const uint8_t c = in[k];
    const uint8_t low = k == 1 ? lead.SecondLow : 0x80, high = k == 1 ? lead.SecondHigh : 0xBF;
    if (c < low || c > high) return {0, k, Utf8Status::Invalid};
    ch = (ch << 6) | (c & 0x3F);
  }
  return {ch, lead.Length, Utf8Status::Char};
}

inline Utf8StepRec Utf8Decode(const std::string& s, size_t at) {
  return Utf8Decode(reinterpret_cast<const uint8_t*>(s.data()) + at, s.size() - at);
}

// How many bytes from `in` on (at most n) are ASCII, eight at a time: the fast path past the
// plain runs of a text.
inline size_t Utf8AsciiRun(const uint8_t* in, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  while (i < n && in[i] < 0x80) ++i;
  return i;
}
