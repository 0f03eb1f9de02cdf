// Readers for the committed data behind the generated tables and support files: glyph files
// (data/glyphs/*.txt) and the character set (data/charset.txt). Shared by the generators in
// tools/. Malformed data stops the build with the file, the line and what is wrong.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace gen {

[[noreturn]] inline void Fail(const std::string& file, int line, const std::string& what) {
  if (line > 0) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), what.c_str());
  }
  std::exit(1);
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, 0, "cannot be read");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// A whole decimal number in [lo, hi], or a failure naming what it is.
inline int ParseNumber(const std::string& text, int lo, int hi, const std::string& file, int line,
                       const std::string& what) {
  if (text.empty() || text.size() > 9) Fail(file, line, "bad " + what + " \"" + text + "\"");
  int base = 10;
  size_t start = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    start = 2;
  }
  int value = 0;
  for (size_t i = start; i < text.size(); ++i) {
    char c = text[i];
    int d = c >= '0' && c <= '9'   ? c - '0'
            : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
    if (d < 0) Fail(file, line, "bad " + what + " \"" + text + "\"");
    value = value * base + d;
  }
  if (value < lo || value > hi) {
    Fail(file, line, what + " " + text + " is outside " + std::to_string(lo) + "-" +
                         std::to_string(hi));
  }
  return value;
}

// "U+XXXX": a Unicode scalar value.
inline char32_t ParseCodePoint(const std::string& text, const std::string& file, int line) {
  if (text.size() < 6 || text.size() > 8 || text[0] != 'U' || text[1] != '+') {
    Fail(file, line, "expected U+XXXX, found \"" + text + "\"");
  }
  uint32_t v = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    char c = text[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) Fail(file, line, "bad code point \"" + text + "\" (upper-case hex digits)");
    v = v * 16 + static_cast<uint32_t>(d);
  }
  if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) Fail(file, line, "not a character: " + text);
  return static_cast<char32_t>(v);
}

// One UTF-8 character making up the whole of `text`.
inline bool DecodeOneUtf8(const std::string& text, char32_t& out) {
  if (text.empty()) return false;
  auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  size_t n = b(0) < 0x80 ? 1 : (b(0) & 0xE0) == 0xC0 ? 2 : (b(0) & 0xF0) == 0xE0 ? 3
             : (b(0) & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || text.size() != n) return false;
  uint32_t v = n == 1 ? b(0) : n == 2 ? b(0) & 0x1F : n == 3 ? b(0) & 0x0F : b(0) & 0x07;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return false;
    v = (v << 6) | (b(i) & 0x3F);
  }
  out = static_cast<char32_t>(v);
  return true;
}

// A glyph file: "font 8xH" once, then for each code a "code N ..." line followed by H rows of
// eight '.' (off) or '#' (on). Blank lines and lines starting with '#' between glyphs are
// comments. Each row becomes one byte, most significant bit = leftmost pixel.
struct GlyphFile {
  int Height = 0;
  std::map<int, std::vector<uint8_t>> Glyphs;
};

inline GlyphFile ReadGlyphFile(const std::string& path, int height, int firstCode, int lastCode) {
  GlyphFile f;
  std::vector<std::string> lines = ReadLines(path);
  int code = -1;
  int codeLine = 0;
  std::vector<uint8_t> rows;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    int n = static_cast<int>(i) + 1;
    if (code >= 0) {
      if (line.size() != 8 || line.find_first_not_of(".#") != std::string::npos) {
        Fail(path, n, "code " + std::to_string(code) + ": expected a row of eight '.' or '#', found \"" +
                          line + "\"");
      }
      uint8_t byte = 0;
      for (int x = 0; x < 8; ++x) {
        if (line[x] == '#') byte |= static_cast<uint8_t>(0x80 >> x);
      }
      rows.push_back(byte);
      if (static_cast<int>(rows.size()) == height) {
        f.Glyphs[code] = rows;
        code = -1;
      }
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w = Words(line);
    if (w[0] == "font") {
      if (f.Height != 0) Fail(path, n, "second \"font\" line");
      if (w.size() != 2 || w[1] != "8x" + std::to_string(height)) {
        Fail(path, n, "expected \"font 8x" + std::to_string(height) + "\"");
      }
      f.Height = height;
      continue;
    }
    if (w[0] != "code" || w.size() < 2) Fail(path, n, "expected \"code N\", found \"" + line + "\"");
    if (f.Height == 0) Fail(path, n, "glyph before the \"font 8x" + std::to_string(height) + "\" line");
    code = ParseNumber(w[1], firstCode, lastCode, path, n, "code");
    if (f.Glyphs.count(code)) Fail(path, n, "code " + w[1] + " given twice");
    codeLine = n;
    rows.clear();
  }
  if (code >= 0) {
    Fail(path, codeLine, "code " + std::to_string(code) + " has " + std::to_string(rows.size()) +
                             " of its " + std::to_string(height) + " rows");
  }
  if (f.Height == 0) Fail(path, 0, "no \"font 8x" + std::to_string(height) + "\" line");
  return f;
}

// The glyphs for every code of [first, last], which the file must hold.
inline std::vector<uint8_t> GlyphTable(const GlyphFile& f, const std::string& path, int first,
                                       int last) {
  std::vector<uint8_t> table;
  for (int c = first; c <= last; ++c) {
    auto it = f.Glyphs.find(c);
    if (it == f.Glyphs.end()) Fail(path, 0, "no glyph for code " + std::to_string(c));
    table.insert(table.end(), it->second.begin(), it->second.end());
  }
  return table;
}

// data/charset.txt: a line "code U+XXXX [character]" for every code 0-255, in any order.
inline std::array<char32_t, 256> ReadCharset(const std::string& path) {
  std::array<char32_t, 256> table{};
  std::array<bool, 256> seen{};
  std::map<char32_t, int> codeOf;
  std::vector<std::string> lines = ReadLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    int n = static_cast<int>(i) + 1;
    std::vector<std::string> w = Words(lines[i]);
    if (w.empty() || w[0][0] == '#') continue;
    if (w.size() < 2 || w.size() > 3) Fail(path, n, "expected \"code U+XXXX [character]\"");
    int code = ParseNumber(w[0], 0, 255, path, n, "code");
    char32_t u = ParseCodePoint(w[1], path, n);
    if (w.size() == 3) {
      char32_t shown = 0;
      if (!DecodeOneUtf8(w[2], shown) || shown != u) {
        Fail(path, n, "the character shown does not match " + w[1]);
      }
    }
    if (seen[code]) Fail(path, n, "code " + w[0] + " given twice");
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) Fail(path, n, w[1] + " is a control character");
    // Code 0 is drawn blank: it shares the space with code 32, every other character is unique.
    if (code != 0 && codeOf.count(u)) {
      Fail(path, n, w[1] + " is already code " + std::to_string(codeOf[u]));
    }
    if (code != 0) codeOf[u] = code;
    seen[code] = true;
    table[code] = u;
  }
  for (int c = 0; c < 256; ++c) {
    if (!seen[c]) Fail(path, 0, "no character for code " + std::to_string(c));
  }
  if (table[0] != U' ') Fail(path, 0, "code 0 must be drawn blank (U+0020)");
  return table;
}

inline std::string ByteArray(const std::vector<uint8_t>& bytes, int perLine) {
  std::string out;
  char buf[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "0x%02X,", bytes[i]);
    out += (i % perLine == 0) ? "\n    " : " ";
    out += buf;
  }
  return out;
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) Fail(path, 0, "cannot be written");
}

}  // namespace gen
