// The menu texts, the command behind each item and what the menu does after it. A drop-down is
// as wide as its first item, so each first item is padded with blanks; the selection letter of
// a title or item is the first capital letter of its text. Each item names a row of the
// command table.
#include "commands/menu_table.h"

#include "settings/settings_block.h"

namespace {

constexpr MenuAfter kStays = MenuAfter::Stays;
constexpr MenuAfter kCloses = MenuAfter::Closes;
constexpr MenuAfter kClosesBefore = MenuAfter::ClosesBefore;
using C = Command;

constexpr MenuItemRow kFileItems[] = {
    {"Open       ", kFixedText, C::OpenAnotherFile, kCloses},
    {"Close", kFixedText, C::CloseFile, kCloses},
    {"Save", kFixedText, C::SaveFile, kCloses},
    {"save As", kFixedText, C::SaveAs, kCloses},
    {"Directory", kFixedText, C::DirectoryList, kStays},
    {"Logged dir", kFixedText, C::ChangeLoggedDir, kStays},
    {"Print", kFixedText, C::Print, kStays},
    {"copY", kFixedText, C::CopyFile, kStays},
    {"Rename", kFixedText, C::RenameFile, kStays},
    {"Erase", kFixedText, C::EraseFile, kStays},
    {"Quit", kFixedText, C::QuitEditor, kCloses},
};

constexpr MenuItemRow kBlockItems[] = {
    {"Begin       ", kFixedText, C::MarkBlockBegin, kCloses},
    {"End", kFixedText, C::MarkBlockEnd, kCloses},
    {"Copy", kFixedText, C::CopyBlock, kCloses},
    {"Move", kFixedText, C::MoveBlock, kCloses},
    {"Read", kFixedText, C::ReadBlockFile, kCloses},
    {"Write", kFixedText, C::WriteBlock, kCloses},
    {"Delete", kFixedText, C::DeleteBlock, kCloses},
    {"Hide/show", kFixedText, C::ToggleBlockHidden, kCloses},
};

constexpr MenuItemRow kSearchItems[] = {
    {"Find         ", kFixedText, C::Find, kCloses},
    {"find/Replace", kFixedText, C::Replace, kCloses},
    {"Next", kFixedText, C::RepeatSearch, kCloses},
};

// The texts live in the settings block: the commands rewrite the values in them, and Save
// settings writes them into the program file.
constexpr MenuItemRow kOptionsItems[] = {
    {nullptr, kInsertItem, C::ToggleInsert, kStays},
    {nullptr, kWordWrapItem, C::ToggleWordWrap, kStays},
    {nullptr, kAutoIndentItem, C::ToggleAutoIndent, kStays},
    {nullptr, kLeftMarginItem, C::AskLeftMargin, kStays},
    {nullptr, kRightMarginItem, C::AskRightMargin, kStays},
    {nullptr, kTabSizeItem, C::AskTabSize, kStays},
    {nullptr, kKeyboardDisplayItem, C::ToggleKeyboardDisplay, kCloses},
    {nullptr, kDownloadItem, C::ToggleDownload, kStays},
    {nullptr, kPinsItem, C::TogglePins, kStays},
    {nullptr, kSaveSettingsItem, C::SaveSettings, kCloses},
};

// The marker items end in the marker character itself; the marker is typed into the text once
// the menu has closed.
constexpr MenuItemRow kLayoutItems[] = {
    {"Reformat paragraph", kFixedText, C::ReformatParagraph, kCloses},
    {"Centre line", kFixedText, C::CentreLine, kCloses},
    {"Underline marker \x13", kFixedText, C::UnderlineMarker, kClosesBefore},
    {"Bold marker      \x02", kFixedText, C::BoldMarker, kClosesBefore},
    {"Enlarged marker  \x03", kFixedText, C::EnlargedMarker, kClosesBefore},
    {"New page marker  \x17", kFixedText, C::NewPageMarker, kClosesBefore},
};

constexpr MenuItemRow kGotoItems[] = {
    {"Top of file ", kFixedText, C::TextTop, kCloses},
    {"End of file", kFixedText, C::TextBottom, kCloses},
    {"Begin block", kFixedText, C::GotoBlockBegin, kCloses},
    {"end blocK", kFixedText, C::GotoBlockEnd, kCloses},
    {"Line", kFixedText, C::GotoLine, kCloses},
    {"Column", kFixedText, C::GotoColumn, kCloses},
    {"Go marker", kFixedText, C::AskGotoMarker, kCloses},
    {"Set marker", kFixedText, C::AskSetMarker, kCloses},
};

}  // namespace

const MenuTitleRow kMenuTitles[] = {
    {" File   ", kFileItems},   {" Block  ", kBlockItems},  {" Search ", kSearchItems},
    {" Options", kOptionsItems}, {"  Layout", kLayoutItems}, {"  Go to ", kGotoItems},
    {"", {}},
};
