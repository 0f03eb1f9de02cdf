// Text between UTF-8 and the legacy encodings iconv knows, for files read and written in one.
#include <errno.h>
#include <iconv.h>

#include <string>

#include "platform/pc.h"
#include "platform/utf8.h"

namespace {

constexpr char kUtf8[] = "UTF-8";
constexpr char kLacking = '?';                  // what a character the target lacks becomes
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD, for bytes that make no character

}  // namespace

bool RecodeKnown(const std::string& name) {
  iconv_t cd = iconv_open(name.c_str(), kUtf8);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  cd = iconv_open(kUtf8, name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

bool Recode(const std::string& from, const std::string& to, const std::string& in,
            std::string& out, int64_t& lacking) {
  out.clear();
  lacking = 0;
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  const bool fromUtf8 = from == kUtf8;
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buffer[16384];
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // A character the target lacks, or bytes that make none: one stand-in, and on.
    ++lacking;
    // From UTF-8: the character the target lacks, or the bytes that make none (the bytes after
    // them are read on).
    size_t skip = 1;
    if (fromUtf8) {
      const Utf8StepRec step = Utf8Decode(reinterpret_cast<const uint8_t*>(src), left);
      skip = step.Used > 0 ? static_cast<size_t>(step.Used) : 1;
    }
    if (skip > left) skip = left;
    src += skip;
    left -= skip;
    if (to == kUtf8) {
      out += kReplacement;
    } else {
      out += kLacking;
    }
  }
  char* dst = buffer;
  size_t room = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &room);  // a stateful encoding's return to its start
  out.append(buffer, static_cast<size_t>(dst - buffer));
  iconv_close(cd);
  return true;
}
