// The search command and its two dialogs: the text to find, the replacement and the options.
#include "commands/menus.h"
#include "search/search.h"
#include "text/line_numbers.h"
#include "text/window.h"

namespace {

constexpr int32_t kBoxCol = 2;
constexpr int32_t kBoxRow = 10;
constexpr int32_t kBoxWidth = 75;
constexpr int32_t kFindBoxHeight = 4;
constexpr int32_t kReplaceBoxHeight = 5;
constexpr int32_t kPromptCol = 4;
constexpr int32_t kFindFieldCol = 10;
constexpr int32_t kFieldCol = 13;  // the replacement and the options

void Prompt(int32_t row, const char* text) {
  CellWriter.WriteAttr = CellWriter.PromptAttr;
  SetWritePos(kPromptCol, row);
  PutString(text);
}

// A text field in the text character set, read through the keyboard layout and not upper-cased;
// ESC gives the empty text and reports true in cancelled.
std::string AskText(int32_t col, int32_t row, const std::string& remembered, bool& cancelled) {
  Dialogs.InputCharSet = TextChars();
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  std::string text = InputLine(col, row, kSearchTextField, remembered, false);
  cancelled = text == kEscString;
  return cancelled ? std::string() : text;
}

// The options field, upper-cased; ESC empties the options and cancels.
bool AskOptions(int32_t row) {
  Prompt(row, "Options:");
  Dialogs.InputCharSet = OptionChars();
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  // The option letters select: typed in the Russian layout they count as the Latin letters of
  // their keys.
  std::string options =
      InputLine(kFieldCol, row, kSearchOptionsField, Search.SearchOptions, true, true);
  if (options == kEscString) {
    Search.SearchOptions.clear();
    return false;
  }
  Search.SearchOptions = options;
  return true;
}

}  // namespace

void FindDialog() {
  DrawBox(kBoxCol, kBoxRow, kBoxWidth, kFindBoxHeight);
  Prompt(kBoxRow + 1, "Find:");
  bool cancelled = false;
  Search.SearchText = AskText(kFindFieldCol, kBoxRow + 1, Search.SearchText, cancelled);
  bool run = !Search.SearchText.empty() && AskOptions(kBoxRow + 2);
  Dialogs.InputCharSet = TextChars();
  RemoveBox(kBoxCol, kBoxRow, kBoxWidth, kFindBoxHeight);
  CloseDropDown();
  if (run) RunFind();
}

void ReplaceDialog() {
  DrawBox(kBoxCol, kBoxRow, kBoxWidth, kReplaceBoxHeight);
  Prompt(kBoxRow + 1, "Find:");
  bool cancelled = false;
  Search.SearchText = AskText(kFindFieldCol, kBoxRow + 1, Search.SearchText, cancelled);
  bool run = false;
  if (!Search.SearchText.empty()) {
    Prompt(kBoxRow + 2, "Replace:");
    Search.ReplaceText = AskText(kFieldCol, kBoxRow + 2, Search.ReplaceText, cancelled);
    run = !cancelled && AskOptions(kBoxRow + 3);
  }
  Dialogs.InputCharSet = TextChars();
  RemoveBox(kBoxCol, kBoxRow, kBoxWidth, kReplaceBoxHeight);
  CloseDropDown();
  if (run) RunReplace();
}

void SearchCommand(bool replace, bool withDialog) {
  const uint16_t shape = GetCursorShape();
  if (withDialog) {
    if (replace) {
      ReplaceDialog();
    } else {
      FindDialog();
    }
  } else {
    // A repeat from the menu runs with the drop-down closed too: the run draws over the window.
    CloseDropDown();
    if (replace) {
      RunReplace();
    } else {
      RunFind();
    }
  }
  CursorDirty = true;
  SetCursorShape(shape);
  NoteCommandKeptLineNumbers();  // a match is reached by counting the lines on the way
}
