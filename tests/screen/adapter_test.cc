// Adapter detection, the screen font and the video restore on the headless machine's adapters.
#include "screen/adapter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/file_manager.h"
#include "keys/keyboard.h"
#include "platform/headless/headless.h"
#include "support/temp_dir.h"

namespace {

// Offsets into Yorla.fnk, whose start holds the keyboard layout table. The 8-line glyphs take 1024
// bytes (128 characters of 8), so they end where the 16-line set starts: 216 + 1024 = 1240. That
// set takes 256 * 16 = 4096 bytes and ends at 5336.
constexpr int kGlyphs8 = 216, kGlyphs16 = 1240;

std::string FontFile() { return ReadHostFile(std::string(YORLA_BUILD_DIR) + "/Yorla.fnk"); }

// The pointer lives no longer than the string, so callers keep the file's contents in a local
// instead of passing FontFile() directly.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Installs the machine and loads the screen font; the exit code if the program ended.
int Load(Headless& pc) {
  pc.Install();
  LoggedDir = "C:\\";
  return pc.CallDirect([] { LoadScreenFont(); });
}

// The switch goes in as the second parameter, after a file name; an empty one adds no parameter at
// all.
HeadlessConfig WithSwitch(Adapter display, const std::string& sw) {
  HeadlessConfig c;
  c.Display = display;
  c.Args = {"letter.txt"};
  if (!sw.empty()) c.Args.push_back(sw);
  return c;
}

const std::vector<std::string> kNoAdapterLines = {
    "",
    "* Yorla * ERROR *",
    "* Yorla * ERROR *",
    "* Yorla * ERROR *",
    "* Yorla * ERROR *",
    "* Yorla * ERROR *",
    "",
    "* Yorla *  Requires CGA, EGA or VGA controller.",
    "           This system does not appear to have any of these fitted.",
};

// `first` is the index where the block starts, 1 when another message precedes it. Of the block's
// 12 lines the first nine are compared with the list and the last must be blank; the two between
// are checked for width only.
void ExpectNoAdapterScreen(const std::vector<std::string>& lines, size_t first) {
  ASSERT_EQ(lines.size(), first + 12);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), 79u) << "line " << i;
  }
  for (size_t i = 0; i < kNoAdapterLines.size(); ++i) {
    std::string expected = kNoAdapterLines[i];
    expected.resize(79, ' ');
    EXPECT_EQ(lines[first + i], expected);
  }
  EXPECT_EQ(lines.back(), std::string(79, ' '));
}

TEST(Adapter, VgaKeepsTextModeAndLoadsTheSixteenLineGlyphs) {
  for (const char* sw : {"", "/E", "/v"}) {
    SCOPED_TRACE(sw);
    Headless pc(WithSwitch(Adapter::Vga, sw));
    ASSERT_EQ(Load(pc), kStillRunning);
    std::string fnk = FontFile();
    EXPECT_EQ(Display.DisplayMode, 3);  // the characters are 16 lines high: VGA even with /E
    EXPECT_EQ(Display.StartVideoMode, 3);
    EXPECT_EQ(pc.VideoMode(), 3);
    ASSERT_EQ(pc.FontBytesPerChar(), 16);
    ASSERT_EQ(pc.FontRam().size(), 4096u);
    EXPECT_EQ(std::memcmp(pc.FontRam().data(), Bytes(fnk) + kGlyphs16, 4096), 0);
    EXPECT_EQ(std::memcmp(Keyboard.LayoutTable, Bytes(fnk), kLayoutTableSize), 0);
    EXPECT_EQ(pc.Vector1F(), nullptr);

    RestoreVideo();
    EXPECT_EQ(pc.FontBytesPerChar(), 0);  // the ROM set is back
    EXPECT_EQ(pc.VideoMode(), 3);
  }
}

TEST(Adapter, EgaGetsTheGlyphsCutToFourteenLines) {
  Headless pc({.Display = Adapter::Ega});
  ASSERT_EQ(Load(pc), kStillRunning);
  std::string fnk = FontFile();
  EXPECT_EQ(Display.DisplayMode, 2);
  // DisplayMode is the program's own number for the adapter, not the BIOS mode: an EGA gives 2
  // while the BIOS stays in text mode 3.
  EXPECT_EQ(pc.VideoMode(), 3);
  ASSERT_EQ(pc.FontBytesPerChar(), 14);
  ASSERT_EQ(pc.FontRam().size(), 256u * 14);
  for (int c = 0; c < 256; ++c) {
    // Rows 1-14 of each 16-line glyph: the top and bottom rows are dropped.
    EXPECT_EQ(std::memcmp(&pc.FontRam()[c * 14], Bytes(fnk) + kGlyphs16 + c * 16 + 1, 14), 0)
        << "code " << c;
  }
  RestoreVideo();
  EXPECT_EQ(pc.FontBytesPerChar(), 0);
}

TEST(Adapter, CgaRunsInGraphicsModeWithTheFileGlyphsBehindVector1F) {
  for (auto config : {HeadlessConfig{.Display = Adapter::Cga}, WithSwitch(Adapter::Vga, "/C"),
                      WithSwitch(Adapter::Ega, "/c")}) {
    Headless pc(config);
    // Taken before the load, which repoints the vector; RestoreVideo must bring back this very
    // value.
    const uint8_t* before = pc.Vector1F();
    ASSERT_EQ(Load(pc), kStillRunning);
    std::string fnk = FontFile();
    EXPECT_EQ(Display.DisplayMode, 1);
    EXPECT_EQ(Display.StartVideoMode, 3);
    EXPECT_EQ(pc.VideoMode(), 6);
    // The pointers are compared, not the bytes: the vector has to lead to the program's own table.
    EXPECT_EQ(pc.Vector1F(), Display.GraphicsGlyphs);
    EXPECT_EQ(std::memcmp(Display.GraphicsGlyphs, Bytes(fnk) + kGlyphs8, 1024), 0);
    EXPECT_EQ(std::memcmp(Keyboard.LayoutTable, Bytes(fnk), kLayoutTableSize), 0);

    // The BIOS draws the Russian letters from that table and reads every one back as itself.
    for (int c = 128; c < 255; ++c) {
      // The BIOS cursor counts from 0 and GraphicsChar from 1: code 200 is written at column 40,
      // row 2 and read back at 41, 3.
      BiosSetCursorPos(c % 80, c / 80);
      BiosWriteChar(static_cast<uint8_t>(c), 1);
      EXPECT_EQ(pc.GraphicsChar(c % 80 + 1, c / 80 + 1), c);
    }

    RestoreVideo();
    EXPECT_EQ(pc.Vector1F(), before);
    EXPECT_EQ(pc.VideoMode(), 3);
  }
}

TEST(Adapter, MonochromeAndUnknownAdaptersStopWithTheErrorScreen) {
  {
    Headless pc({.Display = Adapter::Monochrome});
    EXPECT_EQ(Load(pc), 1);
    ExpectNoAdapterScreen(pc.ConsoleLines(), 0);
    EXPECT_EQ(pc.VideoMode(), 7);  // nothing changed
  }
  {
    // A port that is neither of the standard CRT controller addresses, 0x3B4 and 0x3D4.
    Headless pc({.Display = Adapter::UnknownPort, .CrtPort = 0x2D4});
    EXPECT_EQ(Load(pc), 1);
    std::vector<std::string> lines = pc.ConsoleLines();
    ASSERT_FALSE(lines.empty());
    // The message ends with the port in decimal: 0x2D4 is 724.
    std::string first = "* Yorla * ERROR * Unknown Graphics Adapter *724";
    first.resize(79, ' ');
    EXPECT_EQ(lines[0], first);
    ExpectNoAdapterScreen(lines, 1);
    EXPECT_EQ(pc.VideoMode(), 3);
    EXPECT_EQ(pc.FontBytesPerChar(), 0);
  }
}

TEST(Adapter, DisplaySwitch) {
  {
    Headless pc(WithSwitch(Adapter::Vga, "/N"));
    EXPECT_EQ(Load(pc), 1);
    ExpectNoAdapterScreen(pc.ConsoleLines(), 0);
    EXPECT_EQ(pc.FontBytesPerChar(), 0);
  }
  {
    Headless pc(WithSwitch(Adapter::Monochrome, "/E"));  // forced onto an adapter it lacks
    pc.Install();
    // Only the detection runs here, so the forced choice shows in DisplayMode while StartVideoMode
    // still records the monochrome mode 7 the machine was in.
    pc.CallDirect([] { DetectAdapter(); });
    EXPECT_EQ(Display.DisplayMode, 2);
    EXPECT_EQ(Display.StartVideoMode, 7);
  }
  // Anything else in the second parameter changes nothing.
  for (const char* sw : {"/X", "/", "C", "-C"}) {
    SCOPED_TRACE(sw);
    Headless pc(WithSwitch(Adapter::Cga, sw));
    pc.Install();
    pc.CallDirect([] { DetectAdapter(); });
    EXPECT_EQ(Display.DisplayMode, 1);
  }
}

TEST(Adapter, ShortFontFileStopsTheProgramBeforeTheScreenChanges) {
  for (Adapter display : {Adapter::Vga, Adapter::Cga}) {
    TempDir dir;
    // One byte short of 1240 + 4096 = 5336. The 8-line glyphs a CGA uses are still whole in such a
    // file, yet the program must stop there too.
    dir.Write("Yorla.fnk", FontFile().substr(0, 5335));
    // ProgramDir points at the temporary directory too, so that the cut font file is the one
    // loaded.
    Headless pc({.StartDir = dir.Path(), .ProgramDir = dir.Path(), .Display = display});
    EXPECT_EQ(Load(pc), 1);
    EXPECT_EQ(pc.VideoMode(), 3);
    EXPECT_EQ(pc.FontBytesPerChar(), 0);
    EXPECT_EQ(pc.Vector1F(), nullptr);
    bool told = false;
    for (const std::string& line : pc.ConsoleLines()) {
      told |= line.find("The font file is too short") != std::string::npos;
    }
    EXPECT_TRUE(told);
  }
}

}  // namespace
