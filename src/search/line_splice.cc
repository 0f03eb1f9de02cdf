// One replacement put into a line's buffer.
#include "search/line_splice.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kBlank = ' ';
}  // namespace

bool SpliceMatch(LineRec* line, int32_t p, int32_t len, const std::string& rep, GrowFunction grow) {
  const int32_t r = static_cast<int32_t>(rep.size());
  const int32_t last = LastNonBlank(line);
  int32_t shown = r;
  while (shown > 0 && rep[static_cast<size_t>(shown - 1)] == ' ') --shown;
  const int32_t tail = last >= p + len ? last - (p + len) + 1 : 0;  // characters behind the match
  const int64_t end = tail > 0 ? int64_t{p} + r + tail - 1 : int64_t{p} - 1 + shown;
  if (end > kMaxLineChars || (end > line->Size && !grow(line, static_cast<int32_t>(end)))) {
    return false;
  }
  uint8_t* t = line->Text;
  std::memmove(t + p + r, t + p + len, static_cast<size_t>(tail));
  // The replacement as far as the line reaches: what lies beyond it is blanks anyway.
  std::memcpy(t + p, rep.data(), static_cast<size_t>(std::max(0, std::min(r, line->Size - p + 1))));
  const int32_t after = p + r + tail;  // blanks from here on, up to the old text's end
  const int32_t oldEnd = std::max(last, p + len - 1);
  if (after <= oldEnd) std::memset(t + after, kBlank, static_cast<size_t>(std::min(oldEnd, int32_t{line->Size}) - after + 1));
  return true;
}
