// The terminal's character set: found in the locale, made into a table through iconv.
#include "platform/terminal/terminal_encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <bit>
#include <cstdlib>

#include "platform/charset.h"
#include "platform/utf8.h"

namespace {

// Characters looked up in a set whose characters take more than one byte (the one-byte sets
// are read whole, byte by byte): Latin-1 and Latin Extended-A, Greek, Cyrillic, punctuation,
// letterlike signs, arrows, mathematical signs, box drawing, blocks and shapes. The editor's
// own characters are looked up as well.
struct Range {
  char32_t First, Last;
};
constexpr Range kRepertoire[] = {
    {0x00A0, 0x017F}, {0x0370, 0x03FF}, {0x0400, 0x052F}, {0x2010, 0x206F},
    {0x20A0, 0x20BF}, {0x2100, 0x214F}, {0x2190, 0x21FF}, {0x2200, 0x22FF},
    {0x2300, 0x23FF}, {0x2500, 0x25FF}, {0x2600, 0x26FF},
};

// The whole of `in` through the converter, reset before and after; false when it does not
// convert whole.
bool Convert(iconv_t cd, const std::string& in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buf[64];
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char* dst = buf;
  size_t room = sizeof buf;
  size_t r = iconv(cd, &src, &left, &dst, &room);
  if (r == static_cast<size_t>(-1) || left != 0) return false;
  if (r > 0) return false;  // an inexact ("transliterated") conversion is none
  if (iconv(cd, nullptr, nullptr, &dst, &room) == static_cast<size_t>(-1)) return false;
  out.assign(buf, static_cast<size_t>(dst - buf));
  return true;
}

// The one character UTF-32 (host order) bytes hold, or 0.
char32_t OneChar(const std::string& utf32) {
  if (utf32.size() != sizeof(char32_t)) return 0;
  char32_t c = 0;
  for (size_t k = 0; k < sizeof c; ++k) {
    reinterpret_cast<unsigned char*>(&c)[k] = static_cast<unsigned char>(utf32[k]);
  }
  return c;
}

void AddPair(TerminalEncoding& e, char32_t c, const std::string& bytes) {
  if (c < 0x80 || bytes.empty()) return;
  if (static_cast<unsigned char>(bytes[0]) < 0x80) return;  // such a set is not ASCII-compatible
  // The first way a character is written stays; a second byte string for it still reads as it.
  e.Bytes.emplace(c, bytes);
  e.Chars.emplace(bytes, c);
  if (bytes.size() > e.Longest) e.Longest = bytes.size();
}

std::string Upper(std::string s) {
  for (char& ch : s) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  }
  return s;
}

const char* FirstSet(const char* const* names) {
  for (; *names != nullptr; ++names) {
    const char* v = std::getenv(*names);
    if (v != nullptr && *v != '\0') return v;
  }
  return nullptr;
}

}  // namespace

std::string LocaleCodeset() {
  // The locale is looked at without being made the program's own: the editor keeps the C
  // locale's rules for everything else.
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (loc != static_cast<locale_t>(nullptr)) {
    std::string set = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    return set;
  }
  static const char* const kNames[] = {"LC_ALL", "LC_CTYPE", "LANG", nullptr};
  const char* name = FirstSet(kNames);
  if (name == nullptr) return {};
  std::string s = name;
  size_t dot = s.find('.');
  if (dot == std::string::npos) return {};
  s = s.substr(dot + 1);
  size_t at = s.find('@');
  if (at != std::string::npos) s.resize(at);
  return s;
}

bool CodesetNeedsTable(const std::string& codeset) {
  std::string u = Upper(codeset);
  std::string plain;
  for (char ch : u) {
    if (ch != '-' && ch != '_') plain += ch;
  }
  if (plain.empty() || plain == "UTF8") return false;
  return !(plain == "ANSIX3.41968" || plain == "ASCII" || plain == "USASCII" || plain == "C" ||
           plain == "POSIX" || plain == "646" || plain == "ISO646US");
}

bool BuildTerminalEncoding(const std::string& codeset, TerminalEncoding& e) {
  e = TerminalEncoding{};
  // Host byte order, no byte-order mark.
  const char* utf32 = (std::endian::native == std::endian::little) ? "UTF-32LE" : "UTF-32BE";
  iconv_t toChar = iconv_open(utf32, codeset.c_str());
  iconv_t toSet = iconv_open(codeset.c_str(), "UTF-8");
  bool ok = toChar != reinterpret_cast<iconv_t>(-1) && toSet != reinterpret_cast<iconv_t>(-1);
  if (ok) {
    // ASCII passes unchanged both ways.
    for (int b = 32; b < 127 && ok; ++b) {
      std::string out;
      std::string one(1, static_cast<char>(b));
      ok = Convert(toSet, one, out) && out == one;
    }
  }
  if (ok) {
    e.Name = codeset;
    // Every byte of a one-byte set; the lead bytes of a wider set decode to nothing alone.
    for (int b = 0x80; b < 0x100; ++b) {
      std::string bytes(1, static_cast<char>(b)), out;
      if (Convert(toChar, bytes, out)) AddPair(e, OneChar(out), bytes);
    }
    auto look = [&](char32_t c) {
      if (c < 0x80 || e.Bytes.count(c) != 0) return;
      std::string bytes;
      if (Convert(toSet, Utf8Of(c), bytes)) AddPair(e, c, bytes);
    };
    for (const Range& r : kRepertoire) {
      for (char32_t c = r.First; c <= r.Last; ++c) look(c);
    }
    for (int code = 0; code < 256; ++code) look(kCharsetUnicode[code]);
  }
  if (toChar != reinterpret_cast<iconv_t>(-1)) iconv_close(toChar);
  if (toSet != reinterpret_cast<iconv_t>(-1)) iconv_close(toSet);
  if (!ok) e = TerminalEncoding{};
  return ok;
}

void AppendTerminalChar(std::string& out, const TerminalEncoding* e, char32_t c) {
  if (e == nullptr) {
    AppendUtf8(out, c);
    return;
  }
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  auto it = e->Bytes.find(c);
  if (it == e->Bytes.end()) {
    out += kMissingGlyph;
  } else {
    out += it->second;
  }
}

CharStep DecodeTerminalChar(const TerminalEncoding& e, std::string_view buf, size_t i,
                            char32_t& c, size_t& used) {
  used = 1;
  for (size_t n = 1; n <= e.Longest; ++n) {
    if (i + n > buf.size()) return CharStep::Incomplete;
    std::string part(buf.substr(i, n));
    auto it = e.Chars.lower_bound(part);
    if (it == e.Chars.end() || it->first.compare(0, n, part) != 0) return CharStep::Dropped;
    if (it->first.size() == n) {
      c = it->second;
      used = n;
      return CharStep::Character;
    }
  }
  return CharStep::Dropped;
}
