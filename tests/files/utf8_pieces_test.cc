// The UTF-8 form's decoder on its fast paths' edges: a text decoded in one piece and in two,
// cut at every byte, gives the same codes, line ends and kept lines; with its table of fast codes
// and without it, scanned first and checked as it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/text_form.h"
#include "text/extra_chars.h"

namespace {

struct Decoded {
  std::vector<std::string> Lines;  // the codes of each line, the last one (without its end) too
  std::vector<std::string> Kept;   // "line number: bytes" of the lines whose bytes were kept
  bool Tabs = false;
  bool operator==(const Decoded&) const = default;
};

// The bytes decoded in pieces of the sizes given (the rest in the last).
Decoded Decode(const std::string& bytes, std::vector<size_t> cuts, bool crLf, bool fast, bool checking) {
  ClearExtraChars();
  Utf8DecodeRec d;
  d.CrLf = crLf;
  d.KeepLines = true;
  d.Checking = checking;
  if (fast) PrepareUtf8Decode(d);
  Decoded out;
  out.Lines.emplace_back();
  std::vector<uint8_t> codes(bytes.size() * kTabStop + 1);
  std::vector<int32_t> ends(bytes.size() + 1);
  size_t at = 0;
  cuts.push_back(bytes.size());
  for (size_t cut : cuts) {
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
    const int32_t n = static_cast<int32_t>(std::min(cut, bytes.size()) - at);
    const Utf8PieceRec piece = DecodeUtf8Piece(d, in, n, codes.data(), ends.data());
    EXPECT_EQ(d.Stop, Utf8Stop::None);
    size_t kept = 0;
    int32_t from = 0;
    for (int32_t k = 0; k <= piece.LineEnds; ++k) {
      const int32_t to = k < piece.LineEnds ? ends[static_cast<size_t>(k)] : piece.Codes;
      out.Lines.back().append(reinterpret_cast<const char*>(codes.data()) + from, static_cast<size_t>(to - from));
      if (kept < d.Kept.size() && d.Kept[kept].first == k) {
        out.Kept.push_back(std::to_string(out.Lines.size()) + ": " + d.Kept[kept].second);
        ++kept;
      }
      if (k < piece.LineEnds) out.Lines.emplace_back();
      from = to;
    }
    at += static_cast<size_t>(n);
  }
  const int32_t n = FinishUtf8Decode(d, codes.data());
  out.Lines.back().append(reinterpret_cast<const char*>(codes.data()), static_cast<size_t>(n));
  if (LineToKeep(d)) out.Kept.push_back(std::to_string(out.Lines.size()) + ": " + d.Line);
  out.Tabs = d.Tabs;
  ClearExtraChars();
  return out;
}

struct PieceCase {
  const char* Name;
  std::string Bytes;
  bool CrLf;
};

const PieceCase kPieceCases[] = {
    {"AsciiRuns", "abcdefg\nabcdefgh\nabcdefghi\nabcdefghijklmnopq r\n", false},
    {"RussianWords", "Мы писали письма друзьям.\nЁлочка\n", false},
    {"EightRussianLettersThenAscii", "абвгдежзa ийклмнопрстуфхцчшщ\n", false},
    {"MixedEveryLetter", "aбcдeфgхiй ж\nб", false},
    {"ThreeAndFourBytes", "… “q” € \xF0\x9F\x98\x80 end\n", false},
    {"ControlsAndDel", std::string("a\x01\x7f\x1b[m\x08", 7) + "\n", false},
    {"TabsAndTrailingBlanks", "\ta\tбв\t\nx  \n  \n", false},
    {"CrLfEnds", "ab\r\nвг\r\n\r\nx\ry\r\n", true},
    {"CrInAnLfText", "ab\nвг\r\nx\r", false},
    {"LatinOneAndSigns", "café ± ° · ² ß\n", false},
};

class Utf8Pieces : public testing::TestWithParam<PieceCase> {};

TEST_P(Utf8Pieces, CutAnywhereDecodesTheSame) {
  const PieceCase& c = GetParam();
  for (bool checking : {false, true}) {
    // Checked, the extra characters are lent codes as they come; scanned (here: not), they
    // would have them before.
    const Decoded slow = Decode(c.Bytes, {}, c.CrLf, false, checking);
    EXPECT_TRUE(Decode(c.Bytes, {}, c.CrLf, true, checking) == slow) << "whole, checking " << checking;
    for (size_t cut = 0; cut <= c.Bytes.size(); ++cut) {
      EXPECT_TRUE(Decode(c.Bytes, {cut}, c.CrLf, true, checking) == slow)
          << "cut at " << cut << ", checking " << checking;
    }
    // Pieces of one byte each.
    std::vector<size_t> bytes;
    for (size_t at = 1; at < c.Bytes.size(); ++at) bytes.push_back(at);
    EXPECT_TRUE(Decode(c.Bytes, bytes, c.CrLf, true, checking) == slow) << "byte by byte";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Pieces, testing::ValuesIn(kPieceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A file read without a scan stops at what the scan would have had to see first.
TEST(Utf8Pieces, ACheckedReadingStopsWhereTheScanComesFirst) {
  struct Case {
    const char* Name;
    std::string Bytes;
    bool CrLf;
    Utf8Stop Stop;
  } cases[] = {
      {"bytes that are no UTF-8", "abc\ndef\xff", false, Utf8Stop::NotUtf8},
      {"an overlong form", "ab\xc0\xaf", false, Utf8Stop::NotUtf8},
      {"a surrogate", "ab\xed\xa0\x80", false, Utf8Stop::NotUtf8},
      {"a character cut by the end", "ab\xd0", false, Utf8Stop::NotUtf8},
      {"an LF end in a CR LF text", "a\r\nb\nc", true, Utf8Stop::Rescan},
      {"a CR LF end before any LF end", "a\r\nb\nc", false, Utf8Stop::Rescan},
      {"a code lent, then its own character", "…\n│\n", false, Utf8Stop::Rescan},
      {"a CR LF end after an LF end is a mixed text", "a\nb\r\nc", false, Utf8Stop::None},
  };
  for (const Case& c : cases) {
    ClearExtraChars();
    Utf8DecodeRec d;
    d.CrLf = c.CrLf;
    d.Checking = true;
    PrepareUtf8Decode(d);
    std::vector<uint8_t> codes(c.Bytes.size() * kTabStop + 1);
    std::vector<int32_t> ends(c.Bytes.size() + 1);
    DecodeUtf8Piece(d, reinterpret_cast<const uint8_t*>(c.Bytes.data()), static_cast<int32_t>(c.Bytes.size()),
                    codes.data(), ends.data());
    FinishUtf8Decode(d, codes.data());
    EXPECT_EQ(d.Stop, c.Stop) << c.Name;
  }
  ClearExtraChars();
}

}  // namespace
