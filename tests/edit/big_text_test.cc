// The jumps and page keys on a text of a million lines: where the cursor lands, which line
// tops the window and the line number the status box shows, after the idle pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixture.h"
#include "support/temp_dir.h"

namespace edit_test {
namespace {

constexpr int32_t kBigLines = 1000000;

// Line n of the text reads "line n", with n's digits repeated to vary the lengths.
std::string BigLine(int32_t n) {
  std::string digits = std::to_string(n);
  std::string s = "line " + digits;
  for (int32_t i = 0; i < n % 4; ++i) s += " " + digits;
  return s;
}

struct Landing {
  const char* Script;  // keys from the first line; "|" lets a dialog open first
  int32_t LineNo;      // the cursor line's number
  int32_t TopLine;     // the number of the window's top line
  int32_t CursorRow;
  int32_t CursorCol;
  const char* Shown;   // the position field of the status box
};

void PrintTo(const Landing& l, std::ostream* os) { *os << '"' << l.Script << '"'; }

class BigText : public ::testing::TestWithParam<Landing> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    std::string bytes;
    for (int32_t n = 1; n <= kBigLines; ++n) bytes += BigLine(n) + "\r\n";
    bytes += "\x1a\x1a";  // the own form's end marks
    dir_->Write("big.txt", bytes);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    HeadlessConfig config;
    config.StartDir = dir_->Path();
    config.Args = {"big.txt"};
    pc_ = std::make_unique<Headless>(config);
    pc_->Start();
    pc_->Enter();  // the title box
    pc_->Settle();
  }
  void TearDown() override { pc_->Finish(); }

  void Press(const std::string& script) {
    size_t from = 0;
    for (size_t bar = script.find('|'); bar != std::string::npos; bar = script.find('|', from)) {
      TypeKeys(*pc_, script.substr(from, bar - from));
      pc_->Settle();
      from = bar + 1;
    }
    TypeKeys(*pc_, script.substr(from));
    pc_->Settle();
  }

  static TempDir* dir_;
  StartSettings settings_{WithoutKeyboardChart()};
  std::unique_ptr<Headless> pc_;
};

TempDir* BigText::dir_ = nullptr;

TEST_P(BigText, LandsWhereExpected) {
  const Landing& want = GetParam();
  Press(want.Script);
  const WindowRec* w = CurrentWindow;
  EXPECT_EQ(w->LineNo, want.LineNo);
  EXPECT_EQ(LineNumberOf(w->CurLine), want.LineNo);
  EXPECT_EQ(LineNumberOf(w->TopLine), want.TopLine);
  EXPECT_EQ(w->CursorRow, want.CursorRow);
  EXPECT_EQ(w->CursorCol, want.CursorCol);
  std::string top = want.TopLine > kBigLines ? "" : BigLine(want.TopLine);
  top.resize(80, ' ');
  EXPECT_EQ(pc_->RowText(w->TopRow + 1), top);
  EXPECT_EQ(pc_->RowText(2).substr(57, 22), want.Shown);
}

// The file ends with a line break, so the text ends with an empty line 1,000,001.
INSTANTIATE_TEST_SUITE_P(
    Jumps, BigText,
    ::testing::Values(
        Landing{"^Qc", 1000001, 999981, 21, 1, "Line:1000001 Col:    1"},
        Landing{"^Qc^Qr", 1, 1, 1, 1, "Line:    1 Col:    1  "},
        Landing{"^Qc^E^D^D", 1000000, 999981, 20, 3, "Line:1000000 Col:    3"},
        Landing{"^Qc^C", 1000001, 1000001, 1, 1, "Line:1000001 Col:    1"},
        Landing{"^Qc^R", 999981, 999961, 21, 1, "Line:999981 Col:    1 "},
        Landing{"^Qc^R^R^C", 999981, 999961, 21, 1, "Line:999981 Col:    1 "},
        Landing{"^C^C^C", 61, 61, 1, 1, "Line:   61 Col:    1  "},
        Landing{"^X^X^C^R^R", 1, 1, 1, 1, "Line:    1 Col:    1  "},
        Landing{"^On|30000\r", 30000, 30000, 1, 1, "Line:30000 Col:    1  "},
        Landing{"^D^D^On|29990\r^X^X^R", 29972, 29970, 3, 3, "Line:29972 Col:    3  "},
        Landing{"^On|30000\r^C^C", 30040, 30040, 1, 1, "Line:30040 Col:    1  "},
        Landing{"^Qc^On|1\r", 1, 1, 1, 1, "Line:    1 Col:    1  "},
        Landing{"^Qc^On|30000\r^Qr^Qc", 1000001, 999981, 21, 1, "Line:1000001 Col:    1"},
        Landing{"^Qc^E^E^Qr^Qc^X", 1000001, 999981, 21, 1, "Line:1000001 Col:    1"}));

}  // namespace
}  // namespace edit_test
