// Words as the spelling checker sees them in a line of the editor's codes: a maximal run of
// letters (Latin or Russian), with an apostrophe or a hyphen between two word characters inside
// it; the printing markers inside a word are passed over as if absent.
#pragma once

#include <cstdint>
#include <string>

enum class WordScript { Latin, Cyrillic, Mixed };

struct SpellWordRec {
  int32_t Begin;        // column of the first character of the word
  int32_t End;          // column of its last character
  std::string Letters;  // the word without the markers inside it
  WordScript Script;
  // False for a run that holds digits or has one letter, and for the parts of a web or e-mail
  // address: such words are never flagged.
  bool Checked;
};

bool IsLatinLetter(uint8_t ch);
bool IsCyrillicLetter(uint8_t ch);
bool IsPrintingMarker(uint8_t ch);

// The first word that begins at or after column `from` in text[1..n] (text[0] unused); `from`
// is the start of a word or a column no word runs through (behind the end of one).
bool NextSpellWord(const uint8_t* text, int32_t n, int32_t from, SpellWordRec& word);
// The word under column `col`, or else the one that ends just before it (blanks and markers
// between are passed over).
bool SpellWordAt(const uint8_t* text, int32_t n, int32_t col, SpellWordRec& word);
