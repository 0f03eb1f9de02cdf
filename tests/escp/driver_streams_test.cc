// The commands the printer drivers of other programs send, fed as short byte strings written by
// hand: ESC/P2's units, page and positions, raster graphics plain, run-length and TIFF coded,
// the ribbon's colours, FS 3 on 24 pins, the commands only skipped (each named once), and the
// page that was made for a form starting at the sheet's top edge.
#include <gtest/gtest.h>

#include "escp/cairo_pages.h"
#include "png_ink.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;
using escp::kInch;
using escp::kLeftOffset;
using escp::kTopOfForm;
using ink::Box;
using ink::Render;

constexpr int32_t kPica = kInch / 10;
constexpr int32_t k360 = kInch / 360;

std::string S(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// ESC ( c nL nH and its bytes.
std::string Ext(char c, std::initializer_list<int> bytes) {
  return "\x1b(" + std::string(1, c) + S({static_cast<int>(bytes.size()), 0}) + S(bytes);
}

struct Move {
  const char* Name;
  int Pins;
  std::string Bytes;  // ends with the one inked character, an H
  int32_t X, Y;       // where its cell should be on the sheet
};

TEST(DriverStreams, PositionsAndUnitsOfEscP2) {
  const int32_t top = kTopOfForm;
  const Move cases[] = {
      {"ESC ( V in 1/360", 24, Ext('U', {10}) + Ext('V', {180, 0}) + "H", kLeftOffset,
       top + kInch / 2},
      {"ESC ( V in 1/180", 24, Ext('U', {20}) + Ext('V', {90, 0}) + "H", kLeftOffset,
       top + kInch / 2},
      {"ESC ( V in 1/720", 24, Ext('U', {5}) + Ext('V', {104, 1}) + "H", kLeftOffset,
       top + kInch / 2},
      {"ESC ( U of page, vertical, horizontal and base", 24,
       Ext('U', {4, 4, 4, 0xA0, 0x05}) + Ext('V', {104, 1}) + "H", kLeftOffset, top + kInch},
      {"ESC ( v down", 24, Ext('v', {0x68, 0x01}) + "H", kLeftOffset, top + kInch},
      {"ESC ( v down and up", 24, Ext('v', {0xD0, 0x02}) + Ext('v', {0x98, 0xFE}) + "H",
       kLeftOffset, top + kInch},
      {"ESC ( v keeps the column", 24, "  " + Ext('v', {0x68, 0x01}) + "H", kLeftOffset + 2 * kPica,
       top + kInch},
      {"ESC ( c sets the first line", 24, Ext('c', {180, 0, 0x10, 0x0E}) + "H", kLeftOffset,
       kInch / 2},
      {"ESC ( V from the top margin", 24,
       Ext('c', {180, 0, 0x10, 0x0E}) + Ext('V', {0x68, 0x01}) + "H", kLeftOffset, kInch * 3 / 2},
      {"ESC ( $ from the left margin", 24, Ext('$', {0x68, 0x01, 0, 0}) + "H", kLeftOffset + kInch,
       top},
      {"ESC \\ in the unit of ESC ( U", 24, Ext('U', {10}) + "\x1b\\\x68\x01H", kLeftOffset + kInch,
       top},
      {"graphics mode and microweave are taken", 24, Ext('G', {1}) + Ext('i', {0}) + "H",
       kLeftOffset, top},
      {"FS 3 in 1/360 on 24 pins", 24,
       "\x1c"
       "3\x5a\nH",
       kLeftOffset, top + kInch / 4},
      {"FS 3 twice", 24,
       "\x1c"
       "3\x5a\x1c"
       "3\xb4\nH",
       kLeftOffset, top + kInch / 2},
      {"ESC r before the text", 9, "\x1br\x02H", kLeftOffset, top},
  };
  for (const Move& c : cases) {
    escp::Document doc = Render(c.Bytes, c.Pins);
    ASSERT_EQ(doc.Pages.size(), 1u) << c.Name;
    EXPECT_TRUE(doc.Warnings.empty()) << c.Name << ": " << doc.Warnings.front();
    EXPECT_EQ(ink::MarksIn(doc.Pages[0]), ink::GlyphBox('H', c.X, c.Y)) << c.Name;
  }
}

struct Sheets {
  const char* Name;
  std::string Bytes;
  size_t Pages;
};

TEST(DriverStreams, TheFormsLengthAndBottomMargin) {
  const std::string lines = std::string("A").append(8, '\n').append("B");  // the 9th line 4/3 inch down
  const Sheets cases[] = {
      {"the sheet's own length", lines, 1},
      {"ESC ( C of 1 inch", Ext('C', {0x68, 0x01}) + lines, 2},
      {"ESC ( C of 2 inches", Ext('C', {0xD0, 0x02}) + lines, 1},
      {"ESC ( c with its bottom at 1 inch", Ext('c', {0, 0, 0x68, 0x01}) + lines, 2},
      {"ESC ( v past the bottom margin",
       Ext('c', {0, 0, 0x68, 0x01}) + "A" + Ext('v', {0xD0, 0x02}) + "B", 2},
      {"ESC ( V within it", Ext('c', {0, 0, 0xD0, 0x02}) + "A" + Ext('V', {0x68, 0x01}) + "B", 1},
  };
  for (const Sheets& c : cases) {
    EXPECT_EQ(Render(c.Bytes, 24).Pages.size(), c.Pages) << c.Name;
  }
}

struct RasterCase {
  const char* Name;
  std::string Bytes;
  std::vector<Box> Rows;  // the ink of each dot row that has some, top to bottom
};

// The ink of the row of dots that starts at y (rows `pitch` high).
Box RowInk(const escp::Page& p, int32_t y, int32_t pitch) {
  return ink::MarksIn(p, INT32_MIN, y, INT32_MAX, y + pitch);
}

TEST(DriverStreams, RasterRowsPlainRunLengthAndTiff) {
  const int32_t x = kLeftOffset, y = kTopOfForm, d = k360, d2 = kInch / 180;
  const RasterCase cases[] = {
      {"plain, two rows", "\x1b.\x00\x0a\x0a\x02\x10\x00\xff\x00\x00\xff"s,
       {{x, y, x + 8 * d, y + d}, {x + 8 * d, y + d, x + 16 * d, y + 2 * d}}},
      {"plain, a width that is not whole bytes", "\x1b.\x00\x0a\x0a\x01\x05\x00\xff"s,
       {{x, y, x + 5 * d, y + d}}},
      {"run-length, literal then repeated", "\x1b.\x01\x14\x14\x01\x18\x00\x00\xf0\xff\x0f"s,
       {{x, y, x + 24 * d2, y + d2}}},
      {"run-length, a run past the row is cut", "\x1b.\x01\x0a\x0a\x01\x08\x00\xfd\xff" "H"s,
       {{x, y, x + 8 * d, y + d}}},
      {"TIFF: a row, a line down, a move and a row",
       "\x1b.\x02\x0a\x0a\x01\x00\x00"s + S({0x22, 0x00, 0xFF, 0x61, 0x42, 0x22, 0xFF, 0xF0, 0xE3}),
       {{x, y, x + 8 * d, y + d}, {x + 16 * d, y + d, x + 28 * d, y + 2 * d}}},
      {"TIFF: counts in a byte of their own",
       "\x1b.\x02\x0a\x0a\x01\x00\x00"s + S({0x31, 0x02, 0x00, 0xFF, 0x71, 0x02, 0xE3}) +
           "\x1b.\x00\x0a\x0a\x01\x08\x00\x80"s,
       {{x, y, x + 8 * d, y + d}, {x, y + 2 * d, x + d, y + 3 * d}}},
      // A move left of the margin is ignored, as the head's other moves are (before, the row
      // was drawn off the sheet).
      {"TIFF: a move past the left edge is ignored",
       "\x1b.\x02\x0a\x0a\x01\x00\x00"s + S({0x51, 0xF0, 0x22, 0x00, 0xFF, 0xE3}),
       {{x, y, x + 8 * d, y + d}}},
  };
  for (const RasterCase& c : cases) {
    escp::Document doc = Render(c.Bytes, 24);
    ASSERT_EQ(doc.Pages.size(), 1u) << c.Name;
    std::vector<Box> rows;
    for (const ink::Dot& dot : ink::DotsOf(doc.Pages[0])) {
      Box row = RowInk(doc.Pages[0], dot.Y, dot.H);
      if (rows.empty() || !(rows.back() == row)) rows.push_back(row);
    }
    EXPECT_EQ(rows, c.Rows) << c.Name;
  }
  // After the row the text goes on at its right end; ESC . of an unknown coding is named and
  // only its own bytes are taken.
  escp::Document after =
      Render("\x1b.\x00\x0a\x0a\x01\x50\x00"s + std::string(10, '\xff') + "H", 24);
  EXPECT_EQ(ink::MarksIn(after.Pages[0], x + 80 * d), ink::GlyphBox('H', x + 80 * d, y));
  escp::Document unknown =
      Render("\x1b.\x07\x0a\x0a\x01\x08\x00H\x1b.\x07\x0a\x0a\x01\x08\x00"s, 24);
  ASSERT_EQ(unknown.Warnings.size(), 1u);
  EXPECT_EQ(unknown.Warnings[0], "raster graphics coded 7 skipped");
  EXPECT_EQ(ink::MarksIn(unknown.Pages[0]), ink::GlyphBox('H', x, y));
}

TEST(DriverStreams, TheRibbonsColours) {
  const std::pair<std::string, escp::Colour> cases[] = {
      {"H", escp::Colour::Black},
      {"\x1br\x01H", escp::Colour::Magenta},
      {"\x1br\x02H", escp::Colour::Cyan},
      {"\x1br\x03H", escp::Colour::Violet},
      {"\x1br\x04H", escp::Colour::Yellow},
      {"\x1br\x05H", escp::Colour::Orange},
      {"\x1br\x06H", escp::Colour::Green},
      {"\x1br\x02\x1br\x09H", escp::Colour::Cyan},  // no such colour: it stays
      {"\x1br\x02\x1b@H", escp::Colour::Black},
      {"\x1br\x01\x1b.\x00\x0a\x0a\x01\x08\x00\xff"s, escp::Colour::Magenta},
      {"\x1br\x04\x1bK\x01\x00\xff"s, escp::Colour::Yellow},
      {"\x1b.\x02\x0a\x0a\x01\x00\x00"s + S({0x84, 0x22, 0x00, 0xFF, 0xE3}), escp::Colour::Yellow},
  };
  for (const auto& [bytes, colour] : cases) {
    escp::Document doc = Render(bytes, 24);
    ASSERT_EQ(doc.Pages.size(), 1u) << bytes;
    for (const escp::Mark& m : doc.Pages[0].Marks) EXPECT_EQ(m.Ink, colour) << bytes;
    for (const ink::Dot& d : ink::DotsOf(doc.Pages[0])) EXPECT_EQ(d.Ink, colour) << bytes;
  }
  // Drawn: cyan is cyan, and yellow over magenta mixes as the ribbon's inks do, to red.
  TempDir dir;
  std::string bar = "\x1bK\x3c\x00"s + std::string(60, '\xff');  // an inch of full columns
  escp::Document doc =
      Render("\x1br\x02" + bar + "\r\x1bJ\x30\x1br\x01" + bar + "\r\x1br\x04" + bar, 9);
  std::string error;
  ASSERT_TRUE(escp::WritePng(doc.Pages[0], doc.Font8x16, escp::kPngDpi, dir / "c.png", error))
      << error;
  cairo_surface_t* s = cairo_image_surface_create_from_png((dir / "c.png").c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  auto pixel = [&](int32_t ux, int32_t uy) {
    int px = ux * escp::kPngDpi / kInch, py = uy * escp::kPngDpi / kInch;
    return *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                              py * cairo_image_surface_get_stride(s) + px * 4) &
           0xFFFFFF;
  };
  int32_t mid = kLeftOffset + kInch / 2;
  EXPECT_EQ(pixel(mid, kTopOfForm + kInch / 18), 0x00FFFFu) << "cyan";
  EXPECT_EQ(pixel(mid, kTopOfForm + kInch * 48 / 216 + kInch / 18), 0xFF0000u)
      << "yellow over magenta";
  cairo_surface_destroy(s);
}

TEST(DriverStreams, CommandsOnlySkippedAreNamedOnce) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x1bk\x01\x1bk\x02", "ESC k (typeface) skipped"},
      {"\x1bq\x01", "ESC q (outline or shadow) skipped"},
      {"\x1b" "c\x10\x00"s, "ESC c (horizontal motion index) skipped"},
      {Ext('Z', {1, 2, 3}) + Ext('Z', {1}), "ESC ( Z skipped"},
      {Ext('t', {0, 1, 0}), "ESC ( t skipped"},
      {Ext('U', {0}), "ESC ( U (unit) of 1 bytes skipped"},
      {Ext('v', {1}), "ESC ( v (relative vertical position) of 1 bytes skipped"},
      {"\x1c" "E\x01", "FS E (character scoring) skipped"},
  };
  for (const auto& [command, warning] : cases) {
    escp::Document doc = Render(command + "H", 24);
    ASSERT_EQ(doc.Warnings.size(), 1u) << warning;
    EXPECT_EQ(doc.Warnings[0], warning);
    ASSERT_EQ(doc.Pages.size(), 1u) << warning;
    EXPECT_EQ(ink::MarksIn(doc.Pages[0]), ink::GlyphBox('H', kLeftOffset, kTopOfForm))
        << warning << ": the stream is still in step";
  }
  // What has nothing to draw is taken without a word: direction, speed, microweave, the paper
  // sensor; FS on 9 pins is no command at all.
  for (const std::string& quiet : {"\x1bU\x01"s, "\x1bs\x01"s, "\x1b" "8"s, Ext('i', {1}),
                                   Ext('K', {0, 2}), "\x1b(G\x01\x00\x01"s}) {
    EXPECT_TRUE(Render(quiet + "H", 24).Warnings.empty()) << quiet;
  }
  // However much garbage comes, the warnings stop at a bounded number.
  std::string garbage;
  for (int c = 0x80; c < 0x100; ++c) garbage.append(1, '\x1b').append(1, static_cast<char>(c));
  escp::Document doc = Render(garbage, 9);
  EXPECT_EQ(doc.Warnings.size(), escp::kMaxWarnings + 1);
  EXPECT_NE(doc.Warnings.back().find("left unnamed"), std::string::npos);
}

// ESC J 255/180 seven times and 234/180: 11.22 inches below the first line.
const std::string kFeedDown = [] {
  std::string s;
  for (int i = 0; i < 7; ++i) s += "\x1bJ\xff";
  return s + "\x1bJ\xea";
}();

TEST(DriverStreams, APageMadeForTheTopEdgeIsPlacedThere) {
  // The first line a quarter inch down, the last one would run into the sheet's end: a driver
  // that declares no top margin made it for a form starting at the edge, and it fits there.
  escp::Document edge = Render("\x1b@H" + kFeedDown + "F\x0c", 24);
  ASSERT_EQ(edge.Pages.size(), 1u);
  EXPECT_EQ(ink::MarksIn(edge.Pages[0], INT32_MIN, INT32_MIN, INT32_MAX, kInch),
            ink::GlyphBox('H', kLeftOffset, 0));
  EXPECT_EQ(ink::MarksIn(edge.Pages[0], INT32_MIN, kInch),
            ink::GlyphBox('F', kLeftOffset + kPica, 255 * 7 * (kInch / 180) + 234 * (kInch / 180)))
      << "ESC J keeps the column";
  // Moved up, it has the whole sheet: ink to the sheet's end (a driver that declares no bottom
  // margin either) stays on it.
  EXPECT_EQ(Render("\x1b@H" + kFeedDown + "\x1bJ\x41" "F\x0c", 24).Pages.size(), 1u);
  // Pages that fit where they are, or that end without a form feed (the editor's own text
  // running on to the next sheet), or that place themselves (ESC ( c), keep their places.
  const std::pair<std::string, size_t> kept[] = {
      {"\x1b@H\x1bJ\xff" "F\x0c", 1},
      {"\x1b@H" + kFeedDown + "F", 2},
      {"\x1b@" + Ext('c', {90, 0, 0x10, 0x0F}) + "H" + kFeedDown + "F\x0c", 2},
  };
  for (const auto& [bytes, sheets] : kept) {
    escp::Document doc = Render(bytes, 24);
    ASSERT_EQ(doc.Pages.size(), sheets) << bytes;
    Box h = ink::MarksIn(doc.Pages[0], INT32_MIN, INT32_MIN, INT32_MAX, kInch);
    EXPECT_GE(h.Top, kInch / 4) << bytes;
  }
  // The next sheet is placed by its own page: a full one after a short one moves up, and the
  // other way round.
  escp::Document two = Render("\x1b@A\x0c" "H" + kFeedDown + "F\x0c" "B\x0c", 24);
  ASSERT_EQ(two.Pages.size(), 3u);
  EXPECT_EQ(ink::MarksIn(two.Pages[0]), ink::GlyphBox('A', kLeftOffset, kTopOfForm));
  EXPECT_EQ(ink::MarksIn(two.Pages[1], INT32_MIN, INT32_MIN, INT32_MAX, kInch),
            ink::GlyphBox('H', kLeftOffset, 0));
  EXPECT_EQ(ink::MarksIn(two.Pages[2]), ink::GlyphBox('B', kLeftOffset, kTopOfForm));
}

TEST(DriverStreams, ASheetHoldsABoundedAmountOfInk) {
  // Characters printed over each other for ever (a carriage return after each) stop being kept
  // at the sheet's bound, with a warning; the sheet still comes out.
  std::string over;
  for (size_t i = 0; i < escp::kMaxSheetMarks / 2 + 10; ++i) over += "HH\r";
  escp::Document doc = Render(over + "\x0c", 9);
  ASSERT_EQ(doc.Pages.size(), 1u);
  EXPECT_EQ(doc.Pages[0].Marks.size(), escp::kMaxSheetMarks);
  ASSERT_EQ(doc.Warnings.size(), 1u);
  EXPECT_NE(doc.Warnings[0].find("left out"), std::string::npos);
  // Sheets handed on as they come are not kept: only their number.
  size_t seen = 0;
  escp::Options o;
  o.Font8x16 = RomFont8x16;
  std::string many;
  for (int i = 0; i < 500; ++i) many += "page\x0c";
  escp::Document streamed =
      escp::Interpret(reinterpret_cast<const uint8_t*>(many.data()), many.size(), o,
                      [&](const escp::Page& p) { seen += p.Marks.empty() ? 0 : 1; });
  EXPECT_EQ(seen, 500u);
  EXPECT_EQ(streamed.Sheets, 500u);
  EXPECT_TRUE(streamed.Pages.empty());
}

}  // namespace
