// Name rules of the DOS layer: the 8.3 form, NAME~N.EXT aliases and the wildcard masks of find
// first / find next. Pure functions on byte strings.
#pragma once

#include <array>
#include <string>

std::string AsciiUpper(std::string s);
std::string AsciiLower(std::string s);
bool SameIgnoringCase(const std::string& a, const std::string& b);

// A valid DOS name: 1-8 name characters, optionally "." and 1-3 more; capitals, digits and
// ! # $ % & ' ( ) - @ ^ _ ` { } ~ only.
bool IsValid83(const std::string& name);

// The alias a host name gets with number n (n >= 1): its first name characters, "~", n and the
// first three characters of its extension, in capitals ("Long name.text", 1 -> LONGNA~1.TEX).
std::string MakeAlias(const std::string& hostName, int n);

// A find mask in the 11-character form DOS compares names with (name padded to 8, extension to
// 3, "*" filled with "?"). "*" alone matches names without an extension, "*.*" every name.
using FcbName = std::array<char, 11>;
FcbName ToFcb(const std::string& name);
bool FcbMatches(const FcbName& mask, const FcbName& name);
bool HasWildcards(const std::string& s);
