// The one UTF-8 decoder and encoder, by a table of byte strings: what each gives, step by step.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step as the table writes it: a character (C), bytes that make none (I) or a cut start (K),
// and the bytes it takes.
struct Step {
  char Kind;
  char32_t Char;
  int32_t Used;
};

struct DecodeCase {
  const char* Name;
  std::string Bytes;
  std::vector<Step> Steps;  // decoding from the start, step after step, to the end
};

const DecodeCase kDecodeCases[] = {
    {"Empty", "", {}},
    {"AsciiRun", "Ab 1\n\x7f", {{'C', 'A', 1}, {'C', 'b', 1}, {'C', ' ', 1}, {'C', '1', 1}, {'C', '\n', 1}, {'C', 0x7F, 1}}},
    {"Nul", std::string("\0", 1), {{'C', 0, 1}}},
    {"TwoBytes", "\xC2\x80\xD0\xB0\xDF\xBF", {{'C', 0x80, 2}, {'C', 0x430, 2}, {'C', 0x7FF, 2}}},
    {"ThreeBytes", "\xE0\xA0\x80\xE2\x80\xA6\xEF\xBF\xBD", {{'C', 0x800, 3}, {'C', 0x2026, 3}, {'C', 0xFFFD, 3}}},
    {"BesideSurrogates", "\xED\x9F\xBF\xEE\x80\x80", {{'C', 0xD7FF, 3}, {'C', 0xE000, 3}}},
    {"FourBytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {{'C', 0x10000, 4}, {'C', 0x10FFFF, 4}}},
    {"ByteOrderMark", "\xEF\xBB\xBFx", {{'C', 0xFEFF, 3}, {'C', 'x', 1}}},
    // Overlong forms: the lead alone is refused (C0, C1), or the second byte is out of range.
    {"OverlongTwo", "\xC0\x80\xC1\xBF", {{'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}}},
    {"OverlongThree", "\xE0\x80\xAF", {{'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}}},
    {"OverlongThreeOfEsc", "\xE0\x80\x9B", {{'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}}},
    {"OverlongFour", "\xF0\x8F\xBF\xBF", {{'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}}},
    {"Surrogates", "\xED\xA0\x80\xED\xBF\xBF", {{'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}}},
    {"AboveLast", "\xF4\x90\x80\x80", {{'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}}},
    {"LeadsF5ToFF", "\xF5\x80\xF8\xFF", {{'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}, {'I', 0, 1}}},
    {"LoneContinuation", "\x80\xBFz", {{'I', 0, 1}, {'I', 0, 1}, {'C', 'z', 1}}},
    // A sequence broken off by another byte: its valid start is one invalid step, and the byte
    // that broke it is read as itself.
    {"BrokenByAscii", "\xC3" "A", {{'I', 0, 1}, {'C', 'A', 1}}},
    {"BrokenThree", "\xE2\x82" "A", {{'I', 0, 2}, {'C', 'A', 1}}},
    {"BrokenFour", "\xF0\x9F\x98\xD0\xB0", {{'I', 0, 3}, {'C', 0x430, 2}}},
    {"BrokenByLead", "\xE2\xE2\x82\xAC", {{'I', 0, 1}, {'C', 0x20AC, 3}}},
    // Cut by the end: the start of a character whose rest has not come.
    {"CutTwo", "a\xD0", {{'C', 'a', 1}, {'K', 0, 1}}},
    {"CutThree", "\xE2\x82", {{'K', 0, 2}}},
    {"CutFour", "\xF0\x9F\x98", {{'K', 0, 3}}},
    {"CutOverlongIsInvalid", "\xE0\x80", {{'I', 0, 1}, {'I', 0, 1}}},
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, StepByStep) {
  const DecodeCase& c = GetParam();
  std::vector<Step> got;
  for (size_t i = 0; i < c.Bytes.size();) {
    const Utf8StepRec step = ::Utf8Decode(c.Bytes, i);
    ASSERT_GT(step.Used, 0) << "at " << i;
    const char kind = step.Status == Utf8Status::Char ? 'C' : step.Status == Utf8Status::Cut ? 'K' : 'I';
    got.push_back({kind, kind == 'C' ? step.Char : 0, step.Used});
    i += static_cast<size_t>(step.Used);
  }
  ASSERT_EQ(got.size(), c.Steps.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].Kind, c.Steps[k].Kind) << "step " << k;
    EXPECT_EQ(got[k].Char, c.Steps[k].Char) << "step " << k;
    EXPECT_EQ(got[k].Used, c.Steps[k].Used) << "step " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Decode, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Utf8Decode, NoBytesIsCut) {
  const Utf8StepRec step = ::Utf8Decode(nullptr, 0);
  EXPECT_EQ(step.Status, Utf8Status::Cut);
  EXPECT_EQ(step.Used, 0);
}

struct EncodeCase {
  char32_t Char;
  std::string Bytes;
};

const EncodeCase kEncodeCases[] = {
    {0, std::string("\0", 1)}, {'A', "A"},         {0x7F, "\x7F"},
    {0x80, "\xC2\x80"},        {0x430, "\xD0\xB0"}, {0x7FF, "\xDF\xBF"},
    {0x800, "\xE0\xA0\x80"},   {0x2026, "\xE2\x80\xA6"}, {0xD7FF, "\xED\x9F\xBF"},
    {0xE000, "\xEE\x80\x80"},  {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
    {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    // No characters: written as U+FFFD, never as the bytes the rule refuses.
    {0xD800, "\xEF\xBF\xBD"},  {0xDFFF, "\xEF\xBF\xBD"}, {0x110000, "\xEF\xBF\xBD"},
    {0xFFFFFFFF, "\xEF\xBF\xBD"},
};

TEST(Utf8Encode, TableAndBack) {
  for (const EncodeCase& c : kEncodeCases) {
    EXPECT_EQ(Utf8Of(c.Char), c.Bytes) << std::hex << static_cast<uint32_t>(c.Char);
    const Utf8StepRec back = ::Utf8Decode(c.Bytes, 0);
    ASSERT_EQ(back.Status, Utf8Status::Char);
    EXPECT_EQ(back.Used, static_cast<int32_t>(c.Bytes.size()));
    EXPECT_EQ(back.Char, Utf8Encodable(c.Char) ? c.Char : kUtf8Replacement);
  }
}

// Every character there is goes through the encoder and back unchanged.
TEST(Utf8Encode, EveryCharacterRoundTrips) {
  uint8_t bytes[kUtf8MaxBytes];
  for (char32_t ch = 0; ch <= kUtf8LastChar; ++ch) {
    if (!Utf8Encodable(ch)) continue;
    const int32_t n = Utf8Encode(ch, bytes);
    const Utf8StepRec back = ::Utf8Decode(bytes, static_cast<size_t>(n));
    ASSERT_EQ(back.Status, Utf8Status::Char) << std::hex << static_cast<uint32_t>(ch);
    ASSERT_EQ(back.Char, ch);
    ASSERT_EQ(back.Used, n);
  }
}

// The ASCII run ends at the first byte of 80h or above, wherever it lies in its eight.
TEST(Utf8AsciiRun, EndsAtFirstHighByte) {
  for (size_t len = 0; len < 40; ++len) {
    for (size_t at = 0; at <= len; ++at) {
      std::string s(len, 'a');
      if (at < len) s[at] = static_cast<char>(0xD0);
      EXPECT_EQ(Utf8AsciiRun(reinterpret_cast<const uint8_t*>(s.data()), s.size()), at)
          << "length " << len << ", high byte at " << at;
    }
  }
}

}  // namespace
