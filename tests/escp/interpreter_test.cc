// The ESC/P interpreter, fed byte strings written by hand: where the print head puts a
// character, how the sheets break, the densities of the bit images, downloaded characters, the
// print attributes, and streams it does not understand.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "escp/head.h"
#include "ink.h"

namespace {

using namespace std::string_literals;
using escp::kInch;
using escp::kLeftOffset;
using escp::kTopOfForm;
using ink::Box;
using ink::Render;

constexpr int32_t kPica = kInch / 10;       // one character of 10 per inch
constexpr int32_t kPixel = kPica / 8;       // one column of a built-in glyph at 10 per inch
constexpr int32_t kLine = kInch / 6;

std::string S(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

struct Placement {
  const char* Name;
  int Pins;
  std::string Bytes;  // ends with the one inked character, an H
  int32_t X, Y;       // where its cell should be, from the first column and the top of form
  int32_t PixelWidth = kPixel;
};

TEST(EscpInterpreter, CharactersLandWhereTheMovesPutThem) {
  const Placement cases[] = {
      {"plain", 9, "H", 0, 0},
      {"after two blanks", 9, "  H", 2 * kPica, 0},
      {"12 per inch", 9, "\x1bM H", kInch / 12, 0, kInch / 12 / 8},
      {"15 per inch", 24, "\x1bg H", kInch / 15, 0, kInch / 15 / 8},
      {"condensed", 9, "\x0f H", kInch * 10 / 171, 0, kInch * 10 / 171 / 8},
      {"condensed off", 9, "\x0f\x12 H", kPica, 0},
      {"master select 12 per inch", 9, "\x1b!\x01 H", kInch / 12, 0, kInch / 12 / 8},
      {"double width", 9, "\x1bW\x01 H", 2 * kPica, 0, 2 * kPixel},
      {"double width off", 9, "\x1bW\x01\x1bW\x00 H"s, kPica, 0},
      {"SO for one line", 9, "\x0e H", 2 * kPica, 0, 2 * kPixel},
      {"SO ends with the line", 9, "\x0e\n H", kPica, kLine},
      {"DC4 ends SO", 9, "\x0e\x14 H", kPica, 0},
      {"backspace", 9, "  \bH", kPica, 0},
      {"tab every eight", 9, "\tH", 8 * kPica, 0},
      {"tab stops of ESC D", 9, "\x1b" "D\x03\x07\x00\t\tH"s, 7 * kPica, 0},
      {"absolute position", 9, "\x1b$\x3c\x00H"s, kInch, 0},
      {"relative position 9 pins", 9, "\x1b\\\x78\x00H"s, kInch, 0},
      {"relative position back", 9, "    \x1b\\\xe2\xffH", 4 * kPica - kInch / 4, 0},
      {"relative position 24 pins LQ", 24, "\x1bx\x01\x1b\\\xb4\x00H"s, kInch, 0},
      {"line feed also returns", 9, "   \nH", 0, kLine},
      {"carriage return", 9, "   \rH", 0, 0},
      {"ESC 0", 9, "\x1b" "0\nH", 0, kInch / 8},
      {"ESC 1", 9, "\x1b" "1\nH", 0, kInch * 7 / 72},
      {"ESC 2", 9, "\x1b" "0\x1b" "2\nH", 0, kLine},
      {"ESC 3 in 1/216", 9, "\x1b" "3\x48\nH", 0, kInch / 3},
      {"ESC 3 in 1/180", 24, "\x1b" "3\x3c\nH", 0, kInch / 3},
      {"ESC A in 1/72", 9, "\x1b" "A\x18\nH", 0, kInch / 3},
      {"ESC A in 1/60", 24, "\x1b" "A\x14\nH", 0, kInch / 3},
      {"ESC + in 1/360", 24, "\x1b+\x78\nH", 0, kInch / 3},
      {"ESC J keeps the column", 9, "  \x1bJ\x48H", 2 * kPica, kInch / 3},
      {"ESC J in 1/180", 24, "  \x1bJ\x3cH", 2 * kPica, kInch / 3},
      {"vertical tab without stops", 9, "\x0bH", 0, kLine},
      {"left margin", 9, "\x1bl\x05\rH", 5 * kPica, 0},
      {"right margin wraps", 9, "\x1bQ\x03   H", 0, kLine},
      {"a full line wraps", 9, std::string(80, ' ') + "H", 0, kLine},
      {"a wrapped SO line goes on at normal width", 9, "\x0e" + std::string(40, ' ') + "H", 0,
       kLine},
      {"ESC @ restores the pitch", 9, "\x1bM\x1b@ H", kPica, 0},
      {"upper control codes under the italic table", 9, "\x1bt\x00\x8aH"s, 0, kLine},
      {"extended commands are skipped", 24, "\x1b(U\x01\x00\x0aH"s, 0, 0},
  };
  for (const Placement& c : cases) {
    escp::Document doc = Render(c.Bytes, c.Pins);
    ASSERT_EQ(doc.Pages.size(), 1u) << c.Name;
    EXPECT_TRUE(doc.Warnings.empty()) << c.Name << ": " << doc.Warnings.front();
    EXPECT_EQ(ink::MarksIn(doc.Pages[0]),
              ink::GlyphBox('H', kLeftOffset + c.X, kTopOfForm + c.Y, c.PixelWidth))
        << c.Name;
  }
}

TEST(EscpInterpreter, InternationalSetsPrintTheirOwnCharacters) {
  const std::pair<std::string, uint8_t> cases[] = {
      {"[", '['},
      {"\x1bR\x02[", 142},              // Germany: Ä
      {"\x1bR\x02~", 225},              // ß
      {"\x1bR\x01{", 130},              // France: é
      {"\x1bR\x03#", 156},              // United Kingdom: £
      {"\x1bR\x07#", 158},              // Spain: the peseta sign
      {"\x1bR\x08\\", 157},            // Japan: ¥
      {"\x1bR\x02" "A", 'A'},           // letters stay
      {"\x1bR\x02\x1bR"s + S({0}) + "[", '['},
      {"\x1bR\x02\x1b@[", '['},         // ESC @ returns to USA
      {"\x1bR\x40[", '['},              // a set the printer has not
  };
  for (const auto& [bytes, glyph] : cases) {
    escp::Document doc = Render(bytes);
    ASSERT_EQ(doc.Pages.size(), 1u) << bytes;
    EXPECT_EQ(ink::MarksIn(doc.Pages[0]), ink::GlyphBox(glyph, kLeftOffset, kTopOfForm)) << bytes;
  }
}

struct Sheets {
  const char* Name;
  std::string Bytes;
  escp::Paper Paper;
  size_t Pages;
};

TEST(EscpInterpreter, SheetsEndAtFormFeedsAndWhenTheyAreFull) {
  const Sheets cases[] = {
      {"nothing printed", "", escp::Paper::A4, 0},
      {"settings only", "\x1b@\x1bx\x01", escp::Paper::A4, 0},
      {"a line without form feed", "A", escp::Paper::A4, 1},
      {"a line and its form feed", "A\n\x0c", escp::Paper::A4, 1},
      {"a form feed starts the next", "A\x0c" "B", escp::Paper::A4, 2},
      {"a form feed ejects a blank sheet", "\x0c", escp::Paper::A4, 1},
      {"two form feeds", "A\x0c\x0c", escp::Paper::A4, 2},
      {"67 lines fill A4", "A" + std::string(66, '\n') + "B", escp::Paper::A4, 1},
      {"the 68th starts a sheet", "A" + std::string(67, '\n') + "B", escp::Paper::A4, 2},
      {"63 lines fill letter", "A" + std::string(62, '\n') + "B", escp::Paper::Letter, 1},
      {"the 64th starts a sheet", "A" + std::string(63, '\n') + "B", escp::Paper::Letter, 2},
      {"page length in lines", "\x1b" "C\x0a" "A" + std::string(9, '\n') + "B", escp::Paper::A4, 1},
      {"page length in lines, full", "\x1b" "C\x0a" "A" + std::string(10, '\n') + "B",
       escp::Paper::A4, 2},
      {"page length in inches", "\x1b" "C" + S({0, 1}) + "A" + std::string(6, '\n') + "B",
       escp::Paper::A4, 2},
  };
  for (const Sheets& c : cases) {
    escp::Document doc = ink::Render(c.Bytes, 9, c.Paper);
    EXPECT_EQ(doc.Pages.size(), c.Pages) << c.Name;
    for (const escp::Page& p : doc.Pages) {
      EXPECT_EQ(p.Width, escp::PaperWidth(c.Paper)) << c.Name;
      EXPECT_EQ(p.Height, escp::PaperHeight(c.Paper)) << c.Name;
    }
  }
  EXPECT_EQ(escp::PaperWidth(escp::Paper::A4), kInch * 827 / 100);
  EXPECT_EQ(escp::PaperHeight(escp::Paper::Letter), kInch * 11);
}

struct Density {
  const char* Name;
  int Pins;
  std::string Command;  // up to the column count
  int BytesPerColumn;
  int32_t Step, Pitch;  // between columns, between the dots of a column
};

// Two columns, each with dots 0 and 2, printed by each image command.
TEST(EscpInterpreter, BitImagesHaveTheDensitiesOfTheirModes) {
  const Density cases[] = {
      {"ESC K", 9, "\x1bK", 1, kInch / 60, kInch / 72},
      {"ESC L", 9, "\x1bL", 1, kInch / 120, kInch / 72},
      {"ESC Y", 9, "\x1bY", 1, kInch / 120, kInch / 72},
      {"ESC Z", 9, "\x1bZ", 1, kInch / 240, kInch / 72},
      {"ESC * 0", 9, "\x1b*" + S({0}), 1, kInch / 60, kInch / 72},
      {"ESC * 1", 9, "\x1b*" + S({1}), 1, kInch / 120, kInch / 72},
      {"ESC * 2", 9, "\x1b*" + S({2}), 1, kInch / 120, kInch / 72},
      {"ESC * 3", 9, "\x1b*" + S({3}), 1, kInch / 240, kInch / 72},
      {"ESC * 4", 9, "\x1b*" + S({4}), 1, kInch / 80, kInch / 72},
      {"ESC * 5", 9, "\x1b*" + S({5}), 1, kInch / 72, kInch / 72},
      {"ESC * 6", 9, "\x1b*" + S({6}), 1, kInch / 90, kInch / 72},
      {"ESC * 7", 9, "\x1b*" + S({7}), 1, kInch / 144, kInch / 72},
      {"ESC K on 24 pins", 24, "\x1bK", 1, kInch / 60, kInch / 60},
      {"ESC * 32", 24, "\x1b*" + S({32}), 3, kInch / 60, kInch / 180},
      {"ESC * 33", 24, "\x1b*" + S({33}), 3, kInch / 120, kInch / 180},
      {"ESC * 38", 24, "\x1b*" + S({38}), 3, kInch / 90, kInch / 180},
      {"ESC * 39", 24, "\x1b*" + S({39}), 3, kInch / 180, kInch / 180},
      {"ESC * 40", 24, "\x1b*" + S({40}), 3, kInch / 360, kInch / 180},
      {"ESC L reassigned to mode 0", 9, "\x1b?L" + S({0}) + "\x1bL", 1, kInch / 60, kInch / 72},
      {"ESC ^ nine dots", 9, "\x1b^" + S({0}), 2, kInch / 60, kInch / 72},
  };
  for (const Density& c : cases) {
    std::string column(c.BytesPerColumn, '\0');
    column[0] = static_cast<char>(0xA0);
    std::string bytes = c.Command + S({2, 0}) + column + column;
    escp::Document doc = Render(bytes, c.Pins);
    ASSERT_EQ(doc.Pages.size(), 1u) << c.Name;
    std::set<int32_t> xs, ys;
    std::vector<ink::Dot> dots = ink::DotsOf(doc.Pages[0]);
    for (const ink::Dot& d : dots) {
      xs.insert(d.X);
      ys.insert(d.Y);
      EXPECT_EQ(d.W, c.Step) << c.Name;  // a dot's cell: the column's width, the pin's height
      EXPECT_EQ(d.H, c.Pitch) << c.Name;
    }
    EXPECT_TRUE(doc.Pages[0].Marks.empty()) << c.Name;
    // A pin's dot is as wide as it is high: where the columns lie closer, each covers the cells
    // of as many columns as its width reaches (the nearest whole number).
    int32_t wide = std::max<int32_t>(1, (c.Pitch + c.Step / 2) / c.Step);
    std::set<int32_t> wantXs;
    for (int32_t k = 0; k <= wide; ++k) wantXs.insert(kLeftOffset + k * c.Step);
    EXPECT_EQ(dots.size(), 2 * wantXs.size()) << c.Name;
    EXPECT_EQ(xs, wantXs) << c.Name;
    EXPECT_EQ(ys, (std::set<int32_t>{kTopOfForm, kTopOfForm + 2 * c.Pitch})) << c.Name;
  }
}

TEST(EscpInterpreter, NinthDotAndTheBottomByteOfTwentyFourPins) {
  // ESC ^: the second byte's top bit is the ninth pin. ESC * 39: the third byte's low bit the 24th.
  std::vector<ink::Dot> nine = ink::DotsOf(Render("\x1b^" + S({0, 1, 0, 0, 0x80}), 9).Pages[0]);
  ASSERT_EQ(nine.size(), 1u);  // 1/60 apart, the dot covers its column alone
  EXPECT_EQ(nine[0].Y, kTopOfForm + 8 * (kInch / 72));
  std::vector<ink::Dot> lq = ink::DotsOf(Render("\x1b*" + S({39, 1, 0, 0, 0, 1}), 24).Pages[0]);
  ASSERT_EQ(lq.size(), 1u);
  EXPECT_EQ(lq[0].Y, kTopOfForm + 23 * (kInch / 180));
  // An image goes on from where text left off, and the text after it from where it ends.
  Box after = ink::MarksIn(Render("\x1bK" + S({6, 0, 0, 0, 0, 0, 0, 0}) + "H", 9).Pages[0]);
  EXPECT_EQ(after, ink::GlyphBox('H', kLeftOffset + kPica, kTopOfForm));
}

// The dot cells of a page, as (x, y) pairs of their top left corners.
std::set<std::pair<int32_t, int32_t>> Dots(const escp::Page& p) {
  std::set<std::pair<int32_t, int32_t>> d;
  for (const ink::Dot& dot : ink::DotsOf(p)) d.insert({dot.X, dot.Y});
  return d;
}

// A downloaded character's dot is as wide as it is high: it covers its column's cell and the
// next (1/120 columns under 1/72 dots, 1/360 under 1/180).
void AddWideDot(std::set<std::pair<int32_t, int32_t>>& dots, int32_t x, int32_t y, int32_t step) {
  dots.insert({x, y});
  dots.insert({x + step, y});
}

TEST(EscpInterpreter, DownloadedCharactersPrintTheirOwnDots) {
  // 9 pins: attribute 8Bh (top eight pins), eleven columns; column c has dot c % 8.
  std::string nine = "\x1b&" + S({0, 0x90, 0x90, 0x8B});
  std::set<std::pair<int32_t, int32_t>> want9;
  for (int c = 0; c < 11; ++c) {
    nine += static_cast<char>(0x80 >> (c % 8));
    AddWideDot(want9, kLeftOffset + c * (kInch / 120), kTopOfForm + (c % 8) * (kInch / 72),
               kInch / 120);
  }
  EXPECT_EQ(Dots(Render(nine + "\x1b%\x01\x90", 9).Pages[0]), want9);
  EXPECT_EQ(ink::MarksIn(Render(nine + "\x1b%\x01" "H", 9).Pages[0]),
            ink::GlyphBox('H', kLeftOffset, kTopOfForm))
      << "a code left undefined prints from the built-in set";
  EXPECT_EQ(ink::MarksIn(Render("\x1b:" + S({0, 0, 0}) + nine + "\x1b%\x01" "H", 9).Pages[0]),
            ink::GlyphBox('H', kLeftOffset, kTopOfForm));
  EXPECT_EQ(ink::MarksIn(Render(nine + "\x1b%\x01\x1b%" + S({0}) + "H", 9).Pages[0]),
            ink::GlyphBox('H', kLeftOffset, kTopOfForm));
  // Attribute 0Bh: the same dots on the lower eight pins.
  std::string lower = nine;
  lower[5] = 0x0B;
  EXPECT_EQ(Dots(Render(lower + "\x1b%\x01\x90", 9).Pages[0]).begin()->second,
            kTopOfForm + kInch / 72);

  // 24 pins in letter quality: left space 4, width 3, right space 35; column c has dot 8c.
  std::string lq = "\x1bx\x01\x1b&" + S({0, 0xA0, 0xA0, 4, 3, 35});
  std::set<std::pair<int32_t, int32_t>> want24;
  for (int c = 0; c < 3; ++c) {
    for (int b = 0; b < 3; ++b) lq += static_cast<char>(b == c ? 0x80 : 0);
    AddWideDot(want24, kLeftOffset + (4 + c) * (kInch / 360), kTopOfForm + 8 * c * (kInch / 180),
               kInch / 360);
  }
  lq += "\x1b%\x01";
  EXPECT_EQ(Dots(Render(lq + "\xa0", 24).Pages[0]), want24);
  // Fixed pitch: the next character one pica on; proportional: left + width + right on.
  auto secondLeft = [](const escp::Page& p) {  // from the rightmost cell: 3 columns back
    int32_t x = INT32_MIN;
    for (const auto& [dx, dy] : Dots(p)) x = std::max(x, dx);
    return x - 3 * (kInch / 360);
  };
  EXPECT_EQ(secondLeft(Render(lq + "\xa0\xa0", 24).Pages[0]),
            kLeftOffset + kPica + 4 * (kInch / 360));
  EXPECT_EQ(secondLeft(Render("\x1bp\x01" + lq + "\xa0\xa0", 24).Pages[0]),
            kLeftOffset + 42 * (kInch / 360) + 4 * (kInch / 360));
}

TEST(EscpInterpreter, AttributesChangeTheInkOfACharacter) {
  const Box plain = ink::GlyphBox('H', kLeftOffset, kTopOfForm);
  Box bold = plain;
  bold.Right += kPixel / 2;
  Box strike = plain;
  strike.Bottom += kInch / 216;
  Box tall = ink::GlyphBox('H', kLeftOffset, kTopOfForm, kPixel, 2 * escp::kGlyphRow);
  Box super = ink::GlyphBox('H', kLeftOffset, kTopOfForm, kPixel, escp::kGlyphRow / 2);
  Box sub = ink::GlyphBox('H', kLeftOffset, kTopOfForm + 8 * escp::kGlyphRow, kPixel,
                          escp::kGlyphRow / 2);
  const std::pair<std::string, Box> cases[] = {
      {"\x1b" "EH", bold},
      {"\x1b" "E\x1b" "FH", plain},
      {"\x1b!\x08H", bold},
      {"\x1bGH", strike},
      {"\x1bG\x1bHH", plain},
      {"\x1bw\x01H", tall},
      {"\x1bS\x00H"s, super},
      {"\x1bS\x01H", sub},
      {"\x1bS\x01\x1bTH", plain},
  };
  for (const auto& [bytes, want] : cases) {
    EXPECT_EQ(ink::MarksIn(Render(bytes, 9).Pages[0]), want) << bytes;
  }
  // Italic slants the top rows right: same rows, ink further right at the top.
  Box italic = ink::MarksIn(Render("\x1b" "4H").Pages[0]);
  EXPECT_EQ(italic.Top, plain.Top);
  EXPECT_EQ(italic.Bottom, plain.Bottom);
  EXPECT_GT(italic.Right, plain.Right);
  EXPECT_EQ(ink::MarksIn(Render("\x1b" "4\x1b" "5H").Pages[0]), plain);

  // Underline: one bar under each character, blanks too, from ESC - 1 to ESC - 0.
  escp::Document u = Render("A\x1b-\x01 B \x1b-" + S({0}) + "C");
  Box bars = ink::MarksIn(u.Pages[0], INT32_MIN, kTopOfForm + 14 * escp::kGlyphRow);
  EXPECT_EQ(bars, (Box{kLeftOffset + kPica, kTopOfForm + 14 * escp::kGlyphRow,
                       kLeftOffset + 4 * kPica, kTopOfForm + 15 * escp::kGlyphRow}));
}

// Streams it does not understand are reported, not followed.
TEST(EscpInterpreter, UnknownStreamsAreReportedNotFollowed) {
  // An unknown sequence: one warning however often it comes, the text goes on.
  escp::Document unknown = Render("\x1b\xf0\x1b\xf0H");
  EXPECT_EQ(unknown.Warnings.size(), 1u);
  EXPECT_EQ(ink::MarksIn(unknown.Pages[0]), ink::GlyphBox('H', kLeftOffset, kTopOfForm));
  // An unknown density: its columns are skipped, taken as one byte each.
  escp::Document mode = Render("\x1b*" + S({99, 3, 0, 0xff, 0xff, 0xff}) + "H");
  ASSERT_EQ(mode.Warnings.size(), 1u);
  EXPECT_NE(mode.Warnings[0].find("99"), std::string::npos);
  EXPECT_EQ(ink::MarksIn(mode.Pages[0]), ink::GlyphBox('H', kLeftOffset, kTopOfForm));
  // A stream cut inside a command ends there: what came before is printed.
  for (const std::string& cut : {std::string("H\x1bK\x10\x00\xff"s), std::string("H\x1b"),
                                 std::string("H\x1b&") + S({0, 65, 66, 0x8b, 1}),
                                 std::string("H\x1b" "D\x05"), std::string("H\x1b(c\x09")}) {
    escp::Document doc = Render(cut, 9);
    ASSERT_EQ(doc.Pages.size(), 1u);
    EXPECT_EQ(ink::MarksIn(doc.Pages[0]), ink::GlyphBox('H', kLeftOffset, kTopOfForm));
  }
  // 24-pin image modes on a 9-pin printer are refused.
  EXPECT_EQ(Render("\x1b*" + S({40, 1, 0, 0xff, 0xff, 0xff}), 9).Warnings.size(), 1u);
}

// ESC . 1: a count byte of 128 or more repeats the one byte after it 257 - count times. Read
// from the repeated byte instead, the 16 bytes of F1 FF took two, the rest of the row swallowed
// the text after it and the page came out blank.
TEST(EscpInterpreter, RunLengthRasterKeepsTheStreamInStep) {
  const std::string stream = "\x1b@\x1b.\x01\x0a\x0a\x01\x80\x00\xf1\xff" "HELLO WORLD\r\n\x0c"s;
  ASSERT_EQ(stream.size(), 26u);
  escp::Document doc = Render(stream, 24);
  ASSERT_EQ(doc.Pages.size(), 1u);
  const int32_t dot = kInch / 360;
  const int32_t text = kLeftOffset + 128 * dot;  // the text goes on after the row's 128 dots
  EXPECT_EQ(ink::MarksIn(doc.Pages[0], INT32_MIN, INT32_MIN, text),
            (Box{kLeftOffset, kTopOfForm, text, kTopOfForm + dot}))
      << "one row of 128 dots";
  EXPECT_EQ(ink::MarksIn(doc.Pages[0], text, INT32_MIN, text + kPica),
            ink::GlyphBox('H', text, kTopOfForm));
  EXPECT_EQ(ink::MarksIn(doc.Pages[0], text + 10 * kPica, INT32_MIN, text + 11 * kPica),
            ink::GlyphBox('D', text + 10 * kPica, kTopOfForm));
}

TEST(EscpInterpreter, GuessesThePrintHeadOfAStream) {
  const std::pair<std::string, int> cases[] = {
      {"plain text\r\n\x0c", 9},
      {"\x1bL\x02\x00\xff\xff", 9},
      {"\x1b*"s + S({40, 1, 0, 0xff, 0, 0}), 24},
      {"\x1b*"s + S({1, 1, 0, 0xff}), 9},
      {"\x1b+\x3c", 24},
      {"\x1b(G\x01\x00\x01\x1b.\x00\x0a\x0a\x01\x08\x00\xff"s, 24},  // ESC/P2's graphics mode
      {"\x1b(U\x01\x00\x0a"s, 9},
      {"\x1b&"s + S({0, 0x80, 0x80, 0x8B}) + std::string(11, '\x7f'), 9},   // the editor's 9 pins
      {"\x1b&"s + S({0, 0x80, 0x80, 4, 30, 8}) + std::string(90, '\x7f'), 24},  // and 24
      {"\x1b", 9},
  };
  for (const auto& [bytes, pins] : cases) {
    EXPECT_EQ(escp::GuessPins(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), pins)
        << bytes;
  }
}

}  // namespace
