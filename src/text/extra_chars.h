// A UTF-8 text's own extra characters: the characters of its file that the editor's character
// set lacks ("…", "©", "–", "é", Ukrainian "і" ...). The text is one byte per character, so each
// extra character is lent a code whose own character the text does not use (the box-drawing
// and symbol codes, which prose seldom uses; never a code the menus and boxes draw). The screen,
// the keys, the UTF-8 writer, search, the spelling encodings and the block and print
// conversions all take a code of the text through this table.
//
// When a text needs more extra characters than there are free codes, the first ones keep their
// characters exactly and the rest share one code, the marked substitute (shown as U+FFFD "�");
// a save that would write the substitute for them asks first.
//
// The table belongs to the text of the session's file; it is cleared when another file is
// opened. The screen's codes follow it (PcSetCodeChar).
#pragma once

#include <bitset>
#include <cstdint>

constexpr char32_t kSubstituteChar = 0xFFFD;  // what the substitute code shows

struct ExtraCharsRec {
  char32_t Char[256] = {};  // the character the code stands for; 0: the character set's own
  int32_t Count = 0;        // codes lent, the substitute's among them
  int32_t Substitute = -1;  // the substitute's code; -1 while every character has a code
  int64_t Substituted = 0;  // characters read as the substitute
};

extern ExtraCharsRec TextExtras;

// The codes that may be lent, in the order they are taken.
extern const uint8_t kLendableCodes[];
extern const int32_t kLendableCount;

// Forgets every extra character (and gives the screen's codes their own characters back).
void ClearExtraChars();

// The code standing for `ch` in the table (the substitute's not included), or -1.
int ExtraCodeOf(char32_t ch);
inline bool IsExtraCode(uint8_t code) { return TextExtras.Char[code] != 0; }

// Lends `ch` the first lendable code that is neither lent nor set in `used` (the codes whose
// own character the text holds): its code, a code it had already, the substitute's code when
// no code is left and the table has one, else -1.
int LendCode(char32_t ch, const std::bitset<256>& used);
// Lends codes to a file's extra characters, in order: all of them when there are codes enough,
// else the first ones exactly and the substitute from the last free code for the rest.
void LendCodes(const char32_t* chars, int32_t n, std::bitset<256> used);

// The character set's code of `ch` (as CharsetCode), through a table for the characters below
// U+0500 (ASCII, Latin-1, Cyrillic): a reading looks up every character.
int SetCodeOf(char32_t ch);

// The Unicode character a code of a UTF-8 text stands for: an extra character, a control
// character (codes 0-31 and 127 are the control bytes themselves in a UTF-8 text), or the
// character set's own.
char32_t Utf8CharOfCode(uint8_t code);

// The code a character of a UTF-8 text takes: printable ASCII and control characters their own
// value, the character set's characters their code, extra characters their lent code; the
// substitute's code for a character beyond the table when there is one; -1 otherwise.
int Utf8CodeOfChar(char32_t ch);

// Whether a code is lent to a Latin letter outside ASCII (é, ö, ß, ł, č ...) or to a Cyrillic
// letter outside the character set (Ukrainian і, є, ї, ґ ...): words take such a code as a
// letter of its script.
bool IsExtraLatinLetter(uint8_t code);
bool IsExtraCyrillicLetter(uint8_t code);

// The character a code shows as, for texts shown or compared by character (an extra, else the
// character set's glyph).
char32_t ShownCharOfCode(uint8_t code);
