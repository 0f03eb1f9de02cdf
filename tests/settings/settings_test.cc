// The settings block's bytes, the three editing switches with their item texts, the margin and
// tab setters, and bringing the editing window in line with the saved settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>

#include "edit/line_edit.h"
#include "files/file_manager.h"
#include "frame/main_loop.h"
#include "keys/keyboard.h"
#include "platform/headless/headless.h"
#include "settings/options.h"
#include "settings/save_settings.h"
#include "settings/settings_block.h"
#include "support/temp_dir.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

std::string Item(int offset) {
  const uint8_t* p = ItemText(offset);
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

std::string Bytes(const uint8_t* p, size_t n) {
  return std::string(reinterpret_cast<const char*>(p), n);
}

TEST(SettingsBlockTest, LayoutAsStoredInTheProgram) {
  InitSettingsBlock();
  // (The markers are spelled in two pieces here: the program file must hold them only once.)
  EXPECT_EQ(Bytes(SettingsBlock.Marker1, 10), std::string("\x09*Found") + "*1*");
  EXPECT_EQ(Bytes(SettingsBlock.Marker2, 10), std::string("\x09*Found") + "*2*");
  EXPECT_EQ(Bytes(SettingsBlock.Marker3, 10), std::string("\x09*Found") + "*3*");
  EXPECT_EQ(offsetof(SettingsData, Region3), offsetof(SettingsData, Marker3) + 10);
  EXPECT_EQ(sizeof SettingsBlock.Region3, 1u);
  EXPECT_EQ(SpellMarksSetting(), 0);
  EXPECT_EQ(offsetof(SettingsData, Region1), offsetof(SettingsData, Marker1) + 10);
  EXPECT_EQ(offsetof(SettingsData, Region2), offsetof(SettingsData, Marker2) + 10);
  EXPECT_EQ(sizeof SettingsBlock.Region1, 222u);
  EXPECT_EQ(sizeof SettingsBlock.Region2, 13u);

  const struct {
    int Offset;
    std::string Text;
  } items[] = {
      {kInsertItem, "Insert             ON "},      {kWordWrapItem, "Word wrap          ON "},
      {kAutoIndentItem, "Auto indent        ON "},  {kLeftMarginItem, "Left margin:        1 "},
      {kRightMarginItem, "Right margin:      75 "}, {kTabSizeItem, "Tab size:           8 "},
      {kKeyboardDisplayItem, "Keyboard display   ON "},
      {kDownloadItem, "Download printer  OFF "},  {kPinsItem, "Printer pins        9 "},
      {kSaveSettingsItem, "Save settings"},
  };
  for (const auto& item : items) {
    EXPECT_EQ(SettingsBlock.Region1[item.Offset], item.Text.size()) << item.Text;
    EXPECT_EQ(Item(item.Offset), item.Text);
  }
  EXPECT_EQ(SettingsBlock.Region1[221], 0);

  const uint8_t region2[13] = {1, 1, 1, 1, 0, 75, 0, 8, 0, 1, 0, 0, 9};
  EXPECT_EQ(Bytes(SettingsBlock.Region2, 13), Bytes(region2, 13));
  EXPECT_EQ(LeftMarginSetting(), 1);
  EXPECT_EQ(RightMarginSetting(), 75);
  EXPECT_EQ(TabSizeSetting(), 8);
  EXPECT_EQ(KeyboardDisplaySetting(), 1);
  EXPECT_EQ(DownloadSetting(), 0);
  EXPECT_EQ(PinsSetting(), 0);
}

TEST(SettingsBlockTest, ValuesAreLittleEndianSigned16Bit) {
  InitSettingsBlock();
  SetRightMarginSetting(0x1234);
  EXPECT_EQ(SettingsBlock.Region2[5], 0x34);
  EXPECT_EQ(SettingsBlock.Region2[6], 0x12);
  SetTabSizeSetting(-2);
  EXPECT_EQ(SettingsBlock.Region2[7], 0xFE);
  EXPECT_EQ(SettingsBlock.Region2[8], 0xFF);
  EXPECT_EQ(TabSizeSetting(), -2);
  EXPECT_EQ(SettingsBlock.Region2[4], 0);  // neighbours untouched
  EXPECT_EQ(SettingsBlock.Region2[9], 1);
  InitSettingsBlock();  // every run starts from the values the program was loaded with
  EXPECT_EQ(RightMarginSetting(), 75);
  EXPECT_EQ(TabSizeSetting(), 8);
}

// "Save settings" finds the block by its markers: the program file must hold each exactly once,
// each followed by its region, the first in the file's first page ahead of the code, where the
// search meets few bytes that could start a marker (each costs a speaker tick).
TEST(SettingsBlockTest, ProgramFileHoldsEachMarkerOnce) {
  std::ifstream in(YORLA_BUILD_DIR "/yorla", std::ios::binary);
  if (!in) GTEST_SKIP() << "no program file built";
  InitSettingsBlock();
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t previous = 0;
  for (char n : {'1', '2', '3'}) {
    std::string marker = std::string("*Fou") + "nd*";
    marker += n;
    marker += '*';
    size_t first = image.find(marker);
    ASSERT_NE(first, std::string::npos) << n;
    EXPECT_EQ(image.find(marker, first + 1), std::string::npos) << n;
    EXPECT_EQ(image[first - 1], '\x09');
    EXPECT_GE(first, n == '1' ? static_cast<size_t>(kSettingsSearchStart) : previous);
    previous = first;
    if (n == '1') {
      EXPECT_LT(first, 4096u);
      EXPECT_LT(std::count(image.begin(), image.begin() + first, '*'), 10);
      EXPECT_EQ(image.substr(first + 9, 7), "\x16Insert");
    } else if (n == '2') {
      EXPECT_EQ(image.substr(first + 9, 13), Bytes(SettingsBlock.Region2, 13));
    } else {
      EXPECT_EQ(image.substr(first + 9, 1), Bytes(SettingsBlock.Region3, 1));
    }
  }
}

// Direct calls with the program's globals and its editing window, as start-up leaves them
// before the saved settings are applied.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("Yorla.msg", "031 Margin out of range\r\n");
    pc_.Install();
    InitSettingsBlock();
    InitGlobals();
    InitDialogGlobals();
    DosGetCurDir(0, LoggedDir);
    SplitWindow(22, 1);
    SelectWindow(2);
    TabSize = 8;
  }
  TempDir dir_;
  Headless pc_{{.StartDir = dir_.Path()}};
};

TEST_F(OptionsTest, InsertTwiceRestoresModeItemAndSetting) {
  CurrentWindow->Overwrite = false;
  ToggleInsert();
  EXPECT_TRUE(CurrentWindow->Overwrite);
  EXPECT_EQ(Item(kInsertItem), "Insert            OFF ");
  EXPECT_EQ(InsertSetting(), 0);
  EXPECT_EQ(pc_.RowText(2).substr(52, 2), "  ");
  ToggleInsert();
  EXPECT_FALSE(CurrentWindow->Overwrite);
  EXPECT_EQ(Item(kInsertItem), "Insert             ON ");
  EXPECT_EQ(InsertSetting(), 1);
  EXPECT_EQ(pc_.RowText(2).substr(52, 2), "IN");
}

TEST_F(OptionsTest, WordWrapAndAutoIndentSwitches) {
  ToggleWordWrap();
  EXPECT_FALSE(CurrentWindow->WordWrap);
  EXPECT_EQ(Item(kWordWrapItem), "Word wrap         OFF ");
  EXPECT_EQ(WordWrapSetting(), 0);
  EXPECT_EQ(pc_.RowText(3).substr(52, 2), "  ");
  ToggleWordWrap();
  EXPECT_EQ(pc_.RowText(3).substr(52, 2), "WW");
  EXPECT_EQ(Item(kWordWrapItem), "Word wrap          ON ");

  ToggleAutoIndent();
  EXPECT_FALSE(CurrentWindow->AutoIndent);
  EXPECT_EQ(Item(kAutoIndentItem), "Auto indent       OFF ");
  EXPECT_EQ(AutoIndentSetting(), 0);
  ToggleAutoIndent();
  EXPECT_EQ(Item(kAutoIndentItem), "Auto indent        ON ");
  EXPECT_EQ(AutoIndentSetting(), 1);
}

TEST_F(OptionsTest, ItemSwitchAndPinsCharacters) {
  SetItemSwitch(kDownloadItem, true);
  EXPECT_EQ(Item(kDownloadItem), "Download printer   ON ");
  SetItemPins(kPinsItem, true);
  EXPECT_EQ(Item(kPinsItem), "Printer pins       24 ");
  SetItemPins(kPinsItem, false);
  EXPECT_EQ(Item(kPinsItem), "Printer pins        9 ");
  EXPECT_EQ(SettingsBlock.Region1[kSaveSettingsItem], 13);  // the next item keeps its length byte
  const SettingsData before = SettingsBlock;
  SetItemSwitch(kSaveSettingsItem, true);  // a text too short for a switch stays as it is
  EXPECT_EQ(std::memcmp(&before, &SettingsBlock, sizeof before), 0);
}

TEST_F(OptionsTest, MarginSettersRefuseWithMessage31) {
  CurrentWindow->LeftMargin = 1;
  CurrentWindow->RightMargin = 75;
  const struct {
    bool Left;
    int32_t Value;
    bool Taken;
  } cases[] = {
      {true, 0, false},   {true, 75, false}, {true, 74, true},   {true, 5, true},
      {false, 5, false},  {false, 256, false}, {false, 6, true}, {false, 255, true},
      {true, 255, false}, {true, 254, true},
  };
  for (const auto& c : cases) {
    const int32_t left = CurrentWindow->LeftMargin, right = CurrentWindow->RightMargin;
    Messages.LastMessage = 0;
    if (!c.Taken) pc_.Esc();  // the message waits for ESC
    c.Left ? SetLeftMargin(c.Value) : SetRightMargin(c.Value);
    EXPECT_EQ(Messages.LastMessage, c.Taken ? 0 : kMsgMarginOutOfRange) << c.Left << " " << c.Value;
    EXPECT_EQ(CurrentWindow->LeftMargin, c.Left && c.Taken ? c.Value : left);
    EXPECT_EQ(CurrentWindow->RightMargin, !c.Left && c.Taken ? c.Value : right);
  }
}

TEST_F(OptionsTest, TabSizeSetterRefusesSilently) {
  const struct {
    int32_t Value, TabSize;
  } cases[] = {{1, 8}, {0, 8}, {2, 2}, {32766, 32766}, {32767, 32766}, {-4, 32766}, {8, 8}};
  for (const auto& c : cases) {
    SetTabSize(c.Value);
    EXPECT_EQ(TabSize, c.TabSize) << c.Value;
  }
  EXPECT_EQ(pc_.Beeps(), 0);
}

// Saved settings as delivered give insert wrap indent and margins.
TEST_F(OptionsTest, DeliveredSettingsGiveTheDefaults) {
  ASSERT_TRUE(CurrentWindow->Overwrite);  // the insert byte as NewWindow copied it
  TabSize = 4;
  ApplySavedSettings();
  EXPECT_FALSE(CurrentWindow->Overwrite);
  EXPECT_TRUE(CurrentWindow->WordWrap);
  EXPECT_TRUE(CurrentWindow->AutoIndent);
  EXPECT_EQ(CurrentWindow->LeftMargin, 1);
  EXPECT_EQ(CurrentWindow->RightMargin, 75);
  EXPECT_EQ(TabSize, 8);
  EXPECT_EQ(Item(kInsertItem), "Insert             ON ");
  EXPECT_EQ(InsertSetting(), 1);
  EXPECT_EQ(pc_.RowText(2).substr(52, 2), "IN");
  EXPECT_EQ(pc_.RowText(3).substr(57, 21), "ESC for pulldown menu");
}

TEST_F(OptionsTest, SavedSwitchesOffAndALeftMarginTooLarge) {
  // As a program file saved with other values would start: the window copies the bytes.
  KeyboardDisplaySetting() = 0;
  InsertSetting() = 0;
  WordWrapSetting() = 0;
  AutoIndentSetting() = 0;
  SetLeftMarginSetting(80);
  SetRightMarginSetting(60);
  SetTabSizeSetting(1);
  CurrentWindow->Overwrite = false;
  CurrentWindow->WordWrap = false;
  CurrentWindow->AutoIndent = false;
  pc_.Esc();  // message 31 for the left margin, which is not below the right margin of 80
  ApplySavedSettings();
  EXPECT_TRUE(CurrentWindow->Overwrite);
  EXPECT_FALSE(CurrentWindow->WordWrap);
  EXPECT_FALSE(CurrentWindow->AutoIndent);
  EXPECT_EQ(Messages.LastMessage, kMsgMarginOutOfRange);
  EXPECT_EQ(CurrentWindow->LeftMargin, 1);
  EXPECT_EQ(CurrentWindow->RightMargin, 60);
  EXPECT_EQ(TabSize, 8);
  EXPECT_EQ(Item(kInsertItem), "Insert            OFF ");
  EXPECT_EQ(Item(kWordWrapItem), "Word wrap         OFF ");
}

TEST_F(OptionsTest, SavedWordWrapDifferingFromTheWindowIsApplied) {
  // The insert toggle rewrites every mode setting from the window; the saved word wrap and auto
  // indent bytes still decide.
  WordWrapSetting() = 0;
  AutoIndentSetting() = 0;
  ApplySavedSettings();
  EXPECT_FALSE(CurrentWindow->WordWrap);
  EXPECT_FALSE(CurrentWindow->AutoIndent);
  EXPECT_EQ(WordWrapSetting(), 0);
  EXPECT_EQ(AutoIndentSetting(), 0);
}

}  // namespace
