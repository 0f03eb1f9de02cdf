// The menu texts, the command behind each item and what the menu does after it. A drop-down is
// as wide as its first item, so each first item is padded with blanks; the selection letter of
// a title or item is the first capital letter of its text. An item without a command (nullptr)
// would be shown and could be highlighted, but choosing it would do nothing; every item has one.
#include "commands/menu_table.h"

#include "block/block.h"
#include "block/markers.h"
#include "commands/menus.h"
#include "edit/centre_case.h"
#include "edit/cursor.h"
#include "edit/reformat.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "print/printing.h"
#include "search/search.h"
#include "settings/options.h"
#include "settings/save_settings.h"
#include "settings/settings_block.h"

namespace {

constexpr MenuAfter kStays = MenuAfter::Stays;
constexpr MenuAfter kCloses = MenuAfter::Closes;

constexpr MenuItemRow kFileItems[] = {
    {"Open       ", kFixedText, OpenAnotherFile, kCloses},
    {"Close", kFixedText, CloseFile, kCloses},
    {"Save", kFixedText, [] { SaveFile(); }, kCloses},
    {"save As", kFixedText, [] { WriteNamedFile(false); }, kCloses},
    {"Directory", kFixedText, DirectoryList, kStays},
    {"Logged dir", kFixedText, ChangeLoggedDir, kStays},
    {"Print", kFixedText, [] { if (SaveBeforePrinting()) PrintCommand(); }, kStays},
    {"copY", kFixedText, [] { CopyFileCommand(); }, kStays},
    {"Rename", kFixedText, RenameFileCommand, kStays},
    {"Erase", kFixedText, EraseFileCommand, kStays},
    {"Quit", kFixedText, QuitEditor, kCloses},
};

constexpr MenuItemRow kBlockItems[] = {
    {"Begin       ", kFixedText, MarkBlockBegin, kCloses},
    {"End", kFixedText, MarkBlockEnd, kCloses},
    {"Copy", kFixedText, CopyBlock, kCloses},
    {"Move", kFixedText, MoveBlock, kCloses},
    {"Read", kFixedText, ReadBlockFile, kCloses},
    {"Write", kFixedText, [] { WriteNamedFile(true); }, kCloses},
    {"Delete", kFixedText, DeleteBlock, kCloses},
    {"Hide/show", kFixedText, ToggleBlockHidden, kCloses},
};

constexpr MenuItemRow kSearchItems[] = {
    {"Find         ", kFixedText, [] { SearchCommand(false, true); }, kCloses},
    {"find/Replace", kFixedText, [] { SearchCommand(true, true); }, kCloses},
    {"Next", kFixedText, [] { SearchCommand(Search.LastWasReplace, false); }, kCloses},
};

// The texts live in the settings block: the commands rewrite the values in them, and Save
// settings writes them into the program file.
constexpr MenuItemRow kOptionsItems[] = {
    {nullptr, kInsertItem, ToggleInsert, kStays},
    {nullptr, kWordWrapItem, ToggleWordWrap, kStays},
    {nullptr, kAutoIndentItem, ToggleAutoIndent, kStays},
    {nullptr, kLeftMarginItem, AskLeftMargin, kStays},
    {nullptr, kRightMarginItem, AskRightMargin, kStays},
    {nullptr, kTabSizeItem, AskTabSize, kStays},
    {nullptr, kKeyboardDisplayItem, ToggleKeyboardDisplayOption, kCloses},
    {nullptr, kDownloadItem, ToggleDownload, kStays},
    {nullptr, kPinsItem, TogglePins, kStays},
    {nullptr, kSaveSettingsItem, SaveSettingsCommand, kCloses},
};

// The marker items end in the marker character itself; the marker is typed into the text once
// the menu has closed.
constexpr MenuItemRow kLayoutItems[] = {
    {"Reformat paragraph", kFixedText, ReformatParagraph, kCloses},
    {"Centre line", kFixedText, CentreLine, kCloses},
    {"Underline marker \x13", kFixedText, [] { PendingMarker = kUnderlineMarker; }, kCloses},
    {"Bold marker      \x02", kFixedText, [] { PendingMarker = kBoldMarker; }, kCloses},
    {"Enlarged marker  \x03", kFixedText, [] { PendingMarker = kEnlargedMarker; }, kCloses},
    {"New page marker  \x17", kFixedText, [] { PendingMarker = kNewPageMarker; }, kCloses},
};

constexpr MenuItemRow kGotoItems[] = {
    {"Top of file ", kFixedText, TextTop, kCloses},
    {"End of file", kFixedText, TextBottom, kCloses},
    {"Begin block", kFixedText, GotoBlockBegin, kCloses},
    {"end blocK", kFixedText, GotoBlockEnd, kCloses},
    {"Line", kFixedText, AskGotoLine, kCloses},
    {"Column", kFixedText, AskGotoColumn, kCloses},
    {"Go marker", kFixedText, AskGotoMarker, kCloses},
    {"Set marker", kFixedText, AskSetMarker, kCloses},
};

}  // namespace

const MenuTitleRow kMenuTitles[] = {
    {" File   ", kFileItems},   {" Block  ", kBlockItems},  {" Search ", kSearchItems},
    {" Options", kOptionsItems}, {"  Layout", kLayoutItems}, {"  Go to ", kGotoItems},
    {"", {}},
};
