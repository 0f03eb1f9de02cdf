// The menu runner: the bar step chooses a title, the drop-down step an item, and a key can be
// handed from one to the other (Left and Right in a drop-down move to the next title's
// drop-down; a title's letter opens its drop-down).
#include "ui/menus.h"

#include "edit/enter_char.h"
#include "files/file_commands.h"
#include "frame/main_loop.h"
#include "ui/dialogs.h"
#include "ui/menu_draw.h"

namespace {

constexpr uint8_t kLeft = 19, kRight = 4, kUp = 5, kDown = 24, kEnter = 13;

// How a drop-down step ended.
enum class DropDownEnd {
  Left,    // the drop-down closed; the previous title's opens
  Right,   // the drop-down closed; the next title's opens
  Back,    // ESC: the drop-down closed, the bar stays active
  Closes,  // a command ran after which the menu closes
};

bool IsCapital(uint8_t key) { return key >= 'A' && key <= 'Z'; }

int32_t Wrap(int32_t k, int32_t count) { return k < 1 ? count : (k > count ? 1 : k); }

// Runs the current item's command. True when the menu closes after it (the table says so, or
// the command closed the drop-down itself).
bool CarryOutItem() {
  const MenuItemRow& row = *MenuItems[CurrentItem].Row;
  if (row.Run == nullptr) return false;
  row.Run();
  if (row.After == MenuAfter::Closes || MenuItemCount == 0) return true;
  RedrawCurrentItem();
  return false;
}

DropDownEnd RunDropDown() {
  for (;;) {
    const uint8_t key = WaitCommandKey();
    DrawMenuItem(CurrentItem, false);
    if (key == kDown || key == kUp) {
      CurrentItem = Wrap(CurrentItem + (key == kDown ? 1 : -1), MenuItemCount);
    } else if (key == kLeft || key == kRight) {
      CloseDropDown();
      return key == kLeft ? DropDownEnd::Left : DropDownEnd::Right;
    } else if (key == kEsc) {
      CloseDropDown();
      return DropDownEnd::Back;
    } else if (IsCapital(key) || key == kEnter) {
      int32_t chosen = key == kEnter ? CurrentItem : 0;
      for (int32_t i = 1; i <= MenuItemCount && chosen == 0; ++i) {
        if (MenuItems[i].Letter == key) chosen = i;
      }
      if (chosen != 0) {
        CurrentItem = chosen;
        if (CarryOutItem()) return DropDownEnd::Closes;
      }
    }
    DrawMenuItem(CurrentItem, true);
  }
}

// After a command that closes the menu: the drop-down goes, a marker chosen from the Layout
// menu is typed, and the bar becomes inactive.
void CloseAfterCommand() {
  CloseDropDown();
  if (PendingMarker != 0) EnterChar(PendingMarker);
  PendingMarker = 0;
  CloseMenuBar();
}

}  // namespace

bool SaveBeforePrinting() {
  if (!TextChanged || SaveFile()) return true;
  CloseDropDown();
  return false;
}

void RunMenu() {
  OpenMenuBar();
  ShowMenuExitHint();
  PendingMarker = 0;
  uint8_t pending = 0;  // a key handed to the next bar step instead of a key read
  for (;;) {
    DrawMenuTitle(CurrentTitle, true);
    DropDownCol = TitleTextCol(CurrentTitle);
    const bool handed = pending != 0;
    const uint8_t key = handed ? pending : WaitCommandKey();
    pending = 0;
    DrawMenuTitle(CurrentTitle, false);
    bool open = false;
    if (key == kLeft || key == kRight) {
      CurrentTitle = Wrap(CurrentTitle + (key == kRight ? 1 : -1), MenuTitleCount);
      if (handed) pending = kEnter;  // one more step opens the new title's drop-down
    } else if (IsCapital(key)) {
      for (int32_t k = 1; k <= MenuTitleCount; ++k) {
        if (MenuBar[k].Letter == key) {
          CurrentTitle = k;
          pending = kEnter;
          break;
        }
      }
    } else if (key == kEnter || key == kDown) {
      open = true;
    } else if (key == kEsc) {
      CloseMenuBar();
      return;
    }
    DrawMenuTitle(CurrentTitle, true);
    DropDownCol = TitleTextCol(CurrentTitle);
    if (!open) continue;
    OpenDropDown();
    if (MenuItemCount == 0) continue;
    switch (RunDropDown()) {
      case DropDownEnd::Left:
        pending = kLeft;
        break;
      case DropDownEnd::Right:
        pending = kRight;
        break;
      case DropDownEnd::Back:
        break;
      case DropDownEnd::Closes:
        CloseAfterCommand();
        return;
    }
  }
}
