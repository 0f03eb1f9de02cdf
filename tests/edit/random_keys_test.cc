// Long random runs of typing and editing keys, reformat, centring and case among them, between
// wide and narrow margins: after every key the text is a well-formed list, the window's view of
// it is consistent and the screen shows it.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

// Key scripts, picked at random; letters and blanks come more often than commands.
const std::vector<std::string> kScripts = {
    "a", "b", "x", "y", "z", "1", ",", " ", " ", " ", "ab", "word ", "\r",
    "^A", "^C", "^D", "^E", "^F", "^G", "^H", "^I", "^J", "^M", "^N", "^R", "^S", "^T",
    "^W", "^X", "^Y", "^Z", "^Qc", "^Qr", "^Qs", "^Qd", "^Qy", "^V", "^Ow", "^Qi", "^Pb",
    "^B", "^Oc", "^Ok",
};

void CheckConsistent(const Headless& pc, int step) {
  SCOPED_TRACE("after key " + std::to_string(step));
  const WindowRec* w = CurrentWindow;
  const int32_t rows = w->BottomRow - w->TopRow;
  const LineRec* first = FirstLine();
  ASSERT_EQ(first->Prev, nullptr);
  int32_t n = 0, top = 0, cur = 0;
  for (const LineRec* line = first; line != nullptr; line = line->Next) {
    ++n;
    ASSERT_TRUE(line->Next == nullptr || line->Next->Prev == line);
    ASSERT_EQ((line->Size + 1) % 16, 0);
    ASSERT_LE(line->Size, kMaxLineSize);
    if (line == w->TopLine) top = n;
    if (line == w->CurLine) cur = n;
  }
  ASSERT_GT(top, 0);
  ASSERT_GE(cur, top);
  ASSERT_EQ(cur - top + 1, w->CursorRow);
  ASSERT_GE(w->CursorRow, 1);
  ASSERT_LE(w->CursorRow, rows);
  ASSERT_EQ(w->LineNo, cur);
  ASSERT_GE(w->CursorCol, 1);
  ASSERT_LE(w->CursorCol, 32767);
  const LineRec* line = w->TopLine;
  for (int32_t r = 1; r <= rows; ++r) {
    std::string shown(80, ' ');
    if (line != nullptr) {
      for (int32_t i = 0; i < 80 && w->FirstCol + i <= line->Size; ++i) {
        shown[i] = static_cast<char>(line->Text[w->FirstCol + i]);
      }
      line = line->Next;
    }
    ASSERT_EQ(pc.RowText(w->TopRow + r), shown) << "row " << r;
  }
}

// A seed and the margins the run types between.
struct RandomRun {
  unsigned Seed;
  int32_t Left, Right;
};

void PrintTo(const RandomRun& r, std::ostream* os) {
  *os << "seed " << r.Seed << ", margins " << r.Left << " and " << r.Right;
}

class RandomKeys : public EditorTest, public ::testing::WithParamInterface<RandomRun> {};

TEST_P(RandomKeys, KeepTheTextAndTheWindowConsistent) {
  std::mt19937 random(GetParam().Seed);
  CurrentWindow->LeftMargin = GetParam().Left;
  CurrentWindow->RightMargin = GetParam().Right;
  std::uniform_int_distribution<size_t> pick(0, kScripts.size() - 1);
  for (int step = 1; step <= 1500; ++step) {
    Keys(kScripts[pick(random)]);
    if (pc.RowText(1).find(" - Press ESC") != std::string::npos) {
      pc.Esc();  // a word too long to wrap, say
      pc.Settle();
    }
    CheckConsistent(pc, step);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys,
                         ::testing::Values(RandomRun{1, 1, 75}, RandomRun{2, 1, 75},
                                           RandomRun{3, 1, 20}, RandomRun{4, 5, 30}));

}  // namespace
}  // namespace edit_test
