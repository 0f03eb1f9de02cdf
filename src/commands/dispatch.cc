// The control-key dispatcher: one table for the single control keys and one for each of the
// ^K, ^Q and ^O prefixes. The code is looked up in the table and the first matching row runs;
// a code without a row does nothing.
#include "commands/dispatch.h"

#include "block/block.h"
#include "block/markers.h"
#include "edit/centre_case.h"
#include "edit/cursor.h"
#include "edit/line_edit.h"
#include "edit/reformat.h"
#include "edit/second_key.h"
#include "edit/spell_check.h"
#include "files/file_commands.h"
#include "files/open_texts.h"
#include "print/preview.h"
#include "screen/spell_marks.h"
#include "search/search.h"
#include "settings/options.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "undo/undo.h"

namespace {

struct CommandRow {
  uint8_t Code;
  void (*Run)();
};

constexpr CommandRow kEndOfTable = {0, nullptr};

constexpr uint8_t Ctrl(char letter) { return static_cast<uint8_t>(letter & 0x1F); }
constexpr uint8_t kDelCode = 127;

// ^K 1..9 and ^Q 1..9: the digit's code minus 48 is the marker number.
template <int N>
void SetMarkerKey() { SetMarker(N); }
template <int N>
void GotoMarkerKey() { GotoMarker(N); }
constexpr uint8_t Digit(int n) { return static_cast<uint8_t>('0' + n); }

// Single control keys; ^U never arrives here (the keyboard poll turns it into the interrupt).
constexpr CommandRow kControlCommands[] = {
    {Ctrl('A'), WordLeft},
    {Ctrl('C'), PageDown},
    {Ctrl('D'), CharRight},
    {Ctrl('E'), LineUp},
    {Ctrl('F'), WordRight},
    {Ctrl('G'), DeleteChar},
    {Ctrl('H'), Backspace},
    {Ctrl('I'), TabKey},
    {Ctrl('J'), LineStartOrEnd},
    {Ctrl('K'), CtrlKCommand},
    {Ctrl('M'), ReturnKey},
    {Ctrl('N'), OpenLine},
    {Ctrl('O'), CtrlOCommand},
    {Ctrl('P'), InsertLiteral},
    {Ctrl('Q'), CtrlQCommand},
    {Ctrl('R'), PageUp},
    {Ctrl('S'), CharLeft},
    {Ctrl('T'), DeleteWord},
    {Ctrl('V'), ToggleInsert},
    {Ctrl('W'), ScrollUp},
    {Ctrl('X'), LineDown},
    {Ctrl('Y'), DeleteLine},
    {Ctrl('Z'), ScrollDown},
    {kDelCode, DeleteChar},
    {Ctrl('B'), ReformatParagraph},
    {Ctrl('L'), [] { SearchCommand(Search.LastWasReplace, false); }},
    {Ctrl('^'), RedoCommand},
    {Ctrl('_'), UndoCommand},
    kEndOfTable,
};

// Second keys after ^K. Letters arrive folded to their control codes.
constexpr CommandRow kCtrlKCommands[] = {
    {Ctrl('B'), MarkBlockBegin},   {Ctrl('C'), CopyBlock},        {Ctrl('H'), ToggleBlockHidden},
    {Ctrl('K'), MarkBlockEnd},     {Ctrl('M'), AskSetMarker},     {Ctrl('V'), MoveBlock},
    {Ctrl('Y'), DeleteBlock},      {Digit(1), SetMarkerKey<1>},   {Digit(2), SetMarkerKey<2>},
    {Digit(3), SetMarkerKey<3>},   {Digit(4), SetMarkerKey<4>},   {Digit(5), SetMarkerKey<5>},
    {Digit(6), SetMarkerKey<6>},   {Digit(7), SetMarkerKey<7>},   {Digit(8), SetMarkerKey<8>},
    {Digit(9), SetMarkerKey<9>},
    {Ctrl('D'), SaveAndOpen},
    {Ctrl('Q'), OpenAnotherFile},
    {Ctrl('R'), ReadBlockFile},
    {Ctrl('S'), [] { SaveFile(); }},
    {Ctrl('T'), AskTabSize},
    {Ctrl('W'), [] { WriteNamedFile(true); }},
    {Ctrl('X'), QuitEditor},
    {Ctrl('P'), PreviewCommand},
    {Ctrl('E'), OpenTextCommand},
    {Ctrl('N'), NextTextCommand},
    {Ctrl('O'), BandsCommand},
    kEndOfTable,
};

// Second keys after ^Q.
constexpr CommandRow kCtrlQCommands[] = {
    {Ctrl('C'), TextBottom}, {Ctrl('D'), LineEnd},         {Ctrl('I'), ToggleAutoIndent},
    {Ctrl('R'), TextTop},    {Ctrl('S'), LineStart},       {Ctrl('Y'), DeleteToLineEnd},
    {Ctrl('B'), GotoBlockBegin},  {Ctrl('K'), GotoBlockEnd},    {Ctrl('J'), AskGotoMarker},
    {Digit(1), GotoMarkerKey<1>}, {Digit(2), GotoMarkerKey<2>}, {Digit(3), GotoMarkerKey<3>},
    {Digit(4), GotoMarkerKey<4>}, {Digit(5), GotoMarkerKey<5>}, {Digit(6), GotoMarkerKey<6>},
    {Digit(7), GotoMarkerKey<7>}, {Digit(8), GotoMarkerKey<8>}, {Digit(9), GotoMarkerKey<9>},
    {Ctrl('F'), [] { SearchCommand(false, true); }},
    {Ctrl('A'), [] { SearchCommand(true, true); }},
    {Ctrl('N'), CheckWordAtCursor},  {Ctrl('L'), FindNextMisspelling},
    kEndOfTable,
};

// Second keys after ^O.
constexpr CommandRow kCtrlOCommands[] = {
    {Ctrl('L'), AskLeftMargin},
    {Ctrl('R'), AskRightMargin},
    {Ctrl('W'), ToggleWordWrap},
    {Ctrl('N'), AskGotoLine},
    {Ctrl('I'), AskGotoColumn},
    {Ctrl('C'), CentreLine},
    {Ctrl('K'), ToggleCase},
    {Ctrl('S'), ToggleSpellMarks},
    kEndOfTable,
};

// The commands that keep every window's line number and the text's ends themselves (or leave
// them alone); after any other the idle pass counts them afresh.
constexpr void (*kKeepLineNumbers[])() = {
    WordLeft,      PageDown,      CharRight,     LineUp,          WordRight,    DeleteChar,
    Backspace,     TabKey,        LineStartOrEnd, ReturnKey,      OpenLine,     InsertLiteral,
    PageUp,        CharLeft,      DeleteWord,    ToggleInsert,    ScrollUp,     LineDown,
    DeleteLine,    ScrollDown,    TextBottom,    LineEnd,         ToggleAutoIndent, TextTop,
    LineStart,     DeleteToLineEnd, AskLeftMargin, AskRightMargin, ToggleWordWrap, AskGotoLine,
    AskGotoColumn, CentreLine,    ToggleCase,    MarkBlockBegin,  MarkBlockEnd, ToggleBlockHidden,
    AskSetMarker,  SetMarkerKey<1>, SetMarkerKey<2>, SetMarkerKey<3>, SetMarkerKey<4>,
    SetMarkerKey<5>, SetMarkerKey<6>, SetMarkerKey<7>, SetMarkerKey<8>, SetMarkerKey<9>,
    GotoBlockBegin, GotoBlockEnd,  AskGotoMarker, GotoMarkerKey<1>, GotoMarkerKey<2>,
    GotoMarkerKey<3>, GotoMarkerKey<4>, GotoMarkerKey<5>, GotoMarkerKey<6>, GotoMarkerKey<7>,
    GotoMarkerKey<8>, GotoMarkerKey<9>, AskTabSize,     CopyBlock,    ReformatParagraph,
    NextTextCommand, BandsCommand,
};

void RunFromTable(const CommandRow* table, uint8_t code) {
  for (const CommandRow* row = table; row->Run != nullptr; ++row) {
    if (row->Code == code) {
      row->Run();
      for (auto* kept : kKeepLineNumbers) {
        if (row->Run == kept) NoteCommandKeptLineNumbers();
      }
      return;
    }
  }
  NoteCommandKeptLineNumbers();  // a code without a row does nothing
}

}  // namespace

void RunControlCommand(uint8_t code) {
  RunFromTable(kControlCommands, code);
  CursorDirty = true;
}

void CtrlKCommand() { RunFromTable(kCtrlKCommands, ReadPrefixCommand(" <Ctrl-K> ")); }

void CtrlQCommand() { RunFromTable(kCtrlQCommands, ReadPrefixCommand(" <Ctrl-Q> ")); }

void CtrlOCommand() { RunFromTable(kCtrlOCommands, ReadPrefixCommand(" <Ctrl-O> ")); }
