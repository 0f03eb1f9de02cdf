// The rows of the command table. A row's procedure is the same whichever key or menu item
// runs it.
#include "commands/command_table.h"

#include "block/block.h"
#include "block/markers.h"
#include "edit/centre_case.h"
#include "edit/cursor.h"
#include "edit/enter_char.h"
#include "edit/line_edit.h"
#include "edit/reformat.h"
#include "edit/spell_check.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/open_texts.h"
#include "print/preview.h"
#include "print/printing.h"
#include "screen/spell_marks.h"
#include "search/search.h"
#include "settings/options.h"
#include "settings/save_settings.h"
#include "commands/menus.h"
#include "undo/undo.h"

namespace {

// Maps a Command value to the procedure that carries it out and to the facts that callers can ask
// about it. The value itself is the index into kCommands, and RowsInOrder checks that order while
// compiling, so CommandOf reaches a row without a search. RunCommand calls the row's procedure,
// while KeepsLineNumbers and ChangesText read its property bits. CommandTable, OtherKeys and
// CommandGroupTitle hand out descriptions and headings for listing. The tables are constant and no
// state is kept here, so a new command needs a row at its own position.
constexpr uint8_t kKeeps = kKeepsLineNumbers;
// For commands that change the text without a fixed promise about line numbers. MoveBlock and
// DeleteBlock are such: whether the cursor's number survives depends on where the block lies, so
// they call NoteCommandKeptLineNumbers themselves when they have kept it right. Giving their rows
// the keeps bit would claim it even for a block in another text.
constexpr uint8_t kChanges = kChangesText;
// The two bits are independent: a command may change the text and still leave the cursor's line
// number right. CopyBlock does, as its copies go below the cursor line or start on a lone blank
// line, so the cursor line's number stays the same.
constexpr uint8_t kKeepsAndChanges = kKeepsLineNumbers | kChangesText;
constexpr uint8_t kNeither = 0;

using G = CommandGroup;
using C = Command;

// File: Print prints the file on disk, so a changed text is saved first.
void PrintText() {
  // The order matters: a false answer from SaveBeforePrinting ends the command here, and
  // PrintCommand is not started. The row in kCommands therefore names PrintText and not
  // PrintCommand.
  if (SaveBeforePrinting()) PrintCommand();
}

// Each row fills one of the two procedure columns and leaves the other nullptr; only SetMarker and
// GotoMarker use the numbered one. Lambdas without captures fix the arguments of procedures that
// take some: SaveAs and WriteBlock both run WriteNamedFile, with false and true. RepeatSearch
// reads Search.LastWasReplace when it runs, not when the table is built, and carries kChanges
// because it may repeat a replace. The name string can differ from the Command: C::GotoLine is
// named AskGotoLine.
constexpr CommandRow kCommands[] = {
    // Moving
    {C::CharLeft, "CharLeft", "one character left", G::Moving, CharLeft, nullptr, kKeeps},
    {C::CharRight, "CharRight", "one character right", G::Moving, CharRight, nullptr, kKeeps},
    {C::WordLeft, "WordLeft", "to the start of the word on the left", G::Moving, WordLeft,
     nullptr, kKeeps},
    {C::WordRight, "WordRight", "to the start of the next word", G::Moving, WordRight, nullptr,
     kKeeps},
    {C::LineUp, "LineUp", "one line up", G::Moving, LineUp, nullptr, kKeeps},
    {C::LineDown, "LineDown", "one line down", G::Moving, LineDown, nullptr, kKeeps},
    {C::PageUp, "PageUp", "one window up", G::Moving, PageUp, nullptr, kKeeps},
    {C::PageDown, "PageDown", "one window down", G::Moving, PageDown, nullptr, kKeeps},
    {C::ScrollUp, "ScrollUp", "scroll: the text moves down one line", G::Moving, ScrollUp,
     nullptr, kKeeps},
    {C::ScrollDown, "ScrollDown", "scroll: the text moves up one line", G::Moving, ScrollDown,
     nullptr, kKeeps},
    {C::LineStart, "LineStart", "to the start of the line", G::Moving, LineStart, nullptr,
     kKeeps},
    {C::LineEnd, "LineEnd", "to the end of the line", G::Moving, LineEnd, nullptr, kKeeps},
    {C::LineStartOrEnd, "LineStartOrEnd", "to the start of the line, or to its end from there",
     G::Moving, LineStartOrEnd, nullptr, kKeeps},
    {C::TextTop, "TextTop", "to the start of the text", G::Moving, TextTop, nullptr, kKeeps},
    {C::TextBottom, "TextBottom", "to the end of the text", G::Moving, TextBottom, nullptr,
     kKeeps},
    {C::GotoLine, "AskGotoLine", "to the line whose number you type", G::Moving, AskGotoLine,
     nullptr, kKeeps},
    {C::GotoColumn, "AskGotoColumn", "to the column whose number you type", G::Moving,
     AskGotoColumn, nullptr, kKeeps},
    // Editing
    {C::ReturnKey, "ReturnKey", "new line (indented as the line above when auto indent is on)",
     G::Editing, ReturnKey, nullptr, kKeepsAndChanges},
    {C::OpenLine, "OpenLine", "split the line at the cursor; the cursor stays", G::Editing,
     OpenLine, nullptr, kKeepsAndChanges},
    {C::TabKey, "TabKey", "to the next tab stop", G::Editing, TabKey, nullptr, kKeepsAndChanges},
    {C::InsertLiteral, "InsertLiteral", "type the next key's code as a character (^P B: code 2)",
     G::Editing, InsertLiteral, nullptr, kKeepsAndChanges},
    {C::DeleteChar, "DeleteChar", "delete the character at the cursor", G::Editing, DeleteChar,
     nullptr, kKeepsAndChanges},
    {C::Backspace, "Backspace", "delete the character left of the cursor", G::Editing,
     Backspace, nullptr, kKeepsAndChanges},
    {C::DeleteWord, "DeleteWord", "delete the word at the cursor", G::Editing, DeleteWord,
     nullptr, kKeepsAndChanges},
    {C::DeleteLine, "DeleteLine", "delete the line", G::Editing, DeleteLine, nullptr,
     kKeepsAndChanges},
    {C::DeleteToLineEnd, "DeleteToLineEnd", "delete from the cursor to the end of the line",
     G::Editing, DeleteToLineEnd, nullptr, kKeepsAndChanges},
    {C::ToggleCase, "ToggleCase", "switch the letter at the cursor to the other case",
     G::Editing, ToggleCase, nullptr, kKeepsAndChanges},
    {C::ToggleInsert, "ToggleInsert", "insert or overwrite", G::Editing, ToggleInsert, nullptr,
     kKeeps},
    {C::ToggleWordWrap, "ToggleWordWrap", "word wrap on or off", G::Editing, ToggleWordWrap,
     nullptr, kKeeps},
    {C::ToggleAutoIndent, "ToggleAutoIndent", "auto indent on or off", G::Editing,
     ToggleAutoIndent, nullptr, kKeeps},
    // Blocks and markers
    {C::MarkBlockBegin, "MarkBlockBegin", "mark the cursor line as the block's first line",
     G::Blocks, MarkBlockBegin, nullptr, kKeeps},
    {C::MarkBlockEnd, "MarkBlockEnd", "mark the cursor line as the block's last line",
     G::Blocks, MarkBlockEnd, nullptr, kKeeps},
    {C::ToggleBlockHidden, "ToggleBlockHidden", "hide or show the block", G::Blocks,
     ToggleBlockHidden, nullptr, kKeeps},
    {C::CopyBlock, "CopyBlock", "copy the block below the cursor line", G::Blocks, CopyBlock,
     nullptr, kKeepsAndChanges},
    {C::MoveBlock, "MoveBlock", "move the block below the cursor line", G::Blocks, MoveBlock,
     nullptr, kChanges},
    {C::DeleteBlock, "DeleteBlock", "delete the block", G::Blocks, DeleteBlock, nullptr,
     kChanges},
    {C::GotoBlockBegin, "GotoBlockBegin", "to the block's first line", G::Blocks,
     GotoBlockBegin, nullptr, kKeeps},
    {C::GotoBlockEnd, "GotoBlockEnd", "to the block's last line", G::Blocks, GotoBlockEnd,
     nullptr, kKeeps},
    {C::SetMarker, "SetMarker", "set marker 1-9 on the cursor line", G::Blocks, nullptr,
     SetMarker, kKeeps},
    {C::GotoMarker, "GotoMarker", "to marker 1-9", G::Blocks, nullptr, GotoMarker, kKeeps},
    {C::AskSetMarker, "AskSetMarker", "set the marker whose number you type", G::Blocks,
     AskSetMarker, nullptr, kKeeps},
    {C::AskGotoMarker, "AskGotoMarker", "to the marker whose number you type", G::Blocks,
     AskGotoMarker, nullptr, kKeeps},
    // Files
    {C::SaveFile, "SaveFile", "save the text", G::Files, [] { SaveFile(); }, nullptr, kNeither},
    {C::SaveAndOpen, "SaveAndOpen", "save the text, then open another file", G::Files,
     SaveAndOpen, nullptr, kChanges},
    {C::OpenAnotherFile, "OpenAnotherFile", "open another file (asks before losing changes)",
     G::Files, OpenAnotherFile, nullptr, kChanges},
    {C::CloseFile, "CloseFile", "close the file (asks before losing changes)", G::Files,
     CloseFile, nullptr, kChanges},
    {C::SaveAs, "SaveAs", "save the text under another name", G::Files,
     [] { WriteNamedFile(false); }, nullptr, kNeither},
    {C::ReadBlockFile, "ReadBlockFile", "read a file into the text below the cursor line",
     G::Files, ReadBlockFile, nullptr, kChanges},
    {C::WriteBlock, "WriteBlock", "write the block to a file", G::Files,
     [] { WriteNamedFile(true); }, nullptr, kNeither},
    {C::DirectoryList, "DirectoryList", "list a directory's files", G::Files, DirectoryList,
     nullptr, kNeither},
    {C::ChangeLoggedDir, "ChangeLoggedDir", "change the current drive and directory",
     G::Files, ChangeLoggedDir, nullptr, kNeither},
    {C::CopyFile, "CopyFile", "copy a file", G::Files, [] { CopyFileCommand(); }, nullptr,
     kNeither},
    {C::RenameFile, "RenameFile", "rename a file", G::Files, RenameFileCommand, nullptr,
     kNeither},
    {C::EraseFile, "EraseFile", "erase a file", G::Files, EraseFileCommand, nullptr, kNeither},
    {C::QuitEditor, "QuitEditor", "quit (asks before losing changes)", G::Files, QuitEditor,
     nullptr, kNeither},
    // Find and replace
    {C::Find, "Find", "find a text (options: G all, B back, U any case, W words)",
     G::Find, [] { SearchCommand(false, true); }, nullptr, kNeither},
    {C::Replace, "Replace", "find and replace (option N: without asking)", G::Find,
     [] { SearchCommand(true, true); }, nullptr, kChanges},
    {C::RepeatSearch, "RepeatSearch", "repeat the last find or replace", G::Find,
     [] { SearchCommand(Search.LastWasReplace, false); }, nullptr, kChanges},
    // Layout and printing
    {C::ReformatParagraph, "ReformatParagraph", "reformat the paragraph between the margins",
     G::Layout, ReformatParagraph, nullptr, kKeepsAndChanges},
    {C::CentreLine, "CentreLine", "centre the line between the margins", G::Layout, CentreLine,
     nullptr, kKeepsAndChanges},
    {C::AskLeftMargin, "AskLeftMargin", "set the left margin", G::Layout, AskLeftMargin,
     nullptr, kKeeps},
    {C::AskRightMargin, "AskRightMargin", "set the right margin", G::Layout, AskRightMargin,
     nullptr, kKeeps},
    {C::AskTabSize, "AskTabSize", "set the tab size", G::Layout, AskTabSize, nullptr, kKeeps},
    {C::UnderlineMarker, "UnderlineMarker", "type the underline marker (printing)", G::Layout,
     [] { EnterChar(kUnderlineMarker); }, nullptr, kKeepsAndChanges},
    {C::BoldMarker, "BoldMarker", "type the bold marker (printing)", G::Layout,
     [] { EnterChar(kBoldMarker); }, nullptr, kKeepsAndChanges},
    {C::EnlargedMarker, "EnlargedMarker", "type the enlarged marker (printing)", G::Layout,
     [] { EnterChar(kEnlargedMarker); }, nullptr, kKeepsAndChanges},
    {C::NewPageMarker, "NewPageMarker", "type the new page marker (printing)", G::Layout,
     [] { EnterChar(kNewPageMarker); }, nullptr, kKeepsAndChanges},
    {C::Print, "Print", "print a file in the background (a changed text is saved)",
     G::Layout, PrintText, nullptr, kNeither},
    {C::Preview, "Preview", "show the pages as Print would print them", G::Layout,
     PreviewCommand, nullptr, kNeither},
    {C::ToggleDownload, "ToggleDownload", "download the Russian letters to the printer or not",
     G::Layout, ToggleDownload, nullptr, kNeither},
    {C::TogglePins, "TogglePins", "a 9-pin or a 24-pin printer", G::Layout, TogglePins, nullptr,
     kNeither},
    {C::ToggleKeyboardDisplay, "ToggleKeyboardDisplay", "the keyboard chart on or off",
     G::Layout, ToggleKeyboardDisplayOption, nullptr, kNeither},
    {C::SaveSettings, "SaveSettings", "keep the options for the next start", G::Layout,
     SaveSettingsCommand, nullptr, kNeither},
    // Spelling
    {C::CheckWord, "CheckWordAtCursor", "check the spelling of the word at the cursor",
     G::Spelling, CheckWordAtCursor, nullptr, kChanges},
    {C::NextMisspelling, "FindNextMisspelling", "find the next misspelt word", G::Spelling,
     FindNextMisspelling, nullptr, kChanges},
    {C::ToggleSpellMarks, "ToggleSpellMarks", "mark misspelt words on the screen, or not",
     G::Spelling, ToggleSpellMarks, nullptr, kNeither},
    // Undo
    {C::Undo, "UndoCommand", "undo the last change", G::Undo, UndoCommand, nullptr, kChanges},
    {C::Redo, "RedoCommand", "redo the change undone last", G::Undo, RedoCommand, nullptr,
     kChanges},
    // Windows
    {C::OpenText, "OpenTextCommand", "open a file in a window of its own (nine at most)",
     G::Windows, OpenTextCommand, nullptr, kNeither},
    {C::NextText, "NextTextCommand", "to the next window (the other band of two)", G::Windows,
     NextTextCommand, nullptr, kKeeps},
    {C::Bands, "BandsCommand", "two texts at once in two bands, or one again", G::Windows,
     BandsCommand, nullptr, kKeeps},
};

// Each row stands at the position of its Command.
constexpr bool RowsInOrder() {
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    // A row's Id must equal its position. With PageUp and PageDown swapped, position 6 would hold
    // the row whose Id is 7, and the result would be false. The loop visits the rows that are
    // present, so a Command added at the end of the enumeration needs its row added here as well.
    if (static_cast<size_t>(kCommands[i].Id) != i) return false;
  }
  return true;
}
// Stops the build when a row is out of place. Without it a misplaced row would still compile, and
// CommandOf would return another command's procedure and properties.
static_assert(RowsInOrder(), "the command rows are in the order of Command");

// The titles stand in the order of CommandGroup, because CommandGroupTitle uses the group's value
// as the index. They carry no id, so the check on the command rows does not cover them: a new
// group needs its title at the matching place. Too many titles fail to compile, but too few leave
// nullptr at the end.
constexpr const char* kGroupTitles[kCommandGroups] = {
    "General", "Moving",  "Editing",           "Blocks and markers", "Files",   "Find and replace",
    "Layout and printing", "Spelling", "Undo", "Windows",
};

// These keys have a description and a group but no Command, so RunCommand cannot run them. No row
// of kCommands belongs to G::General; the entries for that heading come from here.
constexpr OtherKeyRow kOtherKeys[] = {
    {"ESC, F10", "the menus: every command is there", G::General},
    {"Alt+letter", "the menu of that letter (Alt+F: File)", G::General},
    {"F1", "the help: these keys on the screen", G::General},
    {"^U", "stop a long command (a search, a file read, a copy)", G::General},
    {"F12", "the Russian or the English keyboard layout", G::Editing},
    {"Alt+1..Alt+9", "to window 1..9, in the order the texts were opened", G::Windows},
};

}  // namespace

std::span<const OtherKeyRow> OtherKeys() { return kOtherKeys; }

const char* CommandGroupTitle(CommandGroup group) {
  return kGroupTitles[static_cast<size_t>(group)];
}

// The span views a table with static storage, so it stays valid for the whole run. Its positions
// are Command values: entry 5 is LineDown.
std::span<const CommandRow> CommandTable() { return kCommands; }

// The value is used as the index as it stands, so id must be a Command that has a row.
const CommandRow& CommandOf(Command id) { return kCommands[static_cast<size_t>(id)]; }

// Tells what the row promises for every run. False does not mean that the numbers are lost:
// MoveBlock answers false here, yet can keep them.
bool KeepsLineNumbers(Command id) { return (CommandOf(id).Properties & kKeepsLineNumbers) != 0; }

// True means that the command can change the text, not that a given run did: MoveBlock returns
// early when the cursor line is in the block.
bool ChangesText(Command id) { return (CommandOf(id).Properties & kChangesText) != 0; }

// n matters only to a row with a numbered procedure and is ignored by the others.
// RunCommand(Command::GotoMarker, 3) finds Run empty and calls GotoMarker(3). The range is not
// checked here; SetMarker and GotoMarker report a number outside 1 to 9 themselves.
void RunCommand(Command id, int32_t n) {
  const CommandRow& row = CommandOf(id);
  if (row.Run != nullptr) {
    row.Run();
  } else {
    // Reached only when Run is nullptr, so a row without Run must have RunNumbered set.
    row.RunNumbered(n);
  }
}
