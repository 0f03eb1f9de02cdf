// The control-key dispatcher: one table for the single control keys and one for each of the
// ^K, ^Q and ^O prefixes. The code is looked up in the table and the first matching row runs;
// a code without a row does nothing.
#include "edit/dispatch.h"

#include "edit/centre_case.h"
#include "edit/cursor.h"
#include "edit/line_edit.h"
#include "edit/reformat.h"
#include "files/file_commands.h"
#include "frame/main_loop.h"
#include "settings/options.h"

namespace {

struct CommandRow {
  uint8_t Code;
  void (*Run)();
};

constexpr CommandRow kEndOfTable = {0, nullptr};

constexpr uint8_t Ctrl(char letter) { return static_cast<uint8_t>(letter & 0x1F); }
constexpr uint8_t kDelCode = 127;

// Single control keys; ^U never arrives here (the keyboard poll turns it into the interrupt).
constexpr CommandRow kControlCommands[] = {
    {Ctrl('A'), WordLeft},        {Ctrl('C'), PageDown},     {Ctrl('D'), CharRight},
    {Ctrl('E'), LineUp},          {Ctrl('F'), WordRight},    {Ctrl('G'), DeleteChar},
    {Ctrl('H'), Backspace},       {Ctrl('I'), TabKey},       {Ctrl('J'), LineStartOrEnd},
    {Ctrl('K'), CtrlKCommand},    {Ctrl('M'), ReturnKey},    {Ctrl('N'), OpenLine},
    {Ctrl('O'), CtrlOCommand},    {Ctrl('P'), InsertLiteral}, {Ctrl('Q'), CtrlQCommand},
    {Ctrl('R'), PageUp},          {Ctrl('S'), CharLeft},     {Ctrl('T'), DeleteWord},
    {Ctrl('V'), ToggleInsert},    {Ctrl('W'), ScrollUp},     {Ctrl('X'), LineDown},
    {Ctrl('Y'), DeleteLine},      {Ctrl('Z'), ScrollDown},   {kDelCode, DeleteChar},
    {Ctrl('B'), ReformatParagraph},
    kEndOfTable,
};

// Second keys after ^K. Letters arrive folded to their control codes.
constexpr CommandRow kCtrlKCommands[] = {
    {Ctrl('D'), SaveAndOpen},
    {Ctrl('Q'), OpenAnotherFile},
    {Ctrl('R'), ReadBlockFile},
    {Ctrl('S'), [] { SaveFile(); }},
    {Ctrl('T'), AskTabSize},
    {Ctrl('W'), [] { WriteNamedFile(true); }},
    {Ctrl('X'), QuitEditor},
    kEndOfTable,
};

// Second keys after ^Q.
constexpr CommandRow kCtrlQCommands[] = {
    {Ctrl('C'), TextBottom}, {Ctrl('D'), LineEnd},         {Ctrl('I'), ToggleAutoIndent},
    {Ctrl('R'), TextTop},    {Ctrl('S'), LineStart},       {Ctrl('Y'), DeleteToLineEnd},
    kEndOfTable,
};

// Second keys after ^O.
constexpr CommandRow kCtrlOCommands[] = {
    {Ctrl('L'), AskLeftMargin},
    {Ctrl('R'), AskRightMargin},
    {Ctrl('W'), ToggleWordWrap},
    {Ctrl('C'), CentreLine},
    {Ctrl('K'), ToggleCase},
    kEndOfTable,
};

void RunFromTable(const CommandRow* table, uint8_t code) {
  for (const CommandRow* row = table; row->Run != nullptr; ++row) {
    if (row->Code == code) {
      row->Run();
      return;
    }
  }
}

}  // namespace

void RunControlCommand(uint8_t code) {
  RunFromTable(kControlCommands, code);
  CursorDirty = true;
}

void CtrlKCommand() { RunFromTable(kCtrlKCommands, ReadPrefixCommand(" <Ctrl-K> ")); }

void CtrlQCommand() { RunFromTable(kCtrlQCommands, ReadPrefixCommand(" <Ctrl-Q> ")); }

void CtrlOCommand() { RunFromTable(kCtrlOCommands, ReadPrefixCommand(" <Ctrl-O> ")); }
