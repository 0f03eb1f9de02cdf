// The typed pattern as PCRE2 is given it. Only ranges in a character class change: a range with
// an end at code 128 or above (a Russian letter) becomes the runs of codes between its ends,
// leaving out the box-drawing codes 176-223 that lie between the two runs of small letters
// unless an end is one of them. Everything else goes as typed.
#include <cstdio>

#include "search/regex_match.h"

namespace {

constexpr int kGraphicsFirst = 176;  // the box-drawing codes between the small letters' runs
constexpr int kGraphicsLast = 223;

bool IsGraphics(int c) { return c >= kGraphicsFirst && c <= kGraphicsLast; }

class Writer {
 public:
  explicit Writer(RegexSourceRec& out) : out_(out) {}
  void Put(const std::string& bytes, int32_t from) {
    out_.Pattern += bytes;
    out_.Origin.insert(out_.Origin.end(), bytes.size(), from);
  }
  void Put(char c, int32_t from) { Put(std::string(1, c), from); }

 private:
  RegexSourceRec& out_;
};

std::string Hex(int c) {
  char b[12];
  std::snprintf(b, sizeof b, "\\x{%X}", static_cast<unsigned>(c));
  return b;
}

// The codes lo..hi as runs of a class, the box-drawing codes left out unless an end is one.
std::string RangeRuns(int lo, int hi) {
  const bool keepGraphics = IsGraphics(lo) || IsGraphics(hi);
  std::string runs;
  for (int c = lo; c <= hi;) {
    if (!keepGraphics && IsGraphics(c)) {
      ++c;
      continue;
    }
    int end = c;
    while (end + 1 <= hi && (keepGraphics || !IsGraphics(end + 1))) ++end;
    runs += Hex(c);
    if (end > c) {
      runs += '-';
      runs += Hex(end);
    }
    c = end + 1;
  }
  return runs;
}

// The length of the escape at typed[i] (a backslash): the backslash, its letter, and a braced
// argument (\x{..}, \p{..}, \N{..}, \o{..}, \g{..}) when one follows.
size_t EscapeLength(const std::string& typed, size_t i) {
  if (i + 1 >= typed.size()) return typed.size() - i;
  size_t n = 2;
  if (i + 2 < typed.size() && typed[i + 2] == '{') {
    const size_t close = typed.find('}', i + 2);
    n = close == std::string::npos ? typed.size() - i : close - i + 1;
  }
  return n;
}

}  // namespace

RegexSourceRec TranslatePattern(const std::string& typed) {
  RegexSourceRec out;
  Writer w(out);
  const size_t n = typed.size();
  size_t i = 0;
  const auto at = [&](size_t k) { return static_cast<int32_t>(k); };
  while (i < n) {
    const char c = typed[i];
    if (c == '\\' && i + 1 < n && typed[i + 1] == 'Q') {  // \Q ... \E: literal
      const size_t end = typed.find("\\E", i + 2);
      const size_t stop = end == std::string::npos ? n : end + 2;
      for (size_t k = i; k < stop; ++k) w.Put(typed[k], at(k));
      i = stop;
      continue;
    }
    if (c == '\\') {
      const size_t len = EscapeLength(typed, i);
      for (size_t k = i; k < i + len; ++k) w.Put(typed[k], at(k));
      i += len;
      continue;
    }
    if (c != '[') {
      w.Put(c, at(i));
      ++i;
      continue;
    }
    // A character class.
    w.Put(c, at(i++));
    if (i < n && typed[i] == '^') w.Put(typed[i], at(i)), ++i;
    bool first = true;
    while (i < n && (typed[i] != ']' || first)) {
      first = false;
      if (typed[i] == '[' && i + 1 < n && typed[i + 1] == ':') {  // [:alpha:] and the like
        const size_t close = typed.find(":]", i + 2);
        const size_t stop = close == std::string::npos ? i + 1 : close + 2;
        for (size_t k = i; k < stop; ++k) w.Put(typed[k], at(k));
        i = stop;
        continue;
      }
      if (typed[i] == '\\') {
        const size_t len = EscapeLength(typed, i);
        for (size_t k = i; k < i + len; ++k) w.Put(typed[k], at(k));
        i += len;
        continue;
      }
      const int lo = static_cast<uint8_t>(typed[i]);
      const bool range = i + 2 < n && typed[i + 1] == '-' && typed[i + 2] != ']' &&
                         typed[i + 2] != '\\' && typed[i + 2] != '[';
      if (range) {
        const int hi = static_cast<uint8_t>(typed[i + 2]);
        if ((lo >= 128 || hi >= 128) && lo <= hi) {
          w.Put(RangeRuns(lo, hi), at(i));
        } else {
          for (size_t k = i; k < i + 3; ++k) w.Put(typed[k], at(k));
        }
        i += 3;
        continue;
      }
      w.Put(typed[i], at(i));
      ++i;
    }
    if (i < n) w.Put(typed[i], at(i)), ++i;  // the closing bracket
  }
  return out;
}
