// The pull-down menus: the menu bar on rows 2-4 and the drop-down of the chosen title.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "commands/menu_table.h"

constexpr int kMaxMenuTitles = 8;
constexpr int kMaxMenuItems = 16;       // items of one drop-down
constexpr int kDropDownSaveRows = 18;   // the frame's two rows and the items
constexpr int kDropDownSaveCols = 31;   // the widest drop-down (29) and its two sides
constexpr int32_t kMenuBarRightCol = 51;  // the bar frame's right edge, shared with the status box

// A title of the bar, as OpenMenuBar laid it out.
struct MenuTitleRec {
  uint8_t Letter;                     // selection letter: the first capital of the text
  int32_t Col;                        // screen column of the text on row 3
  std::string Text;
  std::span<const MenuItemRow> Items;
};

// An item of the open drop-down.
struct MenuItemRec {
  uint8_t Letter;            // selection letter: the first capital of the text, 0 for none
  std::string Text;          // as last drawn
  const MenuItemRow* Row;    // its text's source, command and what follows the command
};

// The menu: the bar's titles, the open drop-down and what lies under it, and the highlight.
struct MenuRec {
  MenuTitleRec MenuBar[kMaxMenuTitles + 1] = {};  // entries 1..MenuTitleCount
  int32_t MenuTitleCount = 0;
  MenuItemRec MenuItems[kMaxMenuItems + 1] = {};  // entries 1..MenuItemCount of the open drop-down
  int32_t MenuItemCount = 0;                      // 0: no drop-down is open
  int32_t CurrentTitle = 1;                       // the highlighted title
  int32_t CurrentItem = 0;                        // the highlighted item of the open drop-down
  int32_t LastMenuTitle = 1;  // the title whose drop-down was opened last; the menu opens on it
  int32_t DropDownCol = 3;    // column of the first character of the drop-down's items
  int32_t DropDownWidth = 0;  // characters of the items; the frame adds a column on each side
  // The cells under the open drop-down, one row of cells a screen row from row 4 down.
  uint8_t DropDownSaveArea[kDropDownSaveRows][kDropDownSaveCols][2] = {};
  // The shadow of the window rows under the open drop-down as it was when the drop-down opened:
  // a row whose shadow changed meanwhile was redrawn under the drop-down, and gets its new
  // cells back instead of the saved ones.
  uint8_t DropDownShadowArea[kDropDownSaveRows][kDropDownSaveCols][2] = {};
  uint16_t MenuSavedCursor = 0;  // the cursor shape when the menu opened
};

extern MenuRec Menu;

void InitMenuGlobals();  // start values, called at start-up: Menu = MenuRec{}

// The whole menu interaction for ESC and F10: returns when the user leaves the menu or a command
// that closes it has run. With `openTitle` (a click on that title) its drop-down opens at once.
// In the menu a click on a title opens its drop-down, a click on an item runs it as Enter does,
// a click anywhere else closes the menu.
void RunMenu(int32_t openTitle = 0);
// The title whose selection letter is on the key of this scan code (Alt with that key: Alt-F
// the File menu), in either layout, as the keys carry the same scan code; 0 for none.
int32_t MenuTitleOfAltKey(uint8_t scan);
// The keys that run the command from the menus: "ESC F D" (File: Directory), the selection
// letters of the first title and item that run it; "" when no item does.
std::string MenuKeysOf(Command id);
// The title of the menu bar at screen cell (col, row), 1-based; 0 for none.
int32_t MenuTitleAt(int32_t col, int32_t row);
// The active bar with its frame, and the menu state reset to the title used last.
void OpenMenuBar();
// The inactive bar and the menu hint; keys typed ahead are dropped, the cursor comes back.
void CloseMenuBar();
// Start-up: the bar laid out and drawn inactive with its hint; the keys typed ahead stay queued.
void LayOutMenuBar();
// Restores the cells under an open drop-down and marks it closed; does nothing when none is open.
// Commands that draw boxes of their own while a menu may be open call it first.
void CloseDropDown();
// Draws the highlighted item again from its text, after a command changed the text.
void RedrawCurrentItem();
// File: Print prints the file on disk, so a changed text is saved first. False when that save
// failed or was cancelled: nothing is to be printed, and the drop-down is closed, which closes
// the menu after the item.
bool SaveBeforePrinting();
