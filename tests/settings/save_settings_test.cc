// Save settings on a copy of the program file, and the number dialogs of the Options menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "edit/line_edit.h"
#include "files/file_manager.h"
#include "frame/main_loop.h"
#include "keys/keyboard.h"
#include "platform/headless/headless.h"
#include "print/printer_fonts.h"
#include "settings/options.h"
#include "settings/save_settings.h"
#include "settings/settings_block.h"
#include "support/start_settings.h"
#include "support/temp_dir.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

std::string Item(int offset) {
  const uint8_t* p = ItemText(offset);
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// A marker's nine characters, taken from the settings block (this file must not spell them: the
// program file is to hold them only once).
std::string Marker(int n) {
  InitSettingsBlock();
  const uint8_t* m = n == 1 ? SettingsBlock.Marker1
                     : n == 2 ? SettingsBlock.Marker2
                              : SettingsBlock.Marker3;
  return std::string(reinterpret_cast<const char*>(m + 1), 9);
}

// Where a marker's region lies in a file's bytes (-1 when the marker is not there).
int64_t RegionAt(const std::string& bytes, const std::string& marker) {
  size_t at = bytes.find(marker, kSettingsSearchStart);
  return at == std::string::npos ? -1 : static_cast<int64_t>(at + marker.size());
}

size_t Occurrences(const std::string& bytes, const std::string& s) {
  size_t n = 0;
  for (size_t at = bytes.find(s); at != std::string::npos; at = bytes.find(s, at + 1)) ++n;
  return n;
}

// A copy of the program directory: this test program stands for the program file (it holds the
// same settings block), beside copies of the support files.
class ProgramCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::copy_file("/proc/self/exe", prog_ / "yorla.exe");
    for (const char* f : {"Yorla.msg", "Yorla.fnk"}) {
      fs::copy_file(std::string(YORLA_BUILD_DIR) + "/" + f, prog_ / f);
    }
    original_ = prog_.Read("yorla.exe");
  }
  HeadlessConfig Config() {
    return {.StartDir = start_.Path(), .ProgramDir = prog_.Path(),
            .ProgramFile = prog_ / "yorla.exe"};
  }
  // Runs the program's start-up and then `body` with the keys queued.
  void Run(Headless& pc, std::function<void()> body) {
    pc.Start([body = std::move(body)] {
      DosGetCurDir(0, LoggedDir);
      InitGlobals();
      SplitWindow(22, 1);
      SelectWindow(2);
      body();
    });
  }
  std::string Program() const { return prog_.Read("yorla.exe"); }

  TempDir prog_, start_;
  std::string original_;
};

// Saved values stand behind the markers and nothing else changes.
TEST_F(ProgramCopy, SavedValuesStandBehindTheMarkers) {
  Headless pc(Config());
  Run(pc, [] {
    SetRightMarginSetting(60);
    SetItemSwitch(kWordWrapItem, false);
    WordWrapSetting() = 0;
    SaveSettings();
  });
  EXPECT_EQ(pc.Finish(), 0);
  EXPECT_EQ(Messages.LastMessage, 0);
  std::string saved = Program();
  ASSERT_EQ(saved.size(), original_.size());
  ASSERT_EQ(Occurrences(saved, Marker(1)), 1u);
  int64_t r1 = RegionAt(saved, Marker(1)), r2 = RegionAt(saved, Marker(2));
  ASSERT_GT(r1, 0);
  ASSERT_GT(r2, r1);
  EXPECT_EQ(saved.substr(r1 + kWordWrapItem + 1, 22), "Word wrap         OFF ");
  EXPECT_EQ(static_cast<uint8_t>(saved[r2 + 1]), 0);   // word wrap
  EXPECT_EQ(static_cast<uint8_t>(saved[r2 + 5]), 60);  // right margin, low byte
  // Only the bytes of the two regions differ.
  for (size_t i = 0; i < saved.size(); ++i) {
    bool inRegion = (static_cast<int64_t>(i) >= r1 && static_cast<int64_t>(i) < r1 + kRegion1Size) ||
                    (static_cast<int64_t>(i) >= r2 && static_cast<int64_t>(i) < r2 + kRegion2Size);
    if (!inRegion) { ASSERT_EQ(saved[i], original_[i]) << i; }
  }
  // Still a program: its run bit is kept.
  struct stat st;
  ASSERT_EQ(stat((prog_ / "yorla.exe").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);

  // Saving again without changes writes the same bytes.
  Headless again(Config());
  Run(again, [] {
    SetRightMarginSetting(60);
    SetItemSwitch(kWordWrapItem, false);
    WordWrapSetting() = 0;
    SaveSettings();
  });
  EXPECT_EQ(again.Finish(), 0);
  EXPECT_EQ(Program(), saved);
}

// A program file of the same name in the start directory (someone else's, often) is never
// taken for the program's own: the settings go into the real one, the planted one stays.
TEST_F(ProgramCopy, AProgramFileInTheStartDirIsNeverWritten) {
  start_.Write("yorla.exe", original_);
  Headless pc(Config());
  Run(pc, [] {
    SetRightMarginSetting(60);
    SaveSettings();
  });
  EXPECT_EQ(pc.Finish(), 0);
  EXPECT_EQ(start_.Read("yorla.exe"), original_);
  const std::string saved = Program();
  ASSERT_EQ(saved.size(), original_.size());
  EXPECT_EQ(static_cast<uint8_t>(saved[RegionAt(saved, Marker(2)) + 5]), 60);
}

// The Options item asks first: a stray ESC (from a junk sequence) followed by O and S must not
// rewrite the program file for everyone using it. N or ESC leave it; Y saves, in either layout.
TEST_F(ProgramCopy, SaveSettingsFromTheMenuAsksFirst) {
  start_.Write("letter.txt", "text\r\n");
  HeadlessConfig config = Config();
  config.Args = {"letter.txt"};
  Headless pc(config);
  pc.Start();
  pc.Type(" ");  // the title box
  pc.Settle();
  auto asked = [&pc] {
    for (int row = 1; row <= 25; ++row) {
      if (pc.RowText(row).find("Save settings (Y/N)?") != std::string::npos) return true;
    }
    return false;
  };
  auto menuSave = [&pc] {
    pc.Esc();
    pc.Type("o");
    pc.Type("s");
    pc.Settle();
  };
  // Insert mode off from the menu, which stays open: a setting to save.
  pc.Esc();
  pc.Type("o");
  pc.Type("i");
  pc.Esc();
  pc.Esc();
  pc.Settle();
  menuSave();
  EXPECT_TRUE(asked());
  pc.Type("x");  // no answer: still asked
  pc.Settle();
  EXPECT_TRUE(asked());
  pc.Type("n");
  pc.Settle();
  EXPECT_FALSE(asked());
  EXPECT_TRUE(Program() == original_) << "the program file was written";
  menuSave();
  pc.Esc();
  pc.Settle();
  EXPECT_FALSE(asked());
  EXPECT_TRUE(Program() == original_) << "the program file was written";
  // The Russian layout (F12): the key of Y gives the answer all the same.
  pc.SetFlags(kFlagScrollLock);
  menuSave();
  EXPECT_TRUE(asked());
  pc.Type("y");
  pc.Settle();
  EXPECT_FALSE(asked());
  EXPECT_EQ(Messages.LastMessage, 0);
  const std::string saved = Program();
  ASSERT_EQ(saved.size(), original_.size());
  EXPECT_TRUE(saved != original_) << "nothing saved";
  EXPECT_NE(saved.find("Insert            OFF"), std::string::npos);
  EXPECT_EQ(pc.Finish(), kStillRunning);
}

// The spelling marks switch lies behind the third marker; a program file without that marker (as
// an older one) gets its two regions written byte for byte the same and nothing more.
TEST_F(ProgramCopy, TheThirdRegionOnlyWhereItsMarkerIs) {
  for (bool withThird : {true, false}) {
    SCOPED_TRACE(withThird);
    std::string base = original_;
    ASSERT_EQ(Occurrences(base, Marker(3)), 1u);
    const int64_t r3 = RegionAt(base, Marker(3));
    if (!withThird) base[r3 - 2] = 'x';  // the marker's digit
    prog_.Write("yorla.exe", base);
    Headless pc(Config());
    Run(pc, [] {
      SetRightMarginSetting(60);
      SpellMarksSetting() = 1;
      SaveSettings();
    });
    EXPECT_EQ(pc.Finish(), 0);
    EXPECT_EQ(Messages.LastMessage, 0);
    const std::string saved = Program();
    ASSERT_EQ(saved.size(), base.size());
    const int64_t r1 = RegionAt(saved, Marker(1)), r2 = RegionAt(saved, Marker(2));
    EXPECT_EQ(static_cast<uint8_t>(saved[r2 + 5]), 60);
    EXPECT_EQ(static_cast<uint8_t>(saved[r3]), withThird ? 1 : 0);
    for (size_t i = 0; i < saved.size(); ++i) {
      const auto at = static_cast<int64_t>(i);
      const bool inRegion = (at >= r1 && at < r1 + kRegion1Size) ||
                            (at >= r2 && at < r2 + kRegion2Size) || (withThird && at == r3);
      if (!inRegion) { ASSERT_EQ(saved[i], base[i]) << i; }
    }
  }
}

TEST_F(ProgramCopy, AProgramFileWithoutTheMarkerIsLeftAlone) {
  std::string cut = original_;
  size_t at = cut.find(Marker(1));
  ASSERT_NE(at, std::string::npos);
  cut[at + 1] = 'f';
  prog_.Write("yorla.exe", cut);
  Headless pc(Config());
  Run(pc, SaveSettings);
  pc.Settle();
  EXPECT_EQ(Messages.LastMessage, kMsgSettingsNotFound);
  pc.Esc();
  EXPECT_EQ(pc.Finish(), 0);
  EXPECT_EQ(Program(), cut);
}

// Save settings on the user's own read-only copy: message 206, and nothing written.
bool ReadOnlyProgramRefused(const HeadlessConfig& config, const std::string& original) {
  Headless pc(config);
  pc.Start([] {
    DosGetCurDir(0, LoggedDir);
    InitGlobals();
    SaveSettings();
  });
  pc.Settle();
  bool refused = Messages.LastMessage == kMsgProgramFileNotOpened;
  pc.Esc();
  return pc.Finish() == 0 && refused && ReadHostFile(config.ProgramFile) == original;
}

TEST_F(ProgramCopy, AReadOnlyProgramFileGives206) {
  namespace fs = std::filesystem;
  fs::permissions(prog_ / "yorla.exe", fs::perms::owner_read | fs::perms::owner_exec |
                                           fs::perms::group_read | fs::perms::others_read |
                                           fs::perms::others_exec);
  if (geteuid() != 0) {
    EXPECT_TRUE(ReadOnlyProgramRefused(Config(), original_));
    return;
  }
  // Permission bits do not stop root: the check runs in a child that has become nobody, who
  // owns the read-only copy (a user who does not own it saves into a file of one's own).
  for (const std::string& d : {prog_.Path(), start_.Path()}) {
    fs::permissions(d, fs::perms::all);
    for (auto& e : fs::directory_iterator(d)) {
      fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read |
                                    fs::perms::others_read, fs::perm_options::add);
    }
  }
  ASSERT_EQ(chown((prog_ / "yorla.exe").c_str(), 65534, 65534), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool dropped = setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
                   setresuid(65534, 65534, 65534) == 0;
    _exit(dropped && ReadOnlyProgramRefused(Config(), original_) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Program(), original_);
}

TEST_F(ProgramCopy, AMissingProgramFileEndsWithTheFatalError) {
  std::filesystem::remove(prog_ / "yorla.exe");
  HeadlessConfig config = Config();
  config.ProgramFile = prog_ / "other.exe";
  Headless pc(config);
  Run(pc, SaveSettings);
  EXPECT_EQ(pc.Finish(), 1);
  bool said = false;
  for (const std::string& line : pc.ConsoleLines()) {
    said |= line.find("Could not find the file :yorla.exe") != std::string::npos;
  }
  EXPECT_TRUE(said);
}

// The number dialogs, the whole program running with the chart off.
class OptionDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.Start();
    pc.Type(" ");
    pc.Settle();
    pc.Esc();
    pc.Settle();
  }
  void TearDown() override { pc.Finish(); }
  void Keys(char prefix, char key) {
    pc.Ctrl(prefix);
    pc.Type(std::string(1, key));
    pc.Settle();
  }
  void Number(const std::string& digits) {
    pc.Type(digits);
    pc.Enter();
    pc.Settle();
  }
  StartSettings settings{WithoutKeyboardChart()};
  Headless pc;
};

// Left margin zero is kept in the setting but refused by the setter.
TEST_F(OptionDialogs, LeftMarginZeroIsKeptButRefused) {
  Keys('O', 'l');
  EXPECT_NE(pc.RowText(10).find("New left margin: "), std::string::npos);
  Number("0");
  EXPECT_EQ(Messages.LastMessage, kMsgMarginOutOfRange);
  pc.Esc();
  pc.Settle();
  EXPECT_EQ(LeftMarginSetting(), 0);
  EXPECT_EQ(Item(kLeftMarginItem), "Left margin:        0 ");
  EXPECT_EQ(CurrentWindow->LeftMargin, 1);
}

TEST_F(OptionDialogs, LeftMarginFieldRefusesTheRightMarginWithABeep) {
  Keys('O', 'l');
  int beeps = pc.Beeps();
  Number("75");
  EXPECT_EQ(pc.Beeps(), beeps + 1);
  EXPECT_NE(pc.RowText(10).find("New left margin: "), std::string::npos);  // still asking
  pc.Type("\b\b10");
  pc.Enter();
  pc.Settle();
  EXPECT_EQ(CurrentWindow->LeftMargin, 10);
  EXPECT_EQ(Item(kLeftMarginItem), "Left margin:       10 ");
}

TEST_F(OptionDialogs, RightMarginAndTabSizeRanges) {
  Keys('O', 'r');
  Number("256");  // above 255: a beep, still asking
  pc.Type("\b\b\b60");
  pc.Enter();
  pc.Settle();
  EXPECT_EQ(CurrentWindow->RightMargin, 60);
  EXPECT_EQ(RightMarginSetting(), 60);
  Keys('K', 't');
  int beeps = pc.Beeps();
  Number("1");  // a tab size of 1 is refused by the field
  EXPECT_EQ(pc.Beeps(), beeps + 1);
  pc.Type("\b4");
  pc.Enter();
  pc.Settle();
  EXPECT_EQ(TabSize, 4);
  EXPECT_EQ(Item(kTabSizeItem), "Tab size:           4 ");
  Keys('K', 't');
  pc.Esc();  // ESC changes nothing
  pc.Settle();
  EXPECT_EQ(TabSize, 4);
}

TEST_F(OptionDialogs, TheBoxLeavesTheScreenAsItWas) {
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(pc.RowText(row));
  Keys('O', 'r');
  pc.Esc();
  pc.Settle();
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(pc.RowText(row), before[row - 1]) << row;
}

}  // namespace

namespace {

// The printer items of the Options menu: each switches its live value, its saved setting and
// its item text together, and the menu stays open.
TEST_F(OptionDialogs, PrinterItemsSwitchAndShowTheirValues) {
  EXPECT_FALSE(Printer.Pins24);  // as delivered: 9 pins, no download
  EXPECT_FALSE(Printer.DownloadFonts);
  pc.Esc();
  pc.Type("o");
  pc.Settle();
  pc.Type("p");
  pc.Settle();
  EXPECT_TRUE(Printer.Pins24);
  EXPECT_EQ(PinsSetting(), 1);
  EXPECT_EQ(Item(kPinsItem), "Printer pins       24 ");
  bool shown = false;  // the item redrawn with its new value while the menu stays open
  for (int row = 5; row <= 20; ++row) {
    shown |= pc.RowText(row).find("Printer pins       24") != std::string::npos;
  }
  EXPECT_TRUE(shown);
  pc.Type("p");
  pc.Type("d");
  pc.Settle();
  EXPECT_FALSE(Printer.Pins24);
  EXPECT_EQ(Item(kPinsItem), "Printer pins        9 ");
  EXPECT_TRUE(Printer.DownloadFonts);
  EXPECT_EQ(DownloadSetting(), 1);
  EXPECT_EQ(Item(kDownloadItem), "Download printer   ON ");
  pc.Esc();
  pc.Esc();
  pc.Settle();
}

}  // namespace
