// Long random runs of typing and editing keys, reformat, centring and case, the block and the
// markers among them, between wide and narrow margins: after every key the text is a well-formed
// list, the window's view of it is consistent, the block and the markers lie on its lines, and
// the screen shows it with the block's rows in inverse video; after every command the line
// numbers and text ends the commands keep agree with a full count.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "block/block.h"
#include "block/markers.h"
#include "fixture.h"
#include "platform/scan_codes.h"
#include "screen/output.h"
#include "text/line.h"
#include "text/line_numbers.h"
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
    // The block and the markers; F7 and F8 as the PC keys, "|" lets a dialog open first.
    "^Kb", "^Kk", "<F7>", "<F8>", "^Kh", "^Kc", "^Kv", "^Ky", "^Qb", "^Qk", "^K1", "^K2", "^Q1",
    "^Q2", "^Q3", "^Km|3\r", "^Qj|3\r", "^On|7\r", "^On|99\r", "^Oi|40\r", "^Oi|1\r",
    // Find and replace, forward, backward and from the ends of the text.
    "^Qf|a\r|\r", "^Qf|b\r|b\r", "^Qf|x\r|g\r", "^Qf|y\r|gb\r", "^L",
    "^Qa|a\r|ab\r|n\r", "^Qa|b\r|\r|gn\r", "^Qa|z\r|zz\r|\r|y",
};

constexpr size_t kMaxLines = 300;  // copies of the block would otherwise grow the text on and on

void Press(Headless& pc, const std::string& script) {
  if (script == "<F7>" || script == "<F8>") {
    pc.Extended(script == "<F7>" ? kScanF7 : kScanF8);
    pc.Settle();
    return;
  }
  size_t from = 0;
  for (size_t bar = script.find('|'); bar != std::string::npos; bar = script.find('|', from)) {
    TypeKeys(pc, script.substr(from, bar - from));
    pc.Settle();
    from = bar + 1;
  }
  TypeKeys(pc, script.substr(from));
  pc.Settle();
}

// The block's marks lie in the text with the end reachable from the begin, a shown block is
// complete, and exactly the shown block's lines carry the block flag.
void CheckBlock(const LineRec* first) {
  bool inside = false, sawBegin = BlockBegin == nullptr, sawEnd = BlockEnd == nullptr;
  for (const LineRec* line = first; line != nullptr; line = line->Next) {
    if (line == BlockBegin) {
      sawBegin = true;
      inside = BlockEnd != nullptr;
    }
    const bool shown = inside && !BlockHidden;
    ASSERT_EQ((line->Flags & kInBlock) != 0, shown);
    if (line == BlockEnd) {
      ASSERT_TRUE(BlockBegin == nullptr || inside) << "the end lies above the begin";
      sawEnd = true;
      inside = false;
    }
  }
  ASSERT_TRUE(sawBegin && sawEnd) << "a mark outside the text";
  if (!BlockHidden) ASSERT_TRUE(BlockBegin != nullptr && BlockEnd != nullptr);
  for (int i = 1; i <= kMarkerCount; ++i) {
    const MarkerRec& m = MarkerTable[i];
    if (m.Line == nullptr) continue;
    bool found = false;
    for (const LineRec* line = first; line != nullptr && !found; line = line->Next) {
      found = line == m.Line && line->Serial == m.Serial;
    }
    ASSERT_TRUE(found) << "marker " << i << " on no line of the text";
  }
}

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
  CheckBlock(first);
  if (::testing::Test::HasFatalFailure()) return;
  const LineRec* line = w->TopLine;
  for (int32_t r = 1; r <= rows; ++r) {
    std::string shown(80, ' ');
    uint8_t attr = NormalAttr;
    if (line != nullptr) {
      for (int32_t i = 0; i < 80 && w->FirstCol + i <= line->Size; ++i) {
        shown[i] = static_cast<char>(line->Text[w->FirstCol + i]);
      }
      if ((line->Flags & kInBlock) != 0) attr = BlockAttr;
      line = line->Next;
    }
    ASSERT_EQ(pc.RowText(w->TopRow + r), shown) << "row " << r;
    ASSERT_EQ(pc.Attr(1, w->TopRow + r), attr) << "row " << r;
    ASSERT_EQ(pc.Attr(80, w->TopRow + r), attr) << "row " << r;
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
  CheckLineNumbers = true;  // every kept line number and text end against a full count
  LineNumberFaults = 0;
  for (int step = 1; step <= 1500; ++step) {
    Press(pc, kScripts[pick(random)]);
    ASSERT_EQ(LineNumberFaults, 0) << "a kept line number went wrong at key " << step;
    if (TextLines().size() > kMaxLines) Press(pc, "^Ky");
    if (pc.RowText(1).find(" - Press ESC") != std::string::npos ||
        pc.RowText(11).find("Replace (Y/N)") != std::string::npos) {
      pc.Esc();  // a word too long to wrap, a marker not set, no match, a further match, say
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
