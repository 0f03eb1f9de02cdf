// The ESC/P command set as a table: for each code after ESC, its name, how many parameter bytes
// follow (or a reader for the commands whose length depends on what they carry), and what it
// does; the control codes below 32 in a table of their own. The loop at the end interprets a
// stream with them.
#include <algorithm>
#include <cstdio>

#include "escp/head.h"
#include "escp/interpreter.h"
#include "escp/national.h"
#include "escp/raster.h"
#include "escp/reader.h"

namespace escp {

namespace {

using Fixed = void (*)(Head& h, const uint8_t* p);
using Variable = bool (*)(Head& h, Reader& r);  // false: the stream ended inside it

struct Command {
  uint8_t Code;
  const char* Name;
  int Params;        // bytes after the code, for a fixed command
  Fixed Run;         // or nullptr: the command is only skipped
  Variable Read;     // for a command whose length depends on its bytes
};

int32_t VerticalUnit(const Head& h, int per9, int per24) {
  return kInch / (h.Opt.Pins == 24 ? per24 : per9);
}

// ---- bit images ---------------------------------------------------------------------------

struct ImageMode {
  uint8_t Mode;
  int Dpi;            // columns per inch
  int BytesPerColumn;
};

constexpr ImageMode kImageModes[] = {
    {0, 60, 1},   {1, 120, 1},  {2, 120, 1},  {3, 240, 1},  {4, 80, 1},   {5, 72, 1},
    {6, 90, 1},   {7, 144, 1},  {32, 60, 3},  {33, 120, 3}, {38, 90, 3},  {39, 180, 3},
    {40, 360, 3}, {71, 180, 6}, {72, 360, 6}, {73, 360, 6},
};

bool ReadImage(Head& h, Reader& r, uint8_t mode) {
  const uint8_t* n;
  if (!r.Take(2, n)) return false;
  int columns = n[0] | n[1] << 8;
  const ImageMode* m = nullptr;
  for (const ImageMode& im : kImageModes) {
    if (im.Mode == mode) m = &im;
  }
  if (m == nullptr || (m->BytesPerColumn != 1 && h.Opt.Pins == 9)) {
    char kind[48];
    std::snprintf(kind, sizeof kind, "bit image mode %d", mode);
    Warn(h, kind);
    // An unknown density: the data is taken as one byte a column and not printed.
    const uint8_t* skip;
    return r.Take(columns, skip);
  }
  const uint8_t* data;
  if (!r.Take(static_cast<size_t>(columns) * m->BytesPerColumn, data)) return false;
  int32_t pitch = m->BytesPerColumn == 1 ? (h.Opt.Pins == 24 ? kInch / 60 : kInch / 72)
                                         : kInch / (m->BytesPerColumn == 3 ? 180 : 360);
  PrintImage(h, data, columns, m->BytesPerColumn, kInch / m->Dpi, pitch);
  return true;
}

bool ImageStar(Head& h, Reader& r) {
  const uint8_t* m;
  return r.Take(1, m) && ReadImage(h, r, m[0]);
}
bool ImageK(Head& h, Reader& r) { return ReadImage(h, r, h.ImageModes[0]); }
bool ImageL(Head& h, Reader& r) { return ReadImage(h, r, h.ImageModes[1]); }
bool ImageY(Head& h, Reader& r) { return ReadImage(h, r, h.ImageModes[2]); }
bool ImageZ(Head& h, Reader& r) { return ReadImage(h, r, h.ImageModes[3]); }

// ESC ^ m nL nH: nine-dot columns of two bytes (9 pins).
bool NineDotImage(Head& h, Reader& r) {
  const uint8_t* p;
  if (!r.Take(3, p)) return false;
  int columns = p[1] | p[2] << 8;
  const uint8_t* data;
  if (!r.Take(static_cast<size_t>(columns) * 2, data)) return false;
  PrintImage(h, data, columns, 2, p[0] == 0 ? kInch / 60 : kInch / 120, kInch / 72, true);
  return true;
}

// ESC ? c m: ESC K, L, Y or Z prints in mode m from now on.
void ReassignImage(Head& h, const uint8_t* p) {
  const char* letters = "KLYZ";
  for (int i = 0; i < 4; ++i) {
    if (p[0] == letters[i]) h.ImageModes[i] = p[1];
  }
}

// ---- downloaded characters ------------------------------------------------------------------

// ESC & 0 n m, then for each code n..m: 9 pins an attribute byte and 11 columns; 24 pins the
// left space, the width in columns and the right space, and three bytes a column.
bool DefineChars(Head& h, Reader& r) {
  const uint8_t* p;
  if (!r.Take(3, p)) return false;
  int first = p[1];
  int last = p[2];
  if (last < first) return true;
  for (int code = first; code <= last; ++code) {
    UserChar u;
    u.Defined = true;
    if (h.Opt.Pins == 9) {
      const uint8_t* a;
      if (!r.Take(1, a)) return false;
      u.LowerPins = !(a[0] & 0x80);
      u.Columns = 11;
      u.BytesPerColumn = 1;
      u.ColumnStep = kInch / 120;
    } else {
      const uint8_t* a;
      if (!r.Take(3, a)) return false;
      u.LeftSpace = a[0];
      u.Columns = a[1];
      u.RightSpace = a[2];
      u.BytesPerColumn = 3;
      u.ColumnStep = h.LetterQuality ? kInch / 360 : kInch / 120;
    }
    const uint8_t* data;
    if (!r.Take(static_cast<size_t>(u.Columns) * u.BytesPerColumn, data)) return false;
    u.Data.assign(data, data + u.Columns * u.BytesPerColumn);
    h.UserChars[code] = std::move(u);
  }
  return true;
}

void SelectUserSet(Head& h, const uint8_t* p) { h.UserSet = (p[0] & 1) != 0; }

// ---- lists ended by NUL ---------------------------------------------------------------------

bool ReadStops(Reader& r, int limit, std::vector<int>& stops) {
  stops.clear();
  const uint8_t* b;
  while (true) {
    if (!r.Take(1, b)) return false;
    if (b[0] == 0) return true;
    if (static_cast<int>(stops.size()) < limit &&
        (stops.empty() || b[0] > stops.back())) {
      stops.push_back(b[0]);
    }
  }
}

bool SetTabs(Head& h, Reader& r) {
  std::vector<int> stops;
  if (!ReadStops(r, kMaxTabs, stops)) return false;
  h.Tabs.clear();
  for (int s : stops) h.Tabs.push_back(s * CharAdvance(h));
  return true;
}

bool SetVerticalTabs(Head& h, Reader& r) {
  std::vector<int> stops;
  if (!ReadStops(r, 16, stops)) return false;
  h.VerticalTabs.clear();
  for (int s : stops) h.VerticalTabs.push_back(s * h.LineSpacing);
  return true;
}

bool SetVfuChannel(Head& h, Reader& r) {
  const uint8_t* m;
  if (!r.Take(1, m)) return false;
  std::vector<int> stops;
  if (!ReadStops(r, 16, stops)) return false;
  if (m[0] == 0) {
    h.VerticalTabs.clear();
    for (int s : stops) h.VerticalTabs.push_back(s * h.LineSpacing);
  }
  return true;
}

// ESC C n, or ESC C 0 n in inches.
bool PageLength(Head& h, Reader& r) {
  const uint8_t* n;
  if (!r.Take(1, n)) return false;
  if (n[0] != 0) {
    h.PageLength = n[0] * h.LineSpacing;
    return true;
  }
  if (!r.Take(1, n)) return false;
  if (n[0] != 0) h.PageLength = n[0] * kInch;
  return true;
}

// ESC ( c nL nH followed by n bytes: the extended commands, skipped by their length.
bool Extended(Head& h, Reader& r) {
  const uint8_t* p;
  if (!r.Take(3, p)) return false;
  size_t n = p[1] | p[2] << 8;
  const uint8_t* skip;
  if (!r.Take(n, skip)) return false;
  if (p[0] == '-' && n == 3 && skip[0] == 1 && skip[1] == 1) {
    h.Underline = skip[2] != 0;  // ESC ( - 1 1 n: the underline of ESC -
  } else if (p[0] != 'U' && p[0] != 'C' && p[0] != 'c' && p[0] != 't' && p[0] != 'V' &&
             p[0] != 'v') {
    Warn(h, std::string("ESC ( ") + static_cast<char>(p[0]));
  }
  return true;
}

// ESC . c v h m nL nH: m rows of nL + 256 nH dots, v/3600 inch apart down and h/3600 across,
// plain (c = 0) or run-length coded (c = 1).
bool Raster(Head& h, Reader& r) {
  const uint8_t* p;
  if (!r.Take(6, p)) return false;
  int columns = p[4] | p[5] << 8;
  int rows = p[3];
  size_t rowBytes = (columns + 7u) / 8;
  if (p[0] > 1) {
    // Another coding cannot be measured: the rest of the stream is not in step any more.
    char kind[48];
    std::snprintf(kind, sizeof kind, "raster graphics coded %d", p[0]);
    Warn(h, kind);
    r.Pos = r.Size;
    return true;
  }
  std::vector<uint8_t> data;
  if (!DecodeRaster(r, static_cast<RasterForm>(p[0]), rowBytes * rows, data)) return false;
  PrintRaster(h, data.data(), rows, columns, static_cast<int32_t>(p[2] * int64_t{kInch} / 3600),
              static_cast<int32_t>(p[1] * int64_t{kInch} / 3600));
  return true;
}

// ---- fixed commands -------------------------------------------------------------------------

void Reset(Head& h, const uint8_t*) { ResetHead(h); }
void Spacing8(Head& h, const uint8_t*) { h.LineSpacing = kInch / 8; }
void Spacing7(Head& h, const uint8_t*) { h.LineSpacing = kInch * 7 / 72; }
void Spacing6(Head& h, const uint8_t*) { h.LineSpacing = kInch / 6; }
void SpacingN(Head& h, const uint8_t* p) { h.LineSpacing = p[0] * VerticalUnit(h, 216, 180); }
void SpacingA(Head& h, const uint8_t* p) { h.LineSpacing = p[0] * VerticalUnit(h, 72, 60); }
void Spacing360(Head& h, const uint8_t* p) { h.LineSpacing = p[0] * (kInch / 360); }
void FeedN(Head& h, const uint8_t* p) {
  int32_t x = h.X;
  LineFeed(h, p[0] * VerticalUnit(h, 216, 180));
  h.X = x;  // ESC J moves the paper only
}
void ReverseN(Head& h, const uint8_t* p) { ReverseFeed(h, p[0] * VerticalUnit(h, 216, 180)); }
void ItalicOn(Head& h, const uint8_t*) { h.Italic = true; }
void ItalicOff(Head& h, const uint8_t*) { h.Italic = false; }
void BoldOn(Head& h, const uint8_t*) { h.Bold = true; }
void BoldOff(Head& h, const uint8_t*) { h.Bold = false; }
void StrikeOn(Head& h, const uint8_t*) { h.DoubleStrike = true; }
void StrikeOff(Head& h, const uint8_t*) { h.DoubleStrike = false; }
// The switches that take 0/1 or the digits "0"/"1".
bool On(uint8_t n) { return (n & 1) != 0; }
void UnderlineN(Head& h, const uint8_t* p) { h.Underline = On(p[0]) || p[0] == 2 || p[0] == '2'; }
void WideN(Head& h, const uint8_t* p) { h.DoubleWidth = On(p[0]); }
void TallN(Head& h, const uint8_t* p) { h.DoubleHeight = On(p[0]); }
void QualityN(Head& h, const uint8_t* p) { h.LetterQuality = On(p[0]); }
void ProportionalN(Head& h, const uint8_t* p) { h.Proportional = On(p[0]); }
void ScriptN(Head& h, const uint8_t* p) { h.Script = On(p[0]) ? 2 : 1; }
void ScriptOff(Head& h, const uint8_t*) { h.Script = 0; }
void Pica(Head& h, const uint8_t*) { h.Pitch = 10; }
void Elite(Head& h, const uint8_t*) { h.Pitch = 12; }
void Micron(Head& h, const uint8_t*) { h.Pitch = 15; }
void CondensedOn(Head& h, const uint8_t*) { h.Condensed = true; }
void WideLine(Head& h, const uint8_t*) { h.DoubleWidthLine = true; }
void CharTable(Head& h, const uint8_t* p) { h.CharTable = (p[0] == 0 || p[0] == '0') ? 0 : 1; }
void UpperPrintable(Head& h, const uint8_t*) { h.UpperControls = false; }
void NationalSet(Head& h, const uint8_t* p) { h.National = p[0] < kNationalSets ? p[0] : 0; }
void UpperControl(Head& h, const uint8_t*) { h.UpperControls = true; }
void CharSpacing(Head& h, const uint8_t* p) {
  h.CharSpace = p[0] * (h.Opt.Pins == 24 && h.LetterQuality ? kInch / 180 : kInch / 120);
}
void Absolute(Head& h, const uint8_t* p) {
  MoveTo(h, h.LeftMargin + (p[0] | p[1] << 8) * (kInch / 60));
}
void Relative(Head& h, const uint8_t* p) {
  int32_t n = static_cast<int16_t>(p[0] | p[1] << 8);
  int32_t unit = h.Opt.Pins == 24 && h.LetterQuality ? kInch / 180 : kInch / 120;
  MoveTo(h, h.X + n * unit);
}
void LeftMarginN(Head& h, const uint8_t* p) {
  int32_t x = kLeftOffset + p[0] * CharAdvance(h);
  if (x < h.RightMargin) h.LeftMargin = x;
}
void RightMarginN(Head& h, const uint8_t* p) {
  int32_t x = kLeftOffset + p[0] * CharAdvance(h);
  if (x > h.LeftMargin) h.RightMargin = x;
}
// ESC ! n: pitch, proportional, condensed, bold, double strike, double width, italic, underline.
void MasterSelect(Head& h, const uint8_t* p) {
  uint8_t n = p[0];
  h.Pitch = n & 0x01 ? 12 : 10;
  h.Proportional = n & 0x02;
  h.Condensed = n & 0x04;
  h.Bold = n & 0x08;
  h.DoubleStrike = n & 0x10;
  h.DoubleWidth = n & 0x20;
  h.Italic = n & 0x40;
  h.Underline = n & 0x80;
}

const Command kEscCommands[] = {
    {'@', "initialise", 0, Reset, nullptr},
    {'0', "1/8 inch line spacing", 0, Spacing8, nullptr},
    {'1', "7/72 inch line spacing", 0, Spacing7, nullptr},
    {'2', "1/6 inch line spacing", 0, Spacing6, nullptr},
    {'3', "n/216 (n/180) inch line spacing", 1, SpacingN, nullptr},
    {'A', "n/72 (n/60) inch line spacing", 1, SpacingA, nullptr},
    {'+', "n/360 inch line spacing", 1, Spacing360, nullptr},
    {'J', "feed n/216 (n/180) inch", 1, FeedN, nullptr},
    {'j', "reverse feed", 1, ReverseN, nullptr},
    {'4', "italic on", 0, ItalicOn, nullptr},
    {'5', "italic off", 0, ItalicOff, nullptr},
    {'E', "bold on", 0, BoldOn, nullptr},
    {'F', "bold off", 0, BoldOff, nullptr},
    {'G', "double strike on", 0, StrikeOn, nullptr},
    {'H', "double strike off", 0, StrikeOff, nullptr},
    {'-', "underline", 1, UnderlineN, nullptr},
    {'W', "double width", 1, WideN, nullptr},
    {'w', "double height", 1, TallN, nullptr},
    {'x', "letter quality", 1, QualityN, nullptr},
    {'p', "proportional", 1, ProportionalN, nullptr},
    {'S', "super/subscript", 1, ScriptN, nullptr},
    {'T', "super/subscript off", 0, ScriptOff, nullptr},
    {'P', "10 cpi", 0, Pica, nullptr},
    {'M', "12 cpi", 0, Elite, nullptr},
    {'g', "15 cpi", 0, Micron, nullptr},
    {0x0F, "condensed", 0, CondensedOn, nullptr},
    {0x0E, "double width line", 0, WideLine, nullptr},
    {'!', "master select", 1, MasterSelect, nullptr},
    {'t', "character table", 1, CharTable, nullptr},
    {'6', "codes 128-159 printable", 0, UpperPrintable, nullptr},
    {'7', "codes 128-159 control codes", 0, UpperControl, nullptr},
    {'R', "international set", 1, NationalSet, nullptr},
    // ESC : copies the built-in set into the downloadable one; undefined downloaded codes print
    // from the built-in set in any case.
    {':', "copy built-in font", 3, nullptr, nullptr},
    {'%', "select downloaded set", 1, SelectUserSet, nullptr},
    {'&', "define characters", 0, nullptr, DefineChars},
    {'K', "bit image 60 dpi", 0, nullptr, ImageK},
    {'L', "bit image 120 dpi", 0, nullptr, ImageL},
    {'Y', "bit image 120 dpi fast", 0, nullptr, ImageY},
    {'Z', "bit image 240 dpi", 0, nullptr, ImageZ},
    {'*', "bit image", 0, nullptr, ImageStar},
    {'^', "nine-dot bit image", 0, nullptr, NineDotImage},
    {'?', "reassign bit image mode", 2, ReassignImage, nullptr},
    {' ', "character spacing", 1, CharSpacing, nullptr},
    {'$', "absolute position", 2, Absolute, nullptr},
    {'\\', "relative position", 2, Relative, nullptr},
    {'l', "left margin", 1, LeftMarginN, nullptr},
    {'Q', "right margin", 1, RightMarginN, nullptr},
    {'D', "tab stops", 0, nullptr, SetTabs},
    {'B', "vertical tab stops", 0, nullptr, SetVerticalTabs},
    {'b', "vertical format channel", 0, nullptr, SetVfuChannel},
    {'C', "page length", 0, nullptr, PageLength},
    {'N', "skip over perforation", 1, nullptr, nullptr},
    {'O', "cancel skip over perforation", 0, nullptr, nullptr},
    {'/', "vertical tab channel", 1, nullptr, nullptr},
    {'U', "unidirectional", 1, nullptr, nullptr},
    {'<', "one line unidirectional", 0, nullptr, nullptr},
    {'s', "half speed", 1, nullptr, nullptr},
    {'8', "paper-out detector off", 0, nullptr, nullptr},
    {'9', "paper-out detector on", 0, nullptr, nullptr},
    {0x19, "cut sheet feeder", 1, nullptr, nullptr},
    {'k', "typeface", 1, nullptr, nullptr},
    {'q', "outline or shadow", 1, nullptr, nullptr},
    {'r', "colour", 1, nullptr, nullptr},
    {'a', "justification", 1, nullptr, nullptr},
    {'I', "printable control codes", 1, nullptr, nullptr},
    {'i', "immediate print", 1, nullptr, nullptr},
    {'m', "graphic characters", 1, nullptr, nullptr},
    {'c', "horizontal motion index", 2, nullptr, nullptr},
    {'X', "scalable font", 3, nullptr, nullptr},
    {'e', "fixed tab increment", 2, nullptr, nullptr},
    {'f', "horizontal or vertical skip", 2, nullptr, nullptr},
    {'(', "extended command", 0, nullptr, Extended},
    {'.', "raster graphics", 0, nullptr, Raster},
};

// Codes below 32 (and their copies at 128-159 while those act as control codes) that move the
// head or switch a mode; the rest (NUL, BEL, DC1, DC3, CAN, ...) leave no mark on paper.
struct Control {
  uint8_t Code;
  void (*Run)(Head& h);
};

const Control kControls[] = {
    {0x08, Backspace},
    {0x09, HorizontalTab},
    {0x0A, [](Head& h) { LineFeed(h, h.LineSpacing); }},
    {0x0B, VerticalTab},
    {0x0C, FormFeed},
    {0x0D, CarriageReturn},
    {0x0E, [](Head& h) { h.DoubleWidthLine = true; }},   // SO
    {0x0F, [](Head& h) { h.Condensed = true; }},         // SI
    {0x12, [](Head& h) { h.Condensed = false; }},        // DC2
    {0x14, [](Head& h) { h.DoubleWidthLine = false; }},  // DC4
};

void RunControl(Head& h, uint8_t c) {
  for (const Control& k : kControls) {
    if (k.Code == c) k.Run(h);
  }
}

const Command* FindEsc(uint8_t code) {
  for (const Command& c : kEscCommands) {
    if (c.Code == code) return &c;
  }
  return nullptr;
}

}  // namespace

Document Interpret(const uint8_t* data, size_t size, const Options& options) {
  Head h;
  h.Opt = options;
  h.Sheet = Page{PaperWidth(options.PaperSize), PaperHeight(options.PaperSize), {}};
  ResetHead(h);
  Reader r{data, size, 0};
  const uint8_t* b;
  while (r.Take(1, b)) {
    uint8_t c = b[0];
    bool control = c < 32 || (c >= 128 && c < 160 && h.CharTable == 0 && h.UpperControls);
    if (c == 0x7F) continue;  // DEL
    if (!control) {
      PrintChar(h, c);
      continue;
    }
    uint8_t code = static_cast<uint8_t>(c & 0x7F);
    if (code != 0x1B) {
      RunControl(h, code);
      continue;
    }
    if (!r.Take(1, b)) break;
    const Command* cmd = FindEsc(b[0]);
    if (cmd == nullptr) {
      char kind[32];
      std::snprintf(kind, sizeof kind, "ESC %02X", b[0]);
      Warn(h, kind);
      continue;
    }
    bool complete = true;
    if (cmd->Read != nullptr) {
      complete = cmd->Read(h, r);
    } else {
      const uint8_t* p;
      complete = r.Take(cmd->Params, p);
      if (complete && cmd->Run != nullptr) cmd->Run(h, p);
    }
    if (!complete) {
      Warn(h, std::string("the stream ends inside ESC ") + static_cast<char>(b[0]) + " (" +
                  cmd->Name + ")");
      break;
    }
  }
  FinishDocument(h);
  h.Doc.Font8x16 = options.Font8x16;
  return std::move(h.Doc);
}

int GuessPins(const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 1 < size; ++i) {
    if (data[i] != 0x1B) continue;
    uint8_t c = data[i + 1];
    if (c == '+') return 24;
    if (c == '*' && i + 2 < size && data[i + 2] >= 32) return 24;
    // ESC & 0 n m a0 a1 a2: a 9-pin attribute byte has its top bit set or a column range, a
    // 24-pin character's three spacing bytes sum to at most 42 with a width of at most 37.
    if (c == '&' && i + 7 < size && data[i + 2] == 0) {
      int a0 = data[i + 5], a1 = data[i + 6], a2 = data[i + 7];
      if (a0 < 128 && a1 <= 37 && a0 + a1 + a2 <= 42 && a0 + a1 + a2 >= 12) return 24;
    }
  }
  return 9;
}

}  // namespace escp
