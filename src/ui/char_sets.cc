// The character sets that line entry accepts.
#include "ui/dialogs.h"

#include "text/extra_chars.h"

DialogsRec Dialogs;

namespace {

struct CodeRange {
  uint8_t First;
  uint8_t Last;
};

// Names as Linux has them: every character of the table but the control codes (which edit the
// line); "/" between names, and the DOS path's own "\\" and ":" too.
constexpr CodeRange kFileNameRanges[] = {{32, 126}, {128, 255}};
// A find mask is a DOS name with "*": the tilde belongs to the NAME~N.EXT aliases the listing
// shows names longer than 8.3 by.
constexpr CodeRange kMaskRanges[] = {{'$', '$'}, {'-', '.'}, {'0', ':'}, {'@', 'Z'},
                                     {'\\', '\\'}, {'_', '_'}, {'~', '~'}, {'*', '*'}};
constexpr CodeRange kTextRanges[] = {{32, 175}, {224, 241}, {252, 253}};
constexpr CodeRange kOptionRanges[] = {{'0', '9'}, {'B', 'B'}, {'G', 'G'}, {'N', 'N'},
                                       {'R', 'R'}, {'U', 'U'}, {'W', 'W'}};

template <size_t N>
void AddRanges(CharSet& set, const CodeRange (&ranges)[N]) {
  for (const CodeRange& r : ranges) {
    for (int c = r.First; c <= r.Last; ++c) set.set(c);
  }
}

}  // namespace

CharSet FileNameChars() {
  CharSet s;
  AddRanges(s, kFileNameRanges);
  return s;
}

CharSet MaskChars() {
  CharSet s;
  AddRanges(s, kMaskRanges);
  return s;
}

CharSet TextChars() {
  CharSet s;
  AddRanges(s, kTextRanges);
  // The codes the text has lent to characters of its own stand for those characters.
  for (int c = 0; c < 256; ++c) {
    if (IsExtraCode(static_cast<uint8_t>(c))) s.set(static_cast<size_t>(c));
  }
  return s;
}

CharSet OptionChars() {
  CharSet s;
  AddRanges(s, kOptionRanges);
  return s;
}
