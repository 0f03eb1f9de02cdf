// The settings kept inside the program file: two regions of initialised data, each directly
// behind a marker, rewritten in place by "Save settings".
#pragma once

#include <cstdint>

constexpr int kRegion1Size = 222;  // the Options item texts, each a length byte and characters
constexpr int kRegion2Size = 13;   // the switches and values
constexpr int kRegion3Size = 1;    // the spelling marks switch

// Offsets of the Options item texts in region 1 (each points at the item's length byte).
constexpr int kInsertItem = 0;
constexpr int kWordWrapItem = 23;
constexpr int kAutoIndentItem = 46;
constexpr int kLeftMarginItem = 69;
constexpr int kRightMarginItem = 92;
constexpr int kTabSizeItem = 115;
constexpr int kKeyboardDisplayItem = 138;
constexpr int kDownloadItem = 161;
constexpr int kPinsItem = 184;
constexpr int kSaveSettingsItem = 207;

// The regions as they lie in the program's data: marker (length byte 09h and nine characters)
// followed directly by the region. Region 3 came later: a program file without its marker keeps
// the first two regions only.
struct SettingsData {
  uint8_t Marker1[10];
  uint8_t Region1[kRegion1Size];
  uint8_t Marker2[10];
  uint8_t Region2[kRegion2Size];
  uint8_t Marker3[10];
  uint8_t Region3[kRegion3Size];
};
extern SettingsData SettingsBlock;  // the program's working copy; InitSettingsBlock fills it
// The block as the program file held it when the program was loaded; every run of the program in
// this process starts from it.
extern SettingsData LoadedSettings;

// Puts back the values the program file held when the program was loaded (each run of the
// program starts from them).
void InitSettingsBlock();

uint8_t* ItemText(int itemOffset);  // the item's length byte, followed by its characters

// Region 2 fields.
uint8_t& InsertSetting();
uint8_t& WordWrapSetting();
uint8_t& AutoIndentSetting();
int32_t LeftMarginSetting();
void SetLeftMarginSetting(int32_t v);
int32_t RightMarginSetting();
void SetRightMarginSetting(int32_t v);
int32_t TabSizeSetting();
void SetTabSizeSetting(int32_t v);
uint8_t& KeyboardDisplaySetting();
uint8_t& DownloadSetting();
uint8_t& PinsSetting();

// Region 3.
uint8_t& SpellMarksSetting();
