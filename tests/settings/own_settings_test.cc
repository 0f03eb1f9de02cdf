// Settings of one's own: a user who does not own the program file saves into a file of the
// user's, which the next start takes; the program file stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/user_settings.h"
#include "settings/own_settings.h"
#include "settings/settings_block.h"
#include "support/file_owner.h"
#include "support/temp_dir.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

// Byte strings of the file, each made from the program's own block with one change.
TEST(OwnSettingsForm, TakesOnlyAWellFormedBlock) {
  InitSettingsBlock();
  const std::string good = OwnSettingsBytes(LoadedSettings);
  ASSERT_EQ(good.size(), sizeof(SettingsData));
  const size_t region2 = 10 + kRegion1Size + 10;
  auto with = [&](size_t at, char byte) {
    std::string b = good;
    b[at] = byte;
    return b;
  };
  const struct {
    const char* What;
    std::string Bytes;
    bool Taken;
  } cases[] = {
      {"the program's own block", good, true},
      {"insert off", with(region2 + 0, 0), true},
      {"right margin 60", with(region2 + 5, 60), true},
      {"empty", "", false},
      {"one byte short", good.substr(1), false},
      {"one byte more", good + "x", false},
      {"a marker's digit", with(8, '7'), false},
      {"the third marker", with(region2 + kRegion2Size + 3, 'x'), false},
      {"an item text's length", with(10 + kWordWrapItem, 40), false},
      {"a switch of 2", with(region2 + 1, 2), false},
      {"left margin 0", with(region2 + 3, 0), false},
      {"left margin beyond the right one", with(region2 + 3, 80), false},
      {"tab size 1", with(region2 + 7, 1), false},
      {"spelling marks 7", with(good.size() - 1, 7), false},
  };
  for (const auto& c : cases) {
    SettingsData block = LoadedSettings;
    block.Region2[4] = 99;  // a mark: untouched unless taken
    EXPECT_EQ(ReadOwnSettings(c.Bytes, block), c.Taken) << c.What;
    if (c.Taken) {
      EXPECT_EQ(OwnSettingsBytes(block), c.Bytes) << c.What;
    } else {
      EXPECT_EQ(block.Region2[4], 99) << c.What;
    }
  }
}

// A copy of the program directory whose program file belongs to nobody (the tests run as root,
// who owns the build), and a configuration directory of the user's own.
class OwnSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::copy_file("/proc/self/exe", prog_ / "yorla.exe");
    for (const char* f : {"Yorla.msg", "Yorla.fnk"}) {
      fs::copy_file(std::string(YORLA_BUILD_DIR) + "/" + f, prog_ / f);
    }
    if (chown((prog_ / "yorla.exe").c_str(), kNobody, kNogroup) != 0) {
      GTEST_SKIP() << "cannot give the program copy to nobody (needs root)";
    }
    original_ = prog_.Read("yorla.exe");
    start_.Write("letter.txt", "text\r\n");
    setenv("XDG_CONFIG_HOME", (config_ / "config").c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  HeadlessConfig Config() {
    return {.Args = {"letter.txt"}, .StartDir = start_.Path(), .ProgramDir = prog_.Path(),
            .ProgramFile = prog_ / "yorla.exe"};
  }
  std::string SettingsFile() const { return config_ / "config/yorla/settings"; }

  TempDir prog_, start_, config_;
  std::string original_;
};

// Insert mode off and a right margin of 60, saved from the menu, come back at the next start.
TEST_F(OwnSettings, SavedByAUserAndTakenAtTheNextStart) {
  EXPECT_FALSE(HostUserOwnsProgramFile());
  {
    Headless pc(Config());
    pc.Start();
    pc.Type(" ");  // the title box
    pc.Settle();
    pc.Esc();
    pc.Type("oi");  // insert off; the menu stays open
    pc.Type("r");   // right margin
    pc.Settle();
    pc.Type("60");
    pc.Enter();
    pc.Esc();
    pc.Esc();
    pc.Settle();
    pc.Esc();
    pc.Type("os");  // Save settings (Y/N)?
    pc.Type("y");
    pc.Settle();
    EXPECT_EQ(Messages.LastMessage, 0);
    EXPECT_EQ(pc.Finish(), kStillRunning);
  }
  EXPECT_TRUE(prog_.Read("yorla.exe") == original_) << "the program file was written";
  const std::string saved = ReadHostFile(SettingsFile());
  ASSERT_EQ(saved.size(), sizeof(SettingsData));
  EXPECT_NE(saved.find("Insert            OFF"), std::string::npos);
  EXPECT_NE(saved.find("Right margin:      60"), std::string::npos);
  // Private to the user, as configuration is; nothing left beside it.
  EXPECT_EQ(OwnerOf(SettingsFile()).Mode, 0600u);
  EXPECT_EQ(OwnerOf(config_ / "config/yorla").Mode, 0700u);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(config_ / "config/yorla")) {
    ++files;
    (void)e;
  }
  EXPECT_EQ(files, 1u);

  Headless next(Config());
  next.Start();
  next.Type(" ");
  next.Settle();
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_TRUE(CurrentWindow->Overwrite);
  EXPECT_EQ(RightMarginSetting(), 60);
  EXPECT_EQ(next.Finish(), kStillRunning);
}

// A damaged file is said once at the start and not used; a save then writes it anew.
TEST_F(OwnSettings, ADamagedFileIsReportedAndIgnored) {
  std::filesystem::create_directories(config_ / "config/yorla");
  WriteHostFile(SettingsFile(), "insert=off\n");
  Headless pc(Config());
  pc.Start();
  pc.Type(" ");
  pc.Settle();
  EXPECT_EQ(Messages.LastMessage, kMsgSettingsDamaged);
  EXPECT_NE(pc.RowText(1).find("Settings file damaged: ignored"), std::string::npos)
      << pc.RowText(1);
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(pc.RowText(1).find("damaged"), std::string::npos);
  EXPECT_FALSE(CurrentWindow->Overwrite);  // the program's own settings
  EXPECT_EQ(RightMarginSetting(), 75);
  pc.Esc();
  pc.Type("osy");
  pc.Settle();
  EXPECT_EQ(ReadHostFile(SettingsFile()), OwnSettingsBytes(SettingsBlock));
  EXPECT_TRUE(prog_.Read("yorla.exe") == original_);
  EXPECT_EQ(pc.Finish(), kStillRunning);
}

// A configuration directory that cannot be made: the save says why; nothing is written.
TEST_F(OwnSettings, AFailedSaveSaysWhy) {
  WriteHostFile(config_ / "config", "a file where the directory belongs");
  Headless pc(Config());
  pc.Start();
  pc.Type(" ");
  pc.Settle();
  pc.Esc();
  pc.Type("osy");
  pc.Settle();
  EXPECT_NE(Messages.LastMessage, 0);
  EXPECT_TRUE(prog_.Read("yorla.exe") == original_);
  EXPECT_EQ(pc.Finish(), kStillRunning);
}

}  // namespace
