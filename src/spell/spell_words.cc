// Finding words in a line for the spelling checker.
#include "spell/spell_words.h"

#include <string_view>

#include "text/extra_chars.h"

namespace {

constexpr uint8_t kPrintingMarkers[] = {2, 3, 19, 23};  // bold, enlarged, underline, new page

bool IsDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }
bool IsLetter(uint8_t ch) { return IsLatinLetter(ch) || IsCyrillicLetter(ch); }
bool IsWordBody(uint8_t ch) { return IsLetter(ch) || IsDigit(ch); }
bool IsJoiner(uint8_t ch) { return ch == '\'' || ch == '-'; }

// The next column after `col` that is not a printing marker (n + 1 at the end).
int32_t SkipMarkers(const uint8_t* text, int32_t n, int32_t col) {
  while (col <= n && IsPrintingMarker(text[col])) ++col;
  return col;
}

bool IsBlank(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 9 || ch == 255; }

// The word lies in a web address or an e-mail address: the blank-free stretch around it holds
// "://" ("https://www.debian.org/doc"), starts with "www." or holds an "@" between two word
// characters ("debian-user@lists.debian.org"). Its parts are names, not words to check.
bool InAddress(const uint8_t* text, int32_t n, const SpellWordRec& word) {
  int32_t first = word.Begin, last = word.End;
  while (first > 1 && !IsBlank(text[first - 1])) --first;
  while (last < n && !IsBlank(text[last + 1])) ++last;
  const std::string_view stretch(reinterpret_cast<const char*>(text + first), static_cast<size_t>(last - first + 1));
  if (stretch.find("://") != std::string_view::npos) return true;
  if (stretch.size() > 4 && (stretch.rfind("www.", 0) == 0 || stretch.rfind("WWW.", 0) == 0)) return true;
  for (size_t at = stretch.find('@'); at != std::string_view::npos; at = stretch.find('@', at + 1)) {
    if (at > 0 && at + 1 < stretch.size() && IsWordBody(static_cast<uint8_t>(stretch[at - 1])) &&
        IsWordBody(static_cast<uint8_t>(stretch[at + 1]))) {
      return true;
    }
  }
  return false;
}

// The run of word characters that starts at `begin` (a word body character).
void ReadRun(const uint8_t* text, int32_t n, int32_t begin, SpellWordRec& word) {
  word.Begin = begin;
  word.Letters.clear();
  bool digits = false, latin = false, cyrillic = false;
  int32_t letters = 0;
  int32_t col = begin;
  for (;;) {
    const uint8_t ch = text[col];
    word.Letters.push_back(static_cast<char>(ch));
    word.End = col;
    if (IsDigit(ch)) digits = true;
    if (IsLatinLetter(ch)) latin = true, ++letters;
    if (IsCyrillicLetter(ch)) cyrillic = true, ++letters;
    int32_t next = SkipMarkers(text, n, col + 1);
    if (next <= n && IsWordBody(text[next])) {
      col = next;
      continue;
    }
    if (next <= n && IsJoiner(text[next])) {
      const int32_t after = SkipMarkers(text, n, next + 1);
      if (after <= n && IsWordBody(text[after])) {
        word.Letters.push_back(static_cast<char>(text[next]));
        col = after;
        continue;
      }
    }
    break;
  }
  word.Script = latin && cyrillic ? WordScript::Mixed
                                  : (cyrillic ? WordScript::Cyrillic : WordScript::Latin);
  word.Checked = !digits && letters > 1 && !InAddress(text, n, word);
}

}  // namespace

bool IsLatinLetter(uint8_t ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || IsExtraLatinLetter(ch);
}

bool IsCyrillicLetter(uint8_t ch) {
  return (ch >= 128 && ch <= 175) || (ch >= 224 && ch <= 241) || IsExtraCyrillicLetter(ch);
}

bool IsPrintingMarker(uint8_t ch) {
  for (uint8_t m : kPrintingMarkers) {
    if (m == ch) return true;
  }
  return false;
}

bool NextSpellWord(const uint8_t* text, int32_t n, int32_t from, SpellWordRec& word) {
  for (int32_t col = from < 1 ? 1 : from; col <= n; ++col) {
    if (!IsWordBody(text[col])) continue;
    ReadRun(text, n, col, word);
    return true;
  }
  return false;
}

bool SpellWordAt(const uint8_t* text, int32_t n, int32_t col, SpellWordRec& word) {
  if (n < 1) return false;
  if (col > n) col = n;
  // Back over blanks, markers and punctuation to a word character, then to the run's start.
  int32_t c = col;
  while (c >= 1 && !IsWordBody(text[c])) --c;
  if (c < 1) return false;
  int32_t start = 1;
  for (int32_t i = 1; i <= c;) {
    if (!IsWordBody(text[i])) {
      ++i;
      continue;
    }
    SpellWordRec run;
    ReadRun(text, n, i, run);
    if (run.End >= c) {
      start = i;
      break;
    }
    i = run.End + 1;
  }
  ReadRun(text, n, start, word);
  return true;
}
