// The menu runner: the bar step chooses a title, the drop-down step an item, and a key can be
// handed from one to the other (Left and Right in a drop-down move to the next title's
// drop-down; a title's letter opens its drop-down).
#include "commands/menus.h"

#include "commands/command_table.h"
#include "commands/menu_draw.h"
#include "files/file_commands.h"
#include "text/window.h"
#include "ui/dialogs.h"

namespace {

constexpr uint8_t kLeft = 19, kRight = 4, kUp = 5, kDown = 24, kEnter = 13;

// How a drop-down step ended.
enum class DropDownEnd {
  Left,    // the drop-down closed; the previous title's opens
  Right,   // the drop-down closed; the next title's opens
  Back,    // ESC: the drop-down closed, the bar stays active
  Closes,  // a command ran after which the menu closes
  Title,   // a click on another title: the drop-down closed, that title's opens
  Outside,  // a click outside the drop-down and the titles: the menu closes
};

bool IsCapital(uint8_t key) { return key >= 'A' && key <= 'Z'; }

int32_t Wrap(int32_t k, int32_t count) { return k < 1 ? count : (k > count ? 1 : k); }

// Runs the current item's command. True when the menu closes after it (the table says so, or
// the command closed the drop-down itself).
bool CarryOutItem() {
  const MenuItemRow& row = *Menu.MenuItems[Menu.CurrentItem].Row;
  if (row.After == MenuAfter::ClosesBefore) return true;  // it runs once the menu has closed
  RunCommand(row.Id);
  if (row.After == MenuAfter::Closes || Menu.MenuItemCount == 0) return true;
  RedrawCurrentItem();
  return false;
}

// A click while the drop-down is open: on an item the button going down highlights it and
// coming up runs it; going down on another title opens that title's drop-down, anywhere else
// closes the menu. Returns whether the drop-down step ends, and how.
bool ClickInDropDown(const MenuInput& in, int32_t& clickedTitle, DropDownEnd& end) {
  const int32_t item = MenuItemAt(in.Col, in.Row);
  if (item != 0) {
    DrawMenuItem(Menu.CurrentItem, false);
    Menu.CurrentItem = item;
    if (in.Released && CarryOutItem()) {
      end = DropDownEnd::Closes;
      return true;
    }
    DrawMenuItem(Menu.CurrentItem, true);
    return false;
  }
  // The button coming up elsewhere: the end of the click that opened the drop-down.
  if (in.Released) return false;
  const int32_t title = MenuTitleAt(in.Col, in.Row);
  if (title == Menu.CurrentTitle) return false;
  CloseDropDown();
  clickedTitle = title;
  end = title != 0 ? DropDownEnd::Title : DropDownEnd::Outside;
  return true;
}

DropDownEnd RunDropDown(int32_t& clickedTitle) {
  for (;;) {
    const MenuInput in = WaitMenuInput();
    if (in.Click) {
      DropDownEnd end = DropDownEnd::Back;
      if (ClickInDropDown(in, clickedTitle, end)) return end;
      continue;
    }
    const uint8_t key = in.Key;
    DrawMenuItem(Menu.CurrentItem, false);
    if (key == kDown || key == kUp) {
      Menu.CurrentItem = Wrap(Menu.CurrentItem + (key == kDown ? 1 : -1), Menu.MenuItemCount);
    } else if (key == kLeft || key == kRight) {
      CloseDropDown();
      return key == kLeft ? DropDownEnd::Left : DropDownEnd::Right;
    } else if (key == kEsc) {
      CloseDropDown();
      return DropDownEnd::Back;
    } else if (IsCapital(key) || key == kEnter) {
      int32_t chosen = key == kEnter ? Menu.CurrentItem : 0;
      for (int32_t i = 1; i <= Menu.MenuItemCount && chosen == 0; ++i) {
        if (Menu.MenuItems[i].Letter == key) chosen = i;
      }
      if (chosen != 0) {
        Menu.CurrentItem = chosen;
        if (CarryOutItem()) return DropDownEnd::Closes;
      }
    }
    DrawMenuItem(Menu.CurrentItem, true);
  }
}

// After a command that closes the menu: the drop-down goes, a command that runs once it has
// closed (a marker chosen from the Layout menu is typed) runs, and the bar becomes inactive.
void CloseAfterCommand() {
  const MenuItemRow& row = *Menu.MenuItems[Menu.CurrentItem].Row;
  CloseDropDown();
  if (row.After == MenuAfter::ClosesBefore) RunCommand(row.Id);
  CloseMenuBar();
}

}  // namespace

bool SaveBeforePrinting() {
  if (!TextChanged || SaveFile()) return true;
  CloseDropDown();
  return false;
}

void RunMenu(int32_t openTitle) {
  OpenMenuBar();
  ShowMenuExitHint();
  uint8_t pending = 0;  // a key handed to the next bar step instead of a key read
  if (openTitle >= 1 && openTitle <= Menu.MenuTitleCount) {
    DrawMenuTitle(Menu.CurrentTitle, false);
    Menu.CurrentTitle = openTitle;
    pending = kEnter;
  }
  for (;;) {
    DrawMenuTitle(Menu.CurrentTitle, true);
    Menu.DropDownCol = TitleTextCol(Menu.CurrentTitle);
    const bool handed = pending != 0;
    MenuInput in;
    if (handed) {
      in.Key = pending;
    } else {
      in = WaitMenuInput();
    }
    const uint8_t key = in.Key;
    pending = 0;
    DrawMenuTitle(Menu.CurrentTitle, false);
    bool open = false;
    if (in.Click) {
      // The button going down on a title opens its drop-down, anywhere else it closes the menu.
      if (!in.Released) {
        const int32_t title = MenuTitleAt(in.Col, in.Row);
        if (title == 0) {
          CloseMenuBar();
          return;
        }
        Menu.CurrentTitle = title;
        open = true;
      }
    } else if (key == kLeft || key == kRight) {
      Menu.CurrentTitle = Wrap(Menu.CurrentTitle + (key == kRight ? 1 : -1), Menu.MenuTitleCount);
      if (handed) pending = kEnter;  // one more step opens the new title's drop-down
    } else if (IsCapital(key)) {
      for (int32_t k = 1; k <= Menu.MenuTitleCount; ++k) {
        if (Menu.MenuBar[k].Letter == key) {
          Menu.CurrentTitle = k;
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
    DrawMenuTitle(Menu.CurrentTitle, true);
    Menu.DropDownCol = TitleTextCol(Menu.CurrentTitle);
    if (!open) continue;
    OpenDropDown();
    if (Menu.MenuItemCount == 0) continue;
    int32_t clickedTitle = 0;
    switch (RunDropDown(clickedTitle)) {
      case DropDownEnd::Title:
        DrawMenuTitle(Menu.CurrentTitle, false);
        Menu.CurrentTitle = clickedTitle;
        pending = kEnter;
        break;
      case DropDownEnd::Outside:
        CloseMenuBar();
        return;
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
