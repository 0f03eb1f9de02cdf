// Any bytes as the screen font file, on each kind of adapter: a file shorter than the font
// record ends the program with exit code 1 and the fatal error text, before the screen changed;
// any other file loads its record's parts exactly (the layout table, the 8 x 16 glyphs, cut to
// 8 x 14 on an EGA, or the 8 x 8 glyphs of the CGA graphics mode), whatever follows the record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/file_manager.h"
#include "frame/main_loop.h"
#include "fuzz_machine.h"
#include "keys/keyboard.h"
#include "platform/headless/headless.h"
#include "screen/adapter.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kRecord = 5336;
constexpr size_t kGlyphs8 = 216;
constexpr size_t kGlyphs16 = 1240;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeDirs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Adapter adapters[] = {Adapter::Vga, Adapter::Ega, Adapter::Cga};
  Adapter adapter = adapters[data[0] % 3];
  // The rest is the file; short inputs are stretched so that whole records are tried too.
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 0x80) {
    while (!file.empty() && file.size() < kRecord) file.insert(file.end(), data + 1, data + size);
  }
  fuzz::PutSupportFile("Yorla.fnk", file.data(), file.size());
  HeadlessConfig config = fuzz::Config();
  config.Display = adapter;
  Headless& pc = fuzz::Machine(config);
  pc.Install();
  DosGetCurDir(0, LoggedDir);
  InitGlobals();
  uint8_t modeBefore = pc.VideoMode();
  int code = pc.CallDirect([] { LoadScreenFont(); });
  if (file.size() < kRecord) {
    Check(code == 1, "a short font file is fatal");
    Check(pc.VideoMode() == modeBefore && pc.FontBytesPerChar() == 0, "the screen is untouched");
    bool named = false;
    for (const std::string& line : pc.ConsoleLines()) {
      named = named || line.find("The font file is too short") != std::string::npos;
    }
    Check(named, "the fatal error says why");
    return 0;
  }
  Check(code == kStillRunning, "a whole record loads");
  Check(std::memcmp(Keyboard.LayoutTable, file.data(), kLayoutTableSize) == 0, "the layout table");
  if (adapter == Adapter::Cga) {
    Check(pc.VideoMode() == 6, "the graphics mode");
    Check(std::memcmp(pc.Vector1F(), file.data() + kGlyphs8, 1024) == 0, "the 8 x 8 glyphs");
  } else if (adapter == Adapter::Vga) {
    Check(pc.FontBytesPerChar() == 16, "8 x 16 glyphs");
    Check(std::memcmp(pc.FontRam().data(), file.data() + kGlyphs16, 4096) == 0, "the 8 x 16 glyphs");
  } else {
    Check(pc.FontBytesPerChar() == 14, "8 x 14 glyphs");
    for (size_t c = 0; c < 256; ++c) {
      Check(std::memcmp(pc.FontRam().data() + c * 14, file.data() + kGlyphs16 + c * 16 + 1, 14) == 0,
            "rows 1-14 of each 8 x 16 glyph");
    }
  }
  return 0;
}
