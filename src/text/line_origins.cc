// The kept bytes of lines as they were read.
#include "text/line_origins.h"

#include <unordered_map>

namespace {

// Line record -> its bytes. Records are unique while they live; FreeLine forgets them.
std::unordered_map<const LineRec*, std::string>& Origins() {
  static std::unordered_map<const LineRec*, std::string> origins;
  return origins;
}

}  // namespace

void KeepLineOrigin(const LineRec* line, std::string bytes) { Origins()[line] = std::move(bytes); }

const std::string* LineOrigin(const LineRec* line) {
  auto& o = Origins();
  if (o.empty()) return nullptr;
  auto it = o.find(line);
  return it == o.end() ? nullptr : &it->second;
}

void ForgetLineOrigin(const LineRec* line) {
  auto& o = Origins();
  if (!o.empty()) o.erase(line);
}

void ForgetAllLineOrigins() { Origins().clear(); }

size_t LineOriginCount() { return Origins().size(); }
