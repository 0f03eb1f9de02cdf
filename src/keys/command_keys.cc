// The key tables. The first row of a code runs; a code without a row does nothing.
#include "keys/command_keys.h"

#include "platform/scan_codes.h"

namespace {

using C = Command;

constexpr uint8_t Ctrl(char letter) { return static_cast<uint8_t>(letter & 0x1F); }
constexpr uint8_t Digit(int n) { return static_cast<uint8_t>('0' + n); }

// Single control keys; ^U never arrives here (the keyboard poll turns it into the interrupt).
// Del comes before ^G so that the Del key is translated into its own code (^P Del types 127).
constexpr KeyRow kControlKeys[] = {
    {Ctrl('A'), C::WordLeft},     {Ctrl('B'), C::ReformatParagraph}, {Ctrl('C'), C::PageDown},
    {Ctrl('D'), C::CharRight},    {Ctrl('E'), C::LineUp},           {Ctrl('F'), C::WordRight},
    {kDelCode, C::DeleteChar},    {Ctrl('G'), C::DeleteChar},       {Ctrl('H'), C::Backspace},
    {Ctrl('I'), C::TabKey},       {Ctrl('J'), C::LineStartOrEnd},   {Ctrl('L'), C::RepeatSearch},
    {Ctrl('M'), C::ReturnKey},    {Ctrl('N'), C::OpenLine},         {Ctrl('P'), C::InsertLiteral},
    {Ctrl('R'), C::PageUp},       {Ctrl('S'), C::CharLeft},         {Ctrl('T'), C::DeleteWord},
    {Ctrl('V'), C::ToggleInsert}, {Ctrl('W'), C::ScrollUp},         {Ctrl('X'), C::LineDown},
    {Ctrl('Y'), C::DeleteLine},   {Ctrl('Z'), C::ScrollDown},       {Ctrl('^'), C::Redo},
    {Ctrl('_'), C::Undo},
};

// Second keys after ^K. Letters arrive folded to their control codes.
constexpr KeyRow kCtrlKKeys[] = {
    {Ctrl('B'), C::MarkBlockBegin}, {Ctrl('K'), C::MarkBlockEnd},
    {Ctrl('C'), C::CopyBlock},      {Ctrl('V'), C::MoveBlock},
    {Ctrl('Y'), C::DeleteBlock},    {Ctrl('H'), C::ToggleBlockHidden},
    {Ctrl('M'), C::AskSetMarker},   {Digit(1), C::SetMarker},
    {Digit(2), C::SetMarker},       {Digit(3), C::SetMarker},
    {Digit(4), C::SetMarker},       {Digit(5), C::SetMarker},
    {Digit(6), C::SetMarker},       {Digit(7), C::SetMarker},
    {Digit(8), C::SetMarker},       {Digit(9), C::SetMarker},
    {Ctrl('S'), C::SaveFile},       {Ctrl('D'), C::SaveAndOpen},
    {Ctrl('Q'), C::OpenAnotherFile}, {Ctrl('R'), C::ReadBlockFile},
    {Ctrl('W'), C::WriteBlock},     {Ctrl('X'), C::QuitEditor},
    {Ctrl('T'), C::AskTabSize},     {Ctrl('P'), C::Preview},
    {Ctrl('E'), C::OpenText},       {Ctrl('N'), C::NextText},
    {Ctrl('O'), C::Bands},
};

// Second keys after ^Q.
constexpr KeyRow kCtrlQKeys[] = {
    {Ctrl('S'), C::LineStart},       {Ctrl('D'), C::LineEnd},
    {Ctrl('R'), C::TextTop},         {Ctrl('C'), C::TextBottom},
    {Ctrl('Y'), C::DeleteToLineEnd}, {Ctrl('I'), C::ToggleAutoIndent},
    {Ctrl('B'), C::GotoBlockBegin},  {Ctrl('K'), C::GotoBlockEnd},
    {Ctrl('J'), C::AskGotoMarker},   {Digit(1), C::GotoMarker},
    {Digit(2), C::GotoMarker},       {Digit(3), C::GotoMarker},
    {Digit(4), C::GotoMarker},       {Digit(5), C::GotoMarker},
    {Digit(6), C::GotoMarker},       {Digit(7), C::GotoMarker},
    {Digit(8), C::GotoMarker},       {Digit(9), C::GotoMarker},
    {Ctrl('F'), C::Find},            {Ctrl('A'), C::Replace},
    {Ctrl('N'), C::CheckWord},       {Ctrl('L'), C::NextMisspelling},
};

// Second keys after ^O.
constexpr KeyRow kCtrlOKeys[] = {
    {Ctrl('L'), C::AskLeftMargin}, {Ctrl('R'), C::AskRightMargin}, {Ctrl('W'), C::ToggleWordWrap},
    {Ctrl('N'), C::GotoLine},      {Ctrl('I'), C::GotoColumn},     {Ctrl('C'), C::CentreLine},
    {Ctrl('K'), C::ToggleCase},    {Ctrl('S'), C::ToggleSpellMarks},
};

constexpr PrefixRow kPrefixes[] = {
    {Ctrl('K'), " <Ctrl-K> ", kCtrlKKeys},
    {Ctrl('Q'), " <Ctrl-Q> ", kCtrlQKeys},
    {Ctrl('O'), " <Ctrl-O> ", kCtrlOKeys},
};

constexpr uint8_t kScanAltPadSlash = 0xA4;  // Alt with the keypad's "/"

constexpr PcKeyRow kPcKeys[] = {
    {kScanLeft, "Left", C::CharLeft},
    {kScanRight, "Right", C::CharRight},
    {kScanUp, "Up", C::LineUp},
    {kScanDown, "Down", C::LineDown},
    {kScanPgUp, "PgUp", C::PageUp},
    {kScanPgDn, "PgDn", C::PageDown},
    {kScanIns, "Ins", C::ToggleInsert},
    {kScanDel, "Del", C::DeleteChar},
    {kScanHome, "Home", C::LineStart},
    {kScanEnd, "End", C::LineEnd},
    {kScanCtrlLeft, "Ctrl+Left", C::WordLeft},
    {kScanCtrlRight, "Ctrl+Right", C::WordRight},
    {kScanAltDown, "Alt+Down", C::ScrollUp},
    {kScanAltPadSlash, nullptr, C::ScrollDown},
    {kScanF6, "F6", C::NextText},
    {kScanF7, "F7", C::MarkBlockBegin},
    {kScanF8, "F8", C::MarkBlockEnd},
};

// Keys that type a control code themselves, named after its name: ^M, Enter.
struct KeyCapRow {
  uint8_t Code;
  const char* Name;
};
constexpr KeyCapRow kKeyCaps[] = {
    {Ctrl('H'), "Backspace"}, {Ctrl('I'), "Tab"}, {Ctrl('M'), "Enter"},
    {Ctrl('^'), "Ctrl+6"},    {Ctrl('_'), "Ctrl+/"},
};

// The names of the keys that give these codes: "^A", "^^", "Del"; after a prefix, letters as
// capitals and digits as themselves.
std::string ControlName(uint8_t code) {
  if (code == kDelCode) return "Del";
  return std::string("^") + static_cast<char>(code + 64);
}

std::string SecondKeyName(uint8_t code) {
  if (code >= 1 && code <= 26) return std::string(1, static_cast<char>(code + 64));
  return std::string(1, static_cast<char>(code));
}

bool IsDigitCode(uint8_t code) { return code >= Digit(1) && code <= Digit(9); }

}  // namespace

std::span<const KeyRow> ControlKeys() { return kControlKeys; }
std::span<const PrefixRow> PrefixKeys() { return kPrefixes; }
std::span<const PcKeyRow> PcKeys() { return kPcKeys; }

KeyCodes CodesOfCommand(Command id) {
  for (const KeyRow& row : kControlKeys) {
    if (row.Id == id) return {row.Code, 0};
  }
  for (const PrefixRow& prefix : kPrefixes) {
    for (const KeyRow& row : prefix.Keys) {
      if (row.Id == id) return {prefix.Code, row.Code};
    }
  }
  return {};
}

const PcKeyRow* FindPcKey(uint8_t scan) {
  for (const PcKeyRow& row : kPcKeys) {
    if (row.Scan == scan) return &row;
  }
  return nullptr;
}

std::vector<std::string> KeyNamesOf(Command id) {
  std::vector<std::string> names;
  for (const KeyRow& row : kControlKeys) {
    if (row.Id != id) continue;
    names.push_back(ControlName(row.Code));
    for (const KeyCapRow& cap : kKeyCaps) {
      if (cap.Code == row.Code) names.push_back(cap.Name);
    }
  }
  for (const PrefixRow& prefix : kPrefixes) {
    const std::string name = ControlName(prefix.Code) + " ";
    bool digits = false;  // the digit rows are named once, as "1..9"
    for (const KeyRow& row : prefix.Keys) {
      if (row.Id != id) continue;
      if (!IsDigitCode(row.Code)) {
        names.push_back(name + SecondKeyName(row.Code));
      } else if (!digits) {
        names.push_back(name + "1..9");
        digits = true;
      }
    }
  }
  for (const PcKeyRow& row : kPcKeys) {
    if (row.Id != id || row.Name == nullptr) continue;
    bool named = false;  // Del is a control code's name too
    for (const std::string& n : names) named = named || n == row.Name;
    if (!named) names.push_back(row.Name);
  }
  return names;
}
