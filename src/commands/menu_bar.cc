// The menu bar on rows 2-4 and the drop-downs that open below it. Menu texts are written a cell
// at a time: capital letters bright, so the selection letters and the ON/OFF values stand out.
#include <algorithm>
#include <cstring>

#include "commands/menu_draw.h"
#include "commands/menus.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "platform/scan_codes.h"
#include "screen/output.h"
#include "settings/settings_block.h"
#include "text/window.h"
#include "ui/dialogs.h"

// Keeps the whole state of the menu in the one shared Menu record, which the drawing, lookup and
// click functions here read and write. OpenMenuBar fills the title entries from kMenuTitles, and
// OpenDropDown then builds the items of CurrentTitle at the column already in DropDownCol, saving
// the cells underneath. CloseDropDown puts those cells back and must run before the bar is closed
// or opened again, because OpenMenuBar resets MenuItemCount, and a count of 0 means that no
// drop-down is open. Titles and items are numbered from 1, so 0 can stand for none.
MenuRec Menu;

namespace {

constexpr uint8_t kBright = 0x08;  // attribute bit 3: bright foreground
constexpr uint8_t kTopLeft = 201, kBottomLeft = 200, kBottomRight = 188, kHorizontal = 205,
                  kVertical = 186, kRightJoin = 185, kBottomJoin = 202, kTeeDown = 203,
                  kTeeRight = 204, kCross = 206;
constexpr int32_t kBarTopRow = 2, kTitleRow = 3, kBarBottomRow = 4;
constexpr int32_t kFirstTitleCol = 2;
// Item i is drawn on kBarBottomRow + i, so this has to stay one below kBarBottomRow.
constexpr int32_t kFirstItemRow = 5;

// Gives the selection letter: "save As" yields 'A' and "copY" yields 'Y'. A text without a capital
// A-Z yields 0.
uint8_t FirstCapital(const std::string& text) {
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c);
  }
  return 0;
}

// The text an item shows now: the Options items read theirs from the settings block.
std::string ItemSourceText(const MenuItemRow& row) {
  if (row.OptionItem == kFixedText) return row.Text;
  // The settings text carries its length in its first byte and its characters after it.
  const uint8_t* item = ItemText(row.OptionItem);
  return std::string(reinterpret_cast<const char*>(item + 1), item[0]);
}

// Bit 3 of attr itself has no effect: it is set for capitals and cleared for everything else, so
// 0x70 gives 0x78 and 0x70. WriteAttr is left at the value of the last character, so whatever is
// drawn next has to set its own.
void PutMenuText(const std::string& text, uint8_t attr) {
  for (char c : text) {
    CellWriter.WriteAttr = (c >= 'A' && c <= 'Z') ? (attr | kBright) : (attr & ~kBright);
    PutChar(static_cast<uint8_t>(c));
  }
}

void PutFrameChar(int32_t col, int32_t row, uint8_t ch) {
  CellWriter.WriteAttr = CellWriter.MenuFrameAttr;
  SetWritePos(col, row);
  PutChar(ch);
}

void DrawBarFrame(int32_t rightCol) {
  CellWriter.WriteAttr = CellWriter.MenuFrameAttr;
  const std::string line(rightCol - 2, static_cast<char>(kHorizontal));
  SetWritePos(1, kBarTopRow);
  PutChar(kTopLeft);
  PutString(line);
  PutChar(kRightJoin);
  PutFrameChar(1, kTitleRow, kVertical);
  PutFrameChar(rightCol, kTitleRow, kVertical);
  SetWritePos(1, kBarBottomRow);
  CellWriter.WriteAttr = CellWriter.MenuFrameAttr;
  PutChar(kBottomLeft);
  PutString(line);
  PutChar(kBottomJoin);
}

// The row of the lower frame, just below the last item: 11 items occupy rows 5 to 15 and the frame
// row 16. MenuItemCount must already be set.
int32_t DropDownBottomRow() { return kFirstItemRow + Menu.MenuItemCount; }

// Saves the cells of one drop-down row, and its window shadow, before it is drawn over.
void SaveDropDownRow(int32_t row) {
  // The saved strip takes in both frame columns, hence one column to the left and two more than
  // the item width. Index 0 of the save areas is the bar's bottom row. A shadow cell takes two
  // bytes.
  const int32_t col = Menu.DropDownCol - 1, n = Menu.DropDownWidth + 2;
  SetWritePos(col, row);
  SaveCells(&Menu.DropDownSaveArea[row - kBarBottomRow][0][0], n);
  std::memcpy(Menu.DropDownShadowArea[row - kBarBottomRow],
              &ScreenOutput.ScreenShadow[row - 1][col - 1][0], n * 2);
}

void RestoreDropDownRow(int32_t row) {
  const int32_t col = Menu.DropDownCol - 1, n = Menu.DropDownWidth + 2;
  const uint8_t* shadow = &ScreenOutput.ScreenShadow[row - 1][col - 1][0];
  // If the shadow changed while the drop-down was open, the saved cells are out of date and the
  // shadow's present contents are shown instead.
  const bool redrawn =
      std::memcmp(Menu.DropDownShadowArea[row - kBarBottomRow], shadow, n * 2) != 0;
  SetWritePos(col, row);
  RestoreCells(redrawn ? shadow : &Menu.DropDownSaveArea[row - kBarBottomRow][0][0], n);
}

}  // namespace

void InitMenuGlobals() { Menu = MenuRec{}; }

// For " File   " at column 2 this is column 3. A title of blanks only gives its own start column.
int32_t TitleTextCol(int32_t k) {
  const MenuTitleRec& t = Menu.MenuBar[k];
  const size_t first = t.Text.find_first_not_of(' ');
  return t.Col + static_cast<int32_t>(first == std::string::npos ? 0 : first);
}

void DrawMenuTitle(int32_t k, bool highlighted) {
  const MenuTitleRec& t = Menu.MenuBar[k];
  SetWritePos(t.Col, kTitleRow);
  if (!highlighted) {
    PutMenuText(t.Text, CellWriter.MenuAttr);
    return;
  }
  const size_t lead = static_cast<size_t>(TitleTextCol(k) - t.Col);
  PutMenuText(t.Text.substr(0, lead), CellWriter.MenuAttr);
  PutMenuText(t.Text.substr(lead), CellWriter.HighlightAttr);
}

void DrawMenuItem(int32_t i, bool highlighted) {
  std::string text = Menu.MenuItems[i].Text;
  text.resize(Menu.DropDownWidth, ' ');
  SetWritePos(Menu.DropDownCol, kBarBottomRow + i);
  PutMenuText(text, highlighted ? CellWriter.HighlightAttr : CellWriter.MenuAttr);
}

void OpenMenuBar() {
  // The shape has to be read before the cursor is hidden, as DrawInactiveMenuBar restores it from
  // here.
  Menu.MenuSavedCursor = GetCursorShape();
  SetCursorShape(kCursorHidden);
  int32_t x = kFirstTitleCol;
  int32_t k = 0;
  for (const MenuTitleRow* row = kMenuTitles; row->Text[0] != 0 && k < kMaxMenuTitles; ++row) {
    ++k;
    MenuTitleRec& t = Menu.MenuBar[k];
    t.Text = row->Text;
    t.Col = x;
    t.Letter = FirstCapital(t.Text);
    t.Items = row->Items;
    DrawMenuTitle(k, k == Menu.LastMenuTitle);
    // Titles adjoin without a gap: eight characters each puts them at 2, 10, 18 and so on. With
    // all six, x ends at 50, which gets a blank, and the frame's right edge falls on 51.
    x += static_cast<int32_t>(t.Text.size());
  }
  Menu.MenuTitleCount = k;
  CellWriter.WriteAttr = CellWriter.MenuFrameAttr;
  SetWritePos(x, kTitleRow);
  PutChar(' ');
  DrawBarFrame(x + 1);
  Menu.CurrentTitle = Menu.LastMenuTitle;
  Menu.CurrentItem = 0;
  Menu.MenuItemCount = 0;
}

namespace {

// The inactive bar with its hint; the cursor as it was before the bar was opened.
void DrawInactiveMenuBar() {
  CellWriter.WriteAttr = CellWriter.MenuFrameAttr;
  SetWritePos(kFirstTitleCol, kTitleRow);
  PutString(std::string(kMenuBarRightCol - kFirstTitleCol, ' '));
  for (int32_t k = 1; k <= Menu.MenuTitleCount; ++k) {
    // PutString writes the whole title in one attribute, so the selection letters are not bright
    // while the bar is inactive.
    CellWriter.WriteAttr = CellWriter.MenuFrameAttr;
    SetWritePos(Menu.MenuBar[k].Col, kTitleRow);
    PutString(Menu.MenuBar[k].Text);
  }
  ShowMenuHint();
  SetCursorShape(Menu.MenuSavedCursor);
  CursorDirty = true;
}

}  // namespace

void CloseMenuBar() {
  DrawInactiveMenuBar();
  EmptyKeyQueue();
}

// Opening and at once deactivating the bar fills in the title columns and letters that MenuTitleAt
// and MenuTitleOfAltKey search. Unlike CloseMenuBar, it leaves the key queue alone.
void LayOutMenuBar() {
  OpenMenuBar();
  DrawInactiveMenuBar();
}

void OpenDropDown() {
  // Remembered so that the next OpenMenuBar highlights this title again.
  Menu.LastMenuTitle = Menu.CurrentTitle;
  const std::span<const MenuItemRow> items = Menu.MenuBar[Menu.CurrentTitle].Items;
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(items.size()), kMaxMenuItems);
  if (n == 0) return;
  for (int32_t i = 1; i <= n; ++i) {
    Menu.MenuItems[i].Row = &items[i - 1];
    Menu.MenuItems[i].Text = ItemSourceText(items[i - 1]);
    Menu.MenuItems[i].Letter = FirstCapital(Menu.MenuItems[i].Text);
  }
  // The first item alone sets the width, limited so that the text and its two frame columns fit a
  // save row. DrawMenuItem pads or cuts the other items to it.
  const int32_t w =
      std::min<int32_t>(static_cast<int32_t>(Menu.MenuItems[1].Text.size()), kDropDownSaveCols - 2);
  // Moves the box left until its right frame is at most on the bar's right edge. Column, width and
  // count must be final before the first SaveDropDownRow, since saving, drawing and restoring all
  // compute from them.
  if (Menu.DropDownCol + w > kMenuBarRightCol) Menu.DropDownCol = kMenuBarRightCol - w;
  Menu.DropDownWidth = w;
  Menu.MenuItemCount = n;

  const int32_t left = Menu.DropDownCol - 1, right = Menu.DropDownCol + w;
  SaveDropDownRow(kBarBottomRow);
  // The box hangs from the bar's bottom line, so its upper corners are joins. At the bar's own
  // left or right edge a line already runs upwards, which calls for a different character.
  PutFrameChar(left, kBarBottomRow, left == 1 ? kTeeRight : kTeeDown);
  PutFrameChar(right, kBarBottomRow, right == kMenuBarRightCol ? kCross : kTeeDown);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t row = kBarBottomRow + i;
    SaveDropDownRow(row);
    PutFrameChar(left, row, kVertical);
    DrawMenuItem(i, i == 1);
    PutFrameChar(right, row, kVertical);
  }
  const int32_t bottom = DropDownBottomRow();
  SaveDropDownRow(bottom);
  CellWriter.WriteAttr = CellWriter.MenuFrameAttr;
  SetWritePos(left, bottom);
  PutChar(kBottomLeft);
  PutString(std::string(w, static_cast<char>(kHorizontal)));
  PutChar(kBottomRight);
  Menu.CurrentItem = 1;
}

void CloseDropDown() {
  if (Menu.MenuItemCount == 0) return;
  // Still needs the old MenuItemCount to find the bottom row, so the count is cleared only
  // afterwards.
  for (int32_t row = kBarBottomRow; row <= DropDownBottomRow(); ++row) RestoreDropDownRow(row);
  Menu.MenuItemCount = 0;
}

// Fetches the text again, so that an Options item shows the value a command has just changed. Does
// nothing without an open drop-down or a valid current item.
void RedrawCurrentItem() {
  if (Menu.MenuItemCount == 0 || Menu.CurrentItem < 1 || Menu.CurrentItem > Menu.MenuItemCount)
    return;
  Menu.MenuItems[Menu.CurrentItem].Text = ItemSourceText(*Menu.MenuItems[Menu.CurrentItem].Row);
  DrawMenuItem(Menu.CurrentItem, true);
}

// Takes the first item that runs the command: CopyFile gives "ESC F Y", from " File   " and
// "copY". A command that is in no menu gives an empty string.
std::string MenuKeysOf(Command id) {
  for (const MenuTitleRow* title = kMenuTitles; title->Text[0] != 0; ++title) {
    for (const MenuItemRow& item : title->Items) {
      if (item.Id != id) continue;
      // An Options item's letter is that of its text as the program file holds it: the values
      // in it change, the letter never does.
      std::string text = item.Text != nullptr ? item.Text : "";
      if (item.OptionItem != kFixedText) {
        const uint8_t* t = &LoadedSettings.Region1[item.OptionItem];
        text.assign(reinterpret_cast<const char*>(t + 1), t[0]);
      }
      return std::string("ESC ") + static_cast<char>(FirstCapital(title->Text)) + " " +
             static_cast<char>(FirstCapital(text));
    }
  }
  return "";
}

int32_t MenuTitleOfAltKey(uint8_t scan) {
  for (int32_t k = 1; k <= Menu.MenuTitleCount; ++k) {
    // Scan code 0 is never looked up, so it cannot match a title.
    if (scan != 0 && UsKeyFor(Menu.MenuBar[k].Letter).Scan == scan) return k;
  }
  return 0;
}

int32_t MenuTitleAt(int32_t col, int32_t row) {
  if (row != kTitleRow) return 0;
  for (int32_t k = 1; k <= Menu.MenuTitleCount; ++k) {
    const int32_t first = Menu.MenuBar[k].Col;
    // A title's blanks count as part of it: " File   " at column 2 answers for columns 2 to 9.
    if (col >= first && col < first + static_cast<int32_t>(Menu.MenuBar[k].Text.size())) return k;
  }
  return 0;
}

int32_t MenuItemAt(int32_t col, int32_t row) {
  if (Menu.MenuItemCount == 0 || col < Menu.DropDownCol ||
      col >= Menu.DropDownCol + Menu.DropDownWidth)
    return 0;
  // The bar's bottom row gives 0 and the lower frame MenuItemCount + 1, so neither counts as an
  // item; the side frames were ruled out above.
  const int32_t i = row - kBarBottomRow;
  return i >= 1 && i <= Menu.MenuItemCount ? i : 0;
}
