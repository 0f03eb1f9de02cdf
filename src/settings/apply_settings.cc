// Bringing the editing window in line with the saved settings at start-up.
#include "print/printer_fonts.h"
#include "screen/keyboard_chart.h"
#include "screen/spell_marks.h"
#include "settings/options.h"
#include "settings/settings_block.h"
#include "text/window.h"
#include "ui/dialogs.h"

void ApplySavedSettings() {
  if (KeyboardDisplaySetting() != (KeyboardChart.KeyboardDisplayOn ? 1 : 0))
    ToggleKeyboardDisplay();
  // Each toggle rewrites all three saved bytes from the window, so they are read first.
  const uint8_t insert = InsertSetting();
  const uint8_t wordWrap = WordWrapSetting();
  const uint8_t autoIndent = AutoIndentSetting();
  // The insert byte means insert mode while Overwrite means the opposite: equal bytes disagree.
  if (insert == (CurrentWindow->Overwrite ? 1 : 0)) ToggleInsert();
  if (wordWrap != (CurrentWindow->WordWrap ? 1 : 0)) ToggleWordWrap();
  if (autoIndent != (CurrentWindow->AutoIndent ? 1 : 0)) ToggleAutoIndent();
  if (DownloadSetting() != (Printer.DownloadFonts ? 1 : 0)) ToggleDownload();
  if (PinsSetting() != (Printer.Pins24 ? 1 : 0)) TogglePins();
  ShowMenuHint();
  SetLeftMargin(LeftMarginSetting());
  SetRightMargin(RightMarginSetting());
  SetTabSize(TabSizeSetting());
  if (SpellMarksSetting() != 0) SetSpellMarks(true);
}
