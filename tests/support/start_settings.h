// Runs of the program that start from other saved settings, as a program file saved with other
// values would: the change is made through the settings' own accessors and undone at the end.
#pragma once

#include <functional>

#include "settings/settings_block.h"

class StartSettings {
 public:
  explicit StartSettings(const std::function<void()>& change) : saved_(LoadedSettings) {
    InitSettingsBlock();
    change();
    LoadedSettings = SettingsBlock;
  }
  ~StartSettings() {
    LoadedSettings = saved_;
    InitSettingsBlock();
  }
  StartSettings(const StartSettings&) = delete;
  StartSettings& operator=(const StartSettings&) = delete;

 private:
  SettingsData saved_;
};

// The editing window with all of its 21 text rows: the keyboard chart is not shown.
inline std::function<void()> WithoutKeyboardChart() {
  return [] { KeyboardDisplaySetting() = 0; };
}
