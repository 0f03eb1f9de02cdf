// Stand-ins for characters the character set lacks.
#include "text/nearest_chars.h"

#include <cstring>

#include "platform/charset.h"
#include "platform/utf8.h"

namespace {

// Turns one character into codes of the editor's set, trying three sources in order: the set
// itself, the kNearest rows, then the two letter tables, with '?' when none has an answer. The
// codes are appended to the caller's string and may be none or several, so lengths before and
// after conversion can differ.
struct NearestRow {
  char32_t Char;
  const char* Text;  // UTF-8, of characters the set has
};

// An empty text drops the character: U+200B appends nothing, where a character without a row or
// letter gives '?'.
constexpr NearestRow kNearest[] = {
    {U'…', "..."},   {U'©', "(c)"},   {U'®', "(R)"},  {U'™', "(TM)"}, {U'–', "-"},
    {U'—', "-"},     {U'―', "-"},     {U'‐', "-"},    {U'‑', "-"},    {U'‒', "-"},
    {U'−', "-"},     {U'“', "\""},    {U'”', "\""},   {U'„', "\""},   {U'‟', "\""},
    {U'″', "\""},    {U'‘', "'"},     {U'’', "'"},    {U'‚', "'"},    {U'‛', "'"},
    {U'′', "'"},     {U'‹', "<"},     {U'›', ">"},    {U'⟨', "<"},    {U'⟩', ">"},
    {U'€', "EUR"},   {U'½', "1/2"},   {U'¼', "1/4"},  {U'¾', "3/4"},  {U'×', "x"},
    {U'‰', "%o"},    {U'¹', "1"},     {U'³', "3"},    {U'¢', "c"},    {U'£', "L"},
    {U'¥', "Y"},     {U'¦', "|"},     {U'¬', "-"},    {U'\u00AD', "-"}, {U'¿', "?"},
    {U'¡', "!"},     {U'‖', "||"},    {U'†', "+"},    {U'‡', "+"},    {U'•', "*"},
    {U'\u2009', " "}, {U'\u2002', " "}, {U'\u2003', " "}, {U'\u202F', " "}, {U'\u200B', ""},
    {U'\uFEFF', ""}, {U'і', "i"},     {U'І', "I"},    {U'ї', "i"},    {U'Ї', "I"},
    {U'є', "е"},     {U'Є', "Е"},     {U'ґ', "г"},    {U'Ґ', "Г"},    {U'ў', "у"},
    {U'Ў', "У"},     {U'ј', "j"},     {U'Ј', "J"},    {U'Æ', "AE"},   {U'æ', "ae"},
    {U'Þ', "Th"},    {U'þ', "th"},    {U'ß', "ss"},   {U'Ĳ', "IJ"},   {U'ĳ', "ij"},
    {U'Œ', "OE"},    {U'œ', "oe"},    {U'Ð', "D"},    {U'ð', "d"},    {U'Ø', "O"},
    {U'ø', "o"},
};

// The plain letters of U+00C0-U+00FF and U+0100-U+017F ('.' where kNearest or nothing holds one).
constexpr char kLatin1[] = "AAAAAA.CEEEEIIII.NOOOOO.OUUUUY.."
                           "aaaaaa.ceeeeiiii.nooooo.ouuuuy.y";
// Indexed by the distance from U+0100: U+0160 is entry 0x60, 'S'.
constexpr char kLatinA[] = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKkkLlLlLlLlLl"
                           "NnNnNnnNnOoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// One entry per code point plus the closing zero; a letter left out would shift all those after
// it.
static_assert(sizeof kLatin1 == 0x40 + 1);
static_assert(sizeof kLatinA == 0x80 + 1);

void AppendUtf8Text(std::string& codes, const char* text) {
  const size_t n = std::strlen(text);
  for (size_t i = 0; i < n;) {
    const Utf8StepRec step = Utf8Decode(reinterpret_cast<const uint8_t*>(text) + i, n - i);
    const int code = step.Status == Utf8Status::Char ? CharsetCode(step.Char) : -1;
    codes += static_cast<char>(code < 0 ? '?' : code);
    i += static_cast<size_t>(step.Used);
  }
}

}  // namespace

void AppendNearest(std::string& codes, char32_t ch) {
  if (int code = CharsetCode(ch); code >= 0) {
    codes += static_cast<char>(code);
    return;
  }
  for (const NearestRow& row : kNearest) {
    if (row.Char == ch) {
      AppendUtf8Text(codes, row.Text);
      return;
    }
  }
  // U+00E9 gives kLatin1[0x29], 'e'. U+00F7 finds '.' there and has no row, so it ends as '?'.
  char plain = '.';
  if (ch >= 0xC0 && ch <= 0xFF) plain = kLatin1[ch - 0xC0];
  if (ch >= 0x100 && ch <= 0x17F) plain = kLatinA[ch - 0x100];
  codes += plain == '.' ? '?' : plain;
}
