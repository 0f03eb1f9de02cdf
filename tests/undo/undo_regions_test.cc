// A step that names very many separate runs of lines before it changes them: each open run
// carries a mark of its own on its lines, and the marks are few (14 bits of a line's flags).
// Up to the number of marks the step undoes and redoes line for line; one more clears the
// history with a message, and the text is never put back in part or out of order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block/block_fixture.h"
#include "text/line.h"
#include "ui/message_numbers.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace block_test {
namespace {

// Marks a line can carry for open runs (0 is no mark, the highest is the history's own).
constexpr int kRunMarks = (kUndoMarkBits >> kUndoMarkShift) - 1;

struct ManyRunsCase {
  const char* Name;
  int Runs;     // runs named in the step
  bool Undone;  // the step can be undone
};

class ManyRuns : public BlockTest, public ::testing::WithParamInterface<ManyRunsCase> {};

// Names line n alone as a run and changes its first character.
void ChangeLine(LineRec* line) {
  UndoNoteLines(line, line);
  line->Text[1] = 'L';
}

TEST_P(ManyRuns, StepUndoesWholeOrClearsTheHistory) {
  const ManyRunsCase& c = GetParam();
  Lines text;
  for (int i = 1; i <= 2 * c.Runs + 10; ++i) text.push_back("line " + std::to_string(i));
  SetText(text);
  UndoClear();
  std::vector<LineRec*> lines;
  for (LineRec* p = FirstLine(); p != nullptr; p = p->Next) lines.push_back(p);
  Messages.LastMessage = 0;
  if (!c.Undone) pc.Esc();  // for the message
  UndoBegin();
  // Line 2 first; then every other line from line 10 on, none touching another; the last run
  // named is line 1, just above line 2's run, so the two would become one.
  ChangeLine(lines[1]);
  for (int i = 0; i < c.Runs - 2; ++i) ChangeLine(lines[9 + 2 * i]);
  ChangeLine(lines[0]);
  UndoEnd();
  const Lines changed = TextLines();
  ASSERT_EQ(changed[0], "Line 1");
  ASSERT_EQ(changed[1], "Line 2");
  UndoCommand();
  if (c.Undone) {
    EXPECT_EQ(Messages.LastMessage, 0);
    EXPECT_EQ(TextLines(), text);
    RedoCommand();
    EXPECT_EQ(TextLines(), changed);
  } else {
    EXPECT_EQ(Messages.LastMessage, kMsgChangeTooLargeToUndo);
    EXPECT_EQ(TextLines(), changed);  // nothing to undo: the text stays as the step left it
  }
  // The line records are as the text is: each in its place, linked both ways.
  const LineRec* prev = nullptr;
  for (const LineRec* p = FirstLine(); p != nullptr; prev = p, p = p->Next) {
    ASSERT_EQ(p->Prev, prev);
    ASSERT_EQ(UndoMarkOf(p), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Undo, ManyRuns,
    ::testing::Values(ManyRunsCase{"AsManyAsMarks", kRunMarks, true},
                      ManyRunsCase{"OneMoreThanMarks", kRunMarks + 1, false},
                      ManyRunsCase{"ManyMore", kRunMarks + 300, false}),
    [](const ::testing::TestParamInfo<ManyRunsCase>& info) { return info.param.Name; });

// Steps of many runs one after another: the marks of closed runs serve again.
TEST_F(BlockTest, ManyStepsOfManyRunsAllUndo) {
  Lines text;
  for (int i = 1; i <= 4000; ++i) text.push_back("line " + std::to_string(i));
  SetText(text);
  UndoClear();
  std::vector<LineRec*> lines;
  for (LineRec* p = FirstLine(); p != nullptr; p = p->Next) lines.push_back(p);
  std::vector<Lines> states = {text};
  for (int step = 0; step < 12; ++step) {  // 12 x 2000 runs: more runs than marks
    UndoBegin();
    for (size_t i = step % 2; i < lines.size(); i += 2) {
      UndoNoteLines(lines[i], lines[i]);
      lines[i]->Text[1] = static_cast<uint8_t>('a' + step);
    }
    UndoEnd();
    states.push_back(TextLines());
  }
  for (int step = 12; step > 0; --step) {
    ASSERT_EQ(TextLines(), states[step]) << "before undo " << step;
    UndoCommand();
  }
  EXPECT_EQ(TextLines(), text);
}

}  // namespace
}  // namespace block_test
