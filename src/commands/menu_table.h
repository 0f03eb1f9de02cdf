// The six menus as data: each title with its items, and for each item its text, the command it
// runs and whether the drop-down stays open afterwards.
#pragma once

#include <cstdint>
#include <span>

enum class MenuAfter : uint8_t {
  Stays,   // the drop-down stays open for the next item
  Closes,  // the menu closes after the command
};

constexpr int kFixedText = -1;  // MenuItemRow::OptionItem of an item whose text never changes

struct MenuItemRow {
  const char* Text;  // the item's text; nullptr for the Options items
  int OptionItem;    // Options items: offset of the text in the settings block, else kFixedText
  void (*Run)();     // nullptr: the command is not part of the editor yet; the item does nothing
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

// The printing markers the Layout menu inserts.
constexpr uint8_t kUnderlineMarker = 19, kBoldMarker = 2, kEnlargedMarker = 3,
                  kNewPageMarker = 23;
