// Real printer streams: Ghostscript's dot-matrix and ESC/P2 drivers print a page of black bars
// and boxes, yorla-render draws each stream, and its sheets are compared with Ghostscript's own
// picture of the page: one A4 sheet, and each bar where the picture has it, within 2 pixels at
// 180 dots per inch, once the driver's margins are allowed for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "escp/cairo_pages.h"
#include "png_ink.h"
#include "support/temp_dir.h"

namespace {

constexpr int kDpi = escp::kPngDpi;
constexpr double kPageHeightPt = 842;  // A4 as PostScript has it (595 x 842 points)

// A black box of the page, in PostScript points from the bottom left corner.
struct Bar {
  double X, Y, W, H;
};

const Bar kBars[] = {
    {100, 500, 200, 150},  // the first: the others are found relative to it
    {350, 300, 100, 100},
    {72, 790, 300, 12},    // near the top
    {400, 640, 20, 120},
    {72, 28, 400, 10},     // near the bottom: a page starting at the top edge needs all of it
};

std::string PageScript() {
  std::string ps = "%!PS\n0 setgray\n";
  for (const Bar& b : kBars) {
    char line[96];
    std::snprintf(line, sizeof line, "%g %g %g %g rectfill\n", b.X, b.Y, b.W, b.H);
    ps += line;
  }
  return ps + "showpage\n";
}

// The bar's box in Ghostscript's picture of the page.
ink::Box PictureBox(const Bar& b) {
  auto px = [](double pt) { return static_cast<int32_t>(pt * kDpi / 72 + 0.5); };
  return ink::Box{px(b.X), px(kPageHeightPt - b.Y - b.H), px(b.X + b.W), px(kPageHeightPt - b.Y)};
}

// Where the renderer puts a driver's first line.
enum class First {
  QuarterInch,  // a quarter inch down, as the renderer starts a sheet
  TopEdge,      // at the sheet's top edge: the page needs all of the sheet
  OwnMargin,    // where the stream's own ESC ( c puts it
  SheetsOnly,   // the driver's own dots do not keep the page's scale: only the sheets compared
};

struct Device {
  const char* Name;
  First Line;
};

// epson declares a top margin and fits a quarter inch down; eps9mid, eps9high, ibmpro, epsonc,
// lq850 and necp6 declare none; stcolor sets its margins itself. st800 and ap3250 begin with a
// move of their own from a top of form they do not say, and their rows come out narrower than
// the page has them (a bar of 1000 dots as 987, as escp2topbm shows too).
const Device kDevices[] = {
    {"epson", First::QuarterInch}, {"eps9mid", First::TopEdge},   {"eps9high", First::TopEdge},
    {"ibmpro", First::TopEdge},    {"epsonc", First::TopEdge},    {"lq850", First::TopEdge},
    {"necp6", First::TopEdge},     {"stcolor", First::OwnMargin}, {"st800", First::SheetsOnly},
    {"ap3250", First::SheetsOnly},
};

// Numbers of a device's property (an array), as Ghostscript prints them.
std::vector<double> DeviceProperty(const std::string& device, const std::string& name) {
  std::string command = "gs -q -dNODISPLAY -dBATCH -dNOPAUSE -sPAPERSIZE=a4 -c '(" + device +
                        ") selectdevice currentdevice getdeviceprops .dicttomark /" + name +
                        " get { = } forall quit' 2>/dev/null";
  std::vector<double> values;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return values;
  double v;
  while (std::fscanf(p, "%lf", &v) == 1) values.push_back(v);
  pclose(p);
  return values;
}

int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveDevice(const std::string& device) {
  return Shell("gs -h 2>/dev/null | tr ' ' '\\n' | grep -qx '" + device + "'") == 0;
}

TEST(GhostscriptStreams, SheetsAndInkAsTheDriverMeantThem) {
  if (Shell("gs --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Ghostscript (gs) is not installed";
  TempDir dir;
  dir.Write("page.ps", PageScript());
  ASSERT_EQ(Shell("gs -q -dBATCH -dNOPAUSE -dSAFER -sPAPERSIZE=a4 -sDEVICE=pnggray -r180 "
                "-sOutputFile='" + (dir / "picture.png") + "' '" + (dir / "page.ps") + "'"),
            0);
  ink::Png picture = ink::ReadPng(dir / "picture.png");
  ASSERT_TRUE(picture.Ok);
  int compared = 0;
  for (const Device& d : kDevices) {
    if (!HaveDevice(d.Name)) {
      std::printf("skipped %s: Ghostscript has no such device\n", d.Name);
      continue;
    }
    std::string prn = dir / (std::string(d.Name) + ".prn");
    std::string pages = dir / d.Name;
    ASSERT_EQ(
        Shell("gs -q -dBATCH -dNOPAUSE -dSAFER -sPAPERSIZE=a4 -sDEVICE=" + std::string(d.Name) +
              " -sOutputFile='" + prn + "' '" + (dir / "page.ps") + "'"),
        0)
        << d.Name;
    ASSERT_EQ(Shell(std::string("'") + YORLA_BUILD_DIR + "/yorla-render' --png '" + pages + "' '" +
                  prn + "' '" + pages + ".pdf' 2>'" + pages + ".err'"),
              0)
        << d.Name << ": " << dir.Read(std::string(d.Name) + ".err");
    EXPECT_FALSE(dir.Exists(std::string(d.Name) + "/page-002.png")) << d.Name << ": one sheet";
    // The driver's margins (left, bottom, right, top, in points) and dots (per inch across and
    // down): ink is compared within 2 pixels, or a dot where the driver's dots are larger.
    std::vector<double> margin = DeviceProperty(d.Name, ".HWMargins");
    std::vector<double> dpi = DeviceProperty(d.Name, "HWResolution");
    ASSERT_TRUE(margin.size() == 4 && dpi.size() == 2 && dpi[0] > 0 && dpi[1] > 0) << d.Name;
    auto px = [](double pt) { return static_cast<int32_t>(pt * kDpi / 72 + 0.5); };
    const int32_t left = px(margin[0]), bottom = px(margin[1]), top = px(margin[3]);
    const int slack = std::max({2, static_cast<int>(std::ceil(kDpi / dpi[0])),
                                static_cast<int>(std::ceil(kDpi / dpi[1]))});
    ink::Png sheet = ink::ReadPng(pages + "/page-001.png");
    ASSERT_TRUE(sheet.Ok) << d.Name;
    EXPECT_LE(std::abs(sheet.Width - picture.Width), 1) << d.Name;
    EXPECT_LE(std::abs(sheet.Height - picture.Height), 1) << d.Name;
    ++compared;
    if (d.Line == First::SheetsOnly) continue;
    // The driver's page on the sheet: its first column a quarter inch in, its first line where
    // the renderer placed it; a bar lies that far from where the picture has it.
    ink::Box first = PictureBox(kBars[0]);
    const int32_t quarter = escp::kLeftOffset * kDpi / escp::kInch;
    int32_t dx = quarter - left;
    // (The first bar is alone within an inch around it, and no page is moved by more.)
    ink::Box seen = ink::DarkIn(sheet, first.Left + dx - 40, first.Top - kDpi,
                                first.Right + dx + 40, first.Bottom + kDpi);
    int32_t dy = seen.Top - first.Top;
    EXPECT_LE(std::abs(seen.Left - first.Left - dx), slack) << d.Name << ": " << seen;
    int32_t firstLine = d.Line == First::QuarterInch ? quarter
                        : d.Line == First::TopEdge   ? 0
                                                     : top;
    EXPECT_LE(std::abs(dy - (firstLine - top)), slack)
        << d.Name << ": the page " << dy - (firstLine - top) << " pixels off";
    for (const Bar& b : kBars) {
      ink::Box want = PictureBox(b);
      if (want.Top < top || want.Bottom > picture.Height - bottom) continue;  // not printed
      ink::Box moved{want.Left + dx, want.Top + dy, want.Right + dx, want.Bottom + dy};
      ink::Box ink = ink::DarkIn(sheet, moved.Left - 6, moved.Top - 6, moved.Right + 6,
                                 moved.Bottom + 6);
      EXPECT_TRUE(ink::Near(ink, moved, slack))
          << d.Name << ": the bar at " << b.X << "," << b.Y << " is at " << ink << ", the picture "
          << "has it at " << moved;
    }
  }
  if (compared == 0) GTEST_SKIP() << "Ghostscript has none of the printer devices";
}

}  // namespace
