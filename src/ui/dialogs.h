// Dialog primitives: key reading while the printer works, line and number entry, the menu hints
// and the cursor. The dialogs draw with the screen's cells, boxes and colours (screen/cells.h).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "screen/cells.h"

using CharSet = std::bitset<256>;

// What the dialogs keep between calls: the characters line entry takes.
struct DialogsRec {
  CharSet InputCharSet;  // loaded by each dialog before it asks; none at start
};

extern DialogsRec Dialogs;

CharSet FileNameChars();
CharSet MaskChars();
CharSet TextChars();
CharSet OptionChars();

constexpr uint8_t kEsc = 27;
const std::string kEscString = std::string(1, '\x1b');  // InputLine's result for ESC

// Start values of the cells the dialogs write with (InitCells), the dialogs' and the messages'
// records: Dialogs = DialogsRec{}, Messages = MessagesRec{}.
void InitDialogGlobals();

uint8_t WaitKey();
uint8_t WaitTypedKey();
// WaitKey for a key that selects by its letter (an answer, a menu item): upper-cased, and a
// letter of the Russian layout taken as the Latin letter on the same key.
uint8_t WaitCommandKey();
uint8_t UpCaseChar(uint8_t ch);
uint8_t DownCaseChar(uint8_t ch);  // the small letter of a capital that UpCaseChar reaches

uint8_t AskYesNo(int32_t row, const std::string& question);  // 'Y', 'N' or 27
// With latinLetters (letters that select, as the find options do), a plain key of the Russian
// layout counts as the Latin letter on the same key.
std::string InputLine(int32_t col, int32_t row, int32_t maxLen, const std::string& defaultText,
                      bool plainKeys, bool latinLetters = false);
// A file name or path, as the user knows names: the default (a DOS path) shown as its Linux
// path (DosShownName), typed in either layout with the letters' case kept, and the result the DOS
// path of what was typed (DosTypedName; "" for an empty line, kEscString for ESC). Up to
// kMaxPathLength characters in a field of `width` cells. A text longer than the field scrolls
// with the cursor; a mark at an end of the field (17 on the left, 16 on the right) says that
// more of it lies beyond.
std::string InputName(int32_t col, int32_t row, int32_t width, const std::string& dosDefault);
// A DOS find mask (plain keys, upper-cased) in a field of `width` cells, as InputName scrolls.
std::string InputMask(int32_t col, int32_t row, int32_t width, const std::string& defaultText);
// A path shortened to `width` characters for a field that shows it: its start ("/", "~/" or a
// drive) and the end that fits, "..." between ("~/.../docs/letter.txt"); as it is when it fits.
std::string ShortenedPath(const std::string& path, size_t width);
// A DOS path as the screen shows it (DosShownName), shortened to `width` characters.
std::string ShownPath(const std::string& dosPath, size_t width);
bool InputNumber(int32_t& value, int32_t min, int32_t max, int32_t col, int32_t row,
                 const std::string& prompt, uint8_t* itemText);  // itemText: length byte first
void Beep();

void ShowMenuHint();
void ShowMenuExitHint();
uint16_t GetCursorShape();
void SetCursorShape(uint16_t shape);
void PlaceGraphicsCursor();
