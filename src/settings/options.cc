// The editing switches and layout values: the live value in the current window, the saved
// setting and the Options item text move together.
#include "settings/options.h"

#include "edit/line_edit.h"
#include "print/printer_fonts.h"
#include "screen/keyboard_chart.h"
#include "screen/status.h"
#include "settings/settings_block.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

constexpr int kSwitchChar = 19;  // " ON" / "OFF" in characters 19-21 of an item
constexpr int kPinsChar = 20;    // " 9" / "24" in characters 20-21
constexpr int32_t kMaxTabSize = 32766;

// Characters first, first + 1, ... of an item text; never beyond the text's own length.
void WriteItemChars(int itemOffset, int first, const char* chars) {
  uint8_t* item = ItemText(itemOffset);
  // Byte 0 of an item is its length, so its characters count from 1 and the length itself is still
  // a valid index. In an item of length 22, "OFF" from 19 fills 19 to 21 and leaves the closing
  // blank at 22.
  for (int i = 0; chars[i] != 0 && first + i <= item[0]; ++i) {
    item[first + i] = static_cast<uint8_t>(chars[i]);
  }
}

}  // namespace

void SetItemSwitch(int itemOffset, bool on) {
  WriteItemChars(itemOffset, kSwitchChar, on ? " ON" : "OFF");
}

void SetItemPins(int itemOffset, bool is24) {
  WriteItemChars(itemOffset, kPinsChar, is24 ? "24" : " 9");
}

// The window is the source here: all three saved bytes and item texts are overwritten from it,
// whichever switch changed. The insert byte is the inverse of Overwrite.
void RefreshModeItems() {
  InsertSetting() = CurrentWindow->Overwrite ? 0 : 1;
  SetItemSwitch(kInsertItem, InsertSetting() != 0);
  AutoIndentSetting() = CurrentWindow->AutoIndent ? 1 : 0;
  SetItemSwitch(kAutoIndentItem, AutoIndentSetting() != 0);
  WordWrapSetting() = CurrentWindow->WordWrap ? 1 : 0;
  SetItemSwitch(kWordWrapItem, WordWrapSetting() != 0);
}

// The window's flag must flip first, because RefreshModeItems copies from it and ShowStatus is
// given the same window.
void ToggleInsert() {
  CurrentWindow->Overwrite = !CurrentWindow->Overwrite;
  RefreshModeItems();
  ShowStatus(CurrentWindow);
}

void ToggleWordWrap() {
  CurrentWindow->WordWrap = !CurrentWindow->WordWrap;
  RefreshModeItems();
  ShowStatus(CurrentWindow);
}

void ToggleAutoIndent() {
  CurrentWindow->AutoIndent = !CurrentWindow->AutoIndent;
  RefreshModeItems();
}

// The chart is switched first, then its new state is copied to the saved byte and the item text.
void ToggleKeyboardDisplayOption() {
  ToggleKeyboardDisplay();
  KeyboardDisplaySetting() = KeyboardChart.KeyboardDisplayOn ? 1 : 0;
  SetItemSwitch(kKeyboardDisplayItem, KeyboardChart.KeyboardDisplayOn);
}

void ToggleDownload() {
  Printer.DownloadFonts = !Printer.DownloadFonts;
  DownloadSetting() = Printer.DownloadFonts ? 1 : 0;
  SetItemSwitch(kDownloadItem, Printer.DownloadFonts);
}

void TogglePins() {
  Printer.Pins24 = !Printer.Pins24;
  PinsSetting() = Printer.Pins24 ? 1 : 0;
  SetItemPins(kPinsItem, Printer.Pins24);
}

// The check uses the window's present right margin, not the saved one: with 75 there, 74 is taken
// and 75 is reported. A refused value leaves the margin as it was.
void SetLeftMargin(int32_t v) {
  if (v >= 1 && v < CurrentWindow->RightMargin) {
    CurrentWindow->LeftMargin = v;
  } else {
    ReportError(kMsgMarginOutOfRange);
  }
}

// Mirrors SetLeftMargin: the value must lie strictly to the right of the window's present left
// margin.
void SetRightMargin(int32_t v) {
  if (v <= kMaxRightMargin && v > CurrentWindow->LeftMargin) {
    CurrentWindow->RightMargin = v;
  } else {
    ReportError(kMsgMarginOutOfRange);
  }
}

// A value out of range is dropped without a message, unlike the margins, and TabSize keeps its old
// value.
void SetTabSize(int32_t v) {
  if (v > 1 && v <= kMaxTabSize) TabSize = v;
}
