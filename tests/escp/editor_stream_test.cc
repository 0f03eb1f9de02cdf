// Streams of the form the editor's printing sends (initialisation, download, bit-image runs of
// Russian letters, the markers' bold, underline and enlarged switches, LF at the head of each
// next line, LF FF at a new-page marker and at the end), written here as byte tables, rendered
// to PNG pages and read back: the pages' count and size, and the ink of known characters at
// their row and column against the glyph's dots.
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

constexpr int32_t kPica = kInch / 10;
constexpr int32_t kLine = kInch / 6;

// Two printer glyphs of the 9-pin form (11 columns, the top dot in the high bit): a box over
// columns 1-5 and rows 0-6, and a bar in column 3 over rows 0-7.
const std::string kGlyphBox9 = "\x00\xfe\x82\x82\x82\xfe\x00\x00\x00\x00\x00"s;
const std::string kGlyphBar9 = "\x00\x00\x00\xff\x00\x00\x00\x00\x00\x00\x00"s;

// The ink box of dots laid out column by column: `columns` columns `step` apart from x, `dots`
// dots `pitch` apart from y, between the first and last of each that are inked.
Box DotBox(int32_t x, int32_t y, int firstCol, int lastCol, int firstDot, int lastDot,
           int32_t step, int32_t pitch) {
  return Box{x + firstCol * step, y + firstDot * pitch, x + lastCol * step + pitch,
             y + (lastDot + 1) * pitch};
}

std::vector<ink::Png> RenderPngs(const std::string& stream, int pins, escp::Paper paper,
                                 const TempDir& dir) {
  escp::Document doc = ink::Render(stream, pins, paper);
  std::vector<ink::Png> pngs;
  for (size_t i = 0; i < doc.Pages.size(); ++i) {
    std::string error;
    std::string path = dir / escp::PngName(static_cast<int>(i));
    EXPECT_TRUE(escp::WritePng(doc.Pages[i], doc.Font8x16, escp::kPngDpi, path, error)) << error;
    pngs.push_back(ink::ReadPng(path));
  }
  return pngs;
}

// The dark pixels around where `want` (in units) should be, against `want` in pixels.
void ExpectInk(const ink::Png& png, const Box& want, const std::string& what) {
  Box px = ink::ToPixels(want, escp::kPngDpi);
  Box seen = ink::DarkIn(png, px.Left - 3, px.Top - 3, px.Right + 3, px.Bottom + 3);
  EXPECT_TRUE(ink::Near(seen, px)) << what << ": " << seen << ", the dots say " << px;
}

TEST(EditorStreams, NinePinsWithRussianLettersAsBitImages) {
  TempDir dir;
  std::string stream =
      // line 1: "Hi " and a bit-image run of box, blank, bar (3 x 11 = 33 columns)
      "Hi \x1bL\x21\x00"s + kGlyphBox9 + std::string(11, '\0') + kGlyphBar9 +
      // line 2 after its LF: bold B, underlined u, enlarged W
      "\x0a\x1b" "EB\x1b" "F \x1b-\x01u\x1b-\x00 \x1bW\x01W\x1bW\x00"s +
      // a new-page marker: LF FF, then line 1 of sheet 2, and the end of the text
      "\x0a\x0c" "Z\x0a\x0c"s;
  std::vector<ink::Png> pages = RenderPngs(stream, 9, escp::Paper::A4, dir);
  ASSERT_EQ(pages.size(), 2u);
  for (const ink::Png& p : pages) {
    EXPECT_EQ(p.Width, 1489);  // 8.27 x 11.69 inches at 180 dots per inch
    EXPECT_EQ(p.Height, 2104);
  }
  const ink::Png& one = pages[0];
  ExpectInk(one, ink::GlyphBox('H', kLeftOffset, kTopOfForm), "H at row 1, column 1");
  int32_t run = kLeftOffset + 3 * kPica;
  ExpectInk(one, DotBox(run, kTopOfForm, 1, 5, 0, 6, kInch / 120, kInch / 72), "the box glyph");
  ExpectInk(one, DotBox(run + 22 * (kInch / 120), kTopOfForm, 3, 3, 0, 7, kInch / 120, kInch / 72),
            "the bar glyph after a blank");
  Box bold = ink::GlyphBox('B', kLeftOffset, kTopOfForm + kLine);
  bold.Right += kPica / 16;
  ExpectInk(one, bold, "bold B on row 2");
  Box u = ink::GlyphBox('u', kLeftOffset + 2 * kPica, kTopOfForm + kLine);
  u.Bottom = kTopOfForm + kLine + 15 * escp::kGlyphRow;  // the underline below it
  u.Left = kLeftOffset + 2 * kPica;
  u.Right = kLeftOffset + 3 * kPica;
  ExpectInk(one, u, "underlined u on row 2, column 3");
  ExpectInk(one, ink::GlyphBox('W', kLeftOffset + 4 * kPica, kTopOfForm + kLine, kPica / 4),
            "enlarged W on row 2, column 5");
  ExpectInk(pages[1], ink::GlyphBox('Z', kLeftOffset, kTopOfForm), "Z on sheet 2");
}

TEST(EditorStreams, TwentyFourPinsWithDownloadedRussianLetters) {
  TempDir dir;
  // A 24-pin glyph of 3 columns (w = 3, right space 35): a diagonal of 8-dot strokes.
  std::string glyph = "\xff\x00\x00" "\x00\xff\x00" "\x00\x00\xff"s;
  std::string stream = "\x1bt1\x1bx1\x1b:\x00\x00\x00"s +     // table 1, letter quality, copy ROM
                       "\x1b&\x00\x80\x80\x04\x03\x23"s + glyph +  // define code 128
                       "\x1b%\x01"s +                           // the downloaded set
                       "A\x80" "B\x0a\x80\x0a\x0c"s;
  std::vector<ink::Png> pages = RenderPngs(stream, 24, escp::Paper::Letter, dir);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].Width, 1530);
  EXPECT_EQ(pages[0].Height, 1980);
  int32_t step = kInch / 360, pitch = kInch / 180;
  ExpectInk(pages[0], ink::GlyphBox('A', kLeftOffset, kTopOfForm), "A from the copied font");
  ExpectInk(pages[0], DotBox(kLeftOffset + kPica + 4 * step, kTopOfForm, 0, 2, 0, 23, step, pitch),
            "the downloaded letter at column 2");
  ExpectInk(pages[0], ink::GlyphBox('B', kLeftOffset + 2 * kPica, kTopOfForm), "B at column 3");
  ExpectInk(pages[0], DotBox(kLeftOffset + 4 * step, kTopOfForm + kLine, 0, 2, 0, 23, step, pitch),
            "the downloaded letter at row 2");
}

}  // namespace
