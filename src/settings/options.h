// The Options switches and values.
#pragma once

#include <cstdint>

void SetItemSwitch(int itemOffset, bool on);
void SetItemPins(int itemOffset, bool is24);
void RefreshModeItems();
void ToggleInsert();
void ToggleWordWrap();
void ToggleAutoIndent();
void ToggleKeyboardDisplayOption();  // the Options item: the chart and its saved setting
void ToggleDownload();  // the printer's Russian letters downloaded or sent as bit images
void TogglePins();      // a 24-pin or a 9-pin printer
void SetLeftMargin(int32_t v);
void SetRightMargin(int32_t v);
void SetTabSize(int32_t v);

// The number dialogs of the margins and the tab size (^O L, ^O R, ^K T).
void AskLeftMargin();
void AskRightMargin();
void AskTabSize();

// Start-up: the insert, word wrap and auto indent switches of the editing window brought in line
// with the saved bytes, the menu hint, then the saved left margin, right margin and tab size.
void ApplySavedSettings();
