// The six menus as data: each title with its items, and for each item its text, the command it
// runs and whether the drop-down stays open afterwards.
#pragma once

#include <cstdint>
#include <span>

#include "commands/command_table.h"

enum class MenuAfter : uint8_t {
  Stays,         // the drop-down stays open for the next item
  Closes,        // the menu closes after the command
  ClosesBefore,  // the menu closes, then the command runs (a marker typed into the text)
};

constexpr int kFixedText = -1;  // MenuItemRow::OptionItem of an item whose text never changes

struct MenuItemRow {
  const char* Text;  // the item's text; nullptr for the Options items
  int OptionItem;    // Options items: offset of the text in the settings block, else kFixedText
  Command Id;        // the command the item runs
  MenuAfter After;
};

struct MenuTitleRow {
  const char* Text;  // 8 characters; "" ends the list
  std::span<const MenuItemRow> Items;
};

extern const MenuTitleRow kMenuTitles[];

// Positions of the titles in the bar (1-based, as CurrentTitle counts them).
constexpr int kFileMenu = 1, kBlockMenu = 2, kSearchMenu = 3, kOptionsMenu = 4, kLayoutMenu = 5,
              kGotoMenu = 6;
