// The 8.3 name rules, aliases and find masks.
#include "platform/dos_names.h"

#include <cstdint>
#include <string_view>

namespace {

// Checks and converts file names for the DOS 8.3 form by string work alone, touching neither the
// disk nor shared state. Names that do not fit get a numbered alias, while names and find masks
// are spread over eight base and three extension positions so that matching is a comparison
// position by position. Case changes cover ASCII letters only.
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";
constexpr size_t kBaseLen = 8;
constexpr size_t kExtLen = 3;

// Lower-case letters fail, so a caller that wants case ignored must convert to capitals first.
bool IsNameChar(uint8_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return kNamePunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

bool AllNameChars(std::string_view s) {
  for (char c : s)
    if (!IsNameChar(static_cast<uint8_t>(c))) return false;
  return true;
}

// The characters of part that an alias keeps: capitals of letters, digits and the allowed
// punctuation as they are; blanks and dots dropped; a multi-byte character as one "_", any other
// character as "_".
std::string AliasChars(std::string_view part) {
  std::string out;
  for (char ch : part) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    // 0x80 to 0xBF are UTF-8 continuation bytes; dropping them leaves the lead byte alone to
    // become the "_".
    if (c == ' ' || c == '.' || (c >= 0x80 && c < 0xC0)) continue;
    out += IsNameChar(c) ? static_cast<char>(c) : '_';
  }
  return out;
}

}  // namespace

std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b);
}

// A second dot falls into the extension and is refused there, as a dot is no name character. "A."
// fails for its empty extension, ".." for its empty base.
bool IsValid83(const std::string& name) {
  size_t dot = name.find('.');
  std::string_view base = std::string_view(name).substr(0, dot);
  if (base.empty() || base.size() > kBaseLen || !AllNameChars(base)) return false;
  if (dot == std::string::npos) return true;
  std::string_view ext = std::string_view(name).substr(dot + 1);
  return !ext.empty() && ext.size() <= kExtLen && AllNameChars(ext);
}

// Does not check that the alias is free; the caller varies n. "My Report.final.docx" splits at its
// last dot, so n = 1 gives MYREPO~1.DOC and n = 12 gives MYREP~12.DOC.
std::string MakeAlias(const std::string& hostName, int n) {
  std::string_view name = hostName;
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  size_t dot = name.rfind('.');
  std::string base = AliasChars(name.substr(0, dot));
  std::string ext = dot == std::string_view::npos ? "" : AliasChars(name.substr(dot + 1));
  if (base.empty()) base.push_back('_');
  std::string number = std::to_string(n);
  // Compared before subtracting because the sizes are unsigned and would wrap.
  size_t keep = kBaseLen > number.size() + 1 ? kBaseLen - number.size() - 1 : 1;
  std::string alias = base.substr(0, keep);
  alias.push_back('~');
  alias.append(number);
  if (!ext.empty()) {
    alias.push_back('.');
    alias.append(ext, 0, kExtLen);
  }
  return alias;
}

FcbName ToFcb(const std::string& name) {
  FcbName out;
  out.fill(' ');
  size_t dot = name.find('.');
  auto fill = [&](std::string_view part, size_t at, size_t len) {
    for (size_t i = 0; i < part.size() && i < len; ++i) {
      // A star fills the rest of its own part and ends it: "A*B.C" becomes A, seven "?", C and two
      // blanks.
      if (part[i] == '*') {
        for (size_t j = i; j < len; ++j) out[at + j] = '?';
        return;
      }
      char c = part[i];
      out[at + i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  };
  fill(std::string_view(name).substr(0, dot), 0, kBaseLen);
  if (dot != std::string::npos) fill(std::string_view(name).substr(dot + 1), kBaseLen, kExtLen);
  return out;
}

// A "?" also matches the blank padding, so "A?.TXT" finds A.TXT. The mask "*" leaves the extension
// blank and so matches only names without one.
bool FcbMatches(const FcbName& mask, const FcbName& name) {
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }
