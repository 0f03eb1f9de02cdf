// The search options string and the word separators.
#include "search/search.h"

namespace {

struct CodeRange {
  uint8_t First;
  uint8_t Last;
};

// Blank and ! " # $ % & ' ( ) * + , - . /, then : ; < = > ? @, [ \ ] ^ _ `, and { | }.
constexpr CodeRange kSeparatorRanges[] = {{32, 47}, {58, 64}, {91, 96}, {123, 125}};

// Each range includes both ends, so {123, 125} sets 123, 124 and 125 but leaves 126, the tilde,
// out.
CharSet SeparatorSet() {
  CharSet s;
  for (const CodeRange& r : kSeparatorRanges) {
    for (int c = r.First; c <= r.Last; ++c) s.set(static_cast<size_t>(c));
  }
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const CharSet WordSeparators = SeparatorSet();

// Only capital letters count, in any order; repeats and other characters are passed over.
SearchSwitches ReadSearchOptions(const std::string& options) {
  SearchSwitches s;
  for (char c : options) {
    switch (c) {
      case 'G': s.Global = true; break;
      case 'B': s.Backward = true; break;
      case 'U': s.IgnoreCase = true; break;
      case 'W': s.WholeWords = true; break;
      case 'N': s.NoQuery = true; break;
      case 'R': s.Regex = true; break;
      default: break;
    }
  }
  // Only the first run of digits gives the count, while letters are read throughout: "G12U3" sets
  // Global and IgnoreCase with a count of 12.
  size_t i = 0;
  while (i < options.size() && !IsDigit(options[i])) ++i;
  int64_t n = 0;
  for (; i < options.size() && IsDigit(options[i]); ++i) {
    n = n * 10 + (options[i] - '0');
    // Stopping here also keeps a long run of digits from overflowing n.
    if (n > kMaxSearchCount) break;  // out of range whatever digits follow
  }
  // No digits, a zero or a number over the limit all give a count of 1.
  s.Count = (n >= 1 && n <= kMaxSearchCount) ? static_cast<int32_t>(n) : 1;
  return s;
}
