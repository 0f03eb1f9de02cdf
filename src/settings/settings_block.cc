// The settings kept in the program's initialised data, with the Options item texts and the
// saved switches and values.
#include "settings/settings_block.h"

#include <cstring>

// The block as it lies in the program file: a section of its own that the program's link places
// near the start of the file, ahead of the code, so that Save settings finds it after a short
// search (the search meets few bytes that could start a marker on the way). It is the only
// place in the program that holds the markers' characters.
// Region 1: ten item texts, each a length byte and its characters, and a closing zero byte.
// Region 2: switches and little-endian 16-bit values, and the length byte of what follows.
// Region 3: the spelling marks switch.
[[gnu::section(".yorla.settings"), gnu::used]] const SettingsData ProgramFileSettings = {
    {9, '*', 'F', 'o', 'u', 'n', 'd', '*', '1', '*'},
    "\x16" "Insert             ON "
    "\x16" "Word wrap          ON "
    "\x16" "Auto indent        ON "
    "\x16" "Left margin:        1 "
    "\x16" "Right margin:      75 "
    "\x16" "Tab size:           8 "
    "\x16" "Keyboard display   ON "
    "\x16" "Download printer  OFF "
    "\x16" "Printer pins        9 "
    "\x0d" "Save settings",
    {9, '*', 'F', 'o', 'u', 'n', 'd', '*', '2', '*'},
    {1, 1, 1, 1, 0, 75, 0, 8, 0, 1, 0, 0, 9},
    {9, '*', 'F', 'o', 'u', 'n', 'd', '*', '3', '*'},
    {0},
};

SettingsData SettingsBlock;

namespace {

constexpr int kInsertField = 0, kWordWrapField = 1, kAutoIndentField = 2;
constexpr int kLeftMarginField = 3, kRightMarginField = 5, kTabSizeField = 7;
constexpr int kKeyboardDisplayField = 9, kDownloadField = 10, kPinsField = 11;

// A copy made at run time: the compiler must not fold the program file's block into the
// initialised data of the copies, which would put the markers into the file a second time.
SettingsData TakeLoadedSettings() {
  const SettingsData* stored = &ProgramFileSettings;
  asm("" : "+r"(stored));
  SettingsData copy;
  std::memcpy(&copy, stored, sizeof copy);
  return copy;
}

int32_t GetWord(int field) {
  const uint8_t* p = &SettingsBlock.Region2[field];
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void PutWord(int field, int32_t v) {
  uint16_t w = static_cast<uint16_t>(v);
  SettingsBlock.Region2[field] = static_cast<uint8_t>(w & 0xFF);
  SettingsBlock.Region2[field + 1] = static_cast<uint8_t>(w >> 8);
}

}  // namespace

// Taken before main runs.
SettingsData LoadedSettings = TakeLoadedSettings();

void InitSettingsBlock() { std::memcpy(&SettingsBlock, &LoadedSettings, sizeof SettingsBlock); }

uint8_t* ItemText(int itemOffset) { return &SettingsBlock.Region1[itemOffset]; }

uint8_t& InsertSetting() { return SettingsBlock.Region2[kInsertField]; }
uint8_t& WordWrapSetting() { return SettingsBlock.Region2[kWordWrapField]; }
uint8_t& AutoIndentSetting() { return SettingsBlock.Region2[kAutoIndentField]; }
int32_t LeftMarginSetting() { return GetWord(kLeftMarginField); }
void SetLeftMarginSetting(int32_t v) { PutWord(kLeftMarginField, v); }
int32_t RightMarginSetting() { return GetWord(kRightMarginField); }
void SetRightMarginSetting(int32_t v) { PutWord(kRightMarginField, v); }
int32_t TabSizeSetting() { return GetWord(kTabSizeField); }
void SetTabSizeSetting(int32_t v) { PutWord(kTabSizeField, v); }
uint8_t& KeyboardDisplaySetting() { return SettingsBlock.Region2[kKeyboardDisplayField]; }
uint8_t& DownloadSetting() { return SettingsBlock.Region2[kDownloadField]; }
uint8_t& PinsSetting() { return SettingsBlock.Region2[kPinsField]; }
uint8_t& SpellMarksSetting() { return SettingsBlock.Region3[0]; }
