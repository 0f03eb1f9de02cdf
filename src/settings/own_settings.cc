// The user's own settings file: its form, and taking it at start-up.
#include "settings/own_settings.h"

#include <cstring>

#include "platform/user_settings.h"
#include "ui/messages.h"

namespace {

// Each offset points at the length byte of an item text, which is what ReadOwnSettings compares.
constexpr int kItemOffsets[] = {kInsertItem,     kWordWrapItem,        kAutoIndentItem,
                                kLeftMarginItem, kRightMarginItem,     kTabSizeItem,
                                kKeyboardDisplayItem, kDownloadItem,   kPinsItem,
                                kSaveSettingsItem};
constexpr int32_t kMaxMargin = 255;
constexpr int32_t kMinTabSize = 2;
constexpr int32_t kMaxTabSize = 32766;

bool IsSwitch(uint8_t b) { return b == 0 || b == 1; }

// The values of a block the Options commands could have made.
bool Plausible(const SettingsData& b) {
  // The swap changes the global block for the length of the check, so no return may come between
  // it and the restore below. The words are read as signed 16-bit values: one stored as 40000
  // comes out as -25536 and fails the lower bounds.
  SettingsData saved = SettingsBlock;  // the accessors read the working block
  SettingsBlock = b;
  const bool ok = IsSwitch(InsertSetting()) && IsSwitch(WordWrapSetting()) &&
                  IsSwitch(AutoIndentSetting()) && IsSwitch(KeyboardDisplaySetting()) &&
                  IsSwitch(DownloadSetting()) && IsSwitch(PinsSetting()) &&
                  IsSwitch(SpellMarksSetting()) && LeftMarginSetting() >= 1 &&
                  RightMarginSetting() <= kMaxMargin &&
                  LeftMarginSetting() < RightMarginSetting() &&
                  TabSizeSetting() >= kMinTabSize && TabSizeSetting() <= kMaxTabSize;
  SettingsBlock = saved;
  return ok;
}

}  // namespace

// SettingsData is made of byte arrays alone, so it has no padding and the bytes are exactly its
// fields: 10 + 222 + 10 + 13 + 10 + 1 = 268.
std::string OwnSettingsBytes(const SettingsData& block) {
  return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

bool ReadOwnSettings(const std::string& bytes, SettingsData& block) {
  if (bytes.size() != sizeof(SettingsData)) return false;
  SettingsData read;
  std::memcpy(&read, bytes.data(), sizeof read);
  // The comparison is with the block as loaded, not with the working copy, which may be the very
  // block being filled.
  const SettingsData& own = LoadedSettings;
  if (std::memcmp(read.Marker1, own.Marker1, sizeof read.Marker1) != 0 ||
      std::memcmp(read.Marker2, own.Marker2, sizeof read.Marker2) != 0 ||
      std::memcmp(read.Marker3, own.Marker3, sizeof read.Marker3) != 0) {
    return false;
  }
  // WriteItemChars relies on these length bytes as its bound, so they must match the program's
  // own. The characters of the texts are not compared.
  for (int at : kItemOffsets) {
    if (read.Region1[at] != own.Region1[at]) return false;
  }
  // The last byte of region 1 closes the item list, and the last of region 2 is a length byte;
  // neither is a setting, so both must equal the program's.
  if (read.Region1[kRegion1Size - 1] != own.Region1[kRegion1Size - 1]) return false;
  if (read.Region2[kRegion2Size - 1] != own.Region2[kRegion2Size - 1]) return false;
  if (!Plausible(read)) return false;
  // Copied only after every check has passed, and after Plausible has put SettingsBlock back,
  // since TakeOwnSettings passes that same block in.
  block = read;
  return true;
}

void TakeOwnSettings() {
  if (HostUserOwnsProgramFile()) return;
  std::string bytes;
  const int rc = HostReadUserSettings(bytes, sizeof(SettingsData));
  // Having no file yet is normal: the settings from the program file stay in force and nothing is
  // shown.
  if (rc == kNoUserSettings) return;
  if (rc != 0 || !ReadOwnSettings(bytes, SettingsBlock)) ShowMessage(kMsgSettingsDamaged);
}

void SaveOwnSettings() {
  if (int rc = HostWriteUserSettings(OwnSettingsBytes(SettingsBlock))) ShowMessage(rc);
}
