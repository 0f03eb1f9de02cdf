// The number dialogs of the Options menu and their keys: each checks its range against the saved
// settings, keeps the number typed in the setting and the item text, and then hands it to the
// setter, which checks it against the current window.
#include "edit/line_edit.h"
#include "settings/options.h"
#include "settings/settings_block.h"
#include "ui/dialogs.h"

namespace {

constexpr int32_t kMaxMargin = 255;
constexpr int32_t kMinTabSize = 2;  // a tab size of 1 is refused by the field and the setter
constexpr int32_t kMaxTabSizeField = 255;

// A number dialog in a box of its own: the box's place and size, the field's place and prompt.
struct NumberDialogRec {
  int32_t BoxCol, BoxRow, BoxWidth;
  const char* Prompt;
  int ItemOffset;
};

constexpr NumberDialogRec kLeftMarginDialog = {34, 9, 26, "New left margin: ", kLeftMarginItem};
constexpr NumberDialogRec kRightMarginDialog = {34, 10, 27, "New right margin: ",
                                                kRightMarginItem};
constexpr NumberDialogRec kTabSizeDialog = {34, 11, 23, "New tab size: ", kTabSizeItem};

// Asks for the number in its box; true when one in [min, max] was entered.
bool AskNumber(const NumberDialogRec& d, int32_t& value, int32_t min, int32_t max) {
  DrawBox(d.BoxCol, d.BoxRow, d.BoxWidth, 3);
  bool entered =
      InputNumber(value, min, max, d.BoxCol + 2, d.BoxRow + 1, d.Prompt, ItemText(d.ItemOffset));
  RemoveBox(d.BoxCol, d.BoxRow, d.BoxWidth, 3);
  return entered;
}

}  // namespace

void AskLeftMargin() {
  int32_t v = LeftMarginSetting();
  if (!AskNumber(kLeftMarginDialog, v, 0, RightMarginSetting() - 1)) return;
  SetLeftMarginSetting(v);
  SetLeftMargin(v);
}

void AskRightMargin() {
  int32_t v = RightMarginSetting();
  if (!AskNumber(kRightMarginDialog, v, LeftMarginSetting() + 1, kMaxMargin)) return;
  SetRightMarginSetting(v);
  SetRightMargin(v);
}

void AskTabSize() {
  int32_t v = TabSizeSetting();
  if (!AskNumber(kTabSizeDialog, v, kMinTabSize, kMaxTabSizeField)) return;
  SetTabSizeSetting(v);
  SetTabSize(v);
}
