// Long work on the whole program: the busy texts and the percentage reach the terminal while a
// read or a save runs, and the screen afterwards is exactly as without them. The headless
// machine's clock moves on at every look the program takes at it, so a text of a few megabytes
// takes "seconds" there.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "files_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr int kLines = 150000;
constexpr int kSlowClockMs = 20;

std::string BigText() {
  std::string text;
  for (int i = 0; i < kLines; ++i) text += "Line " + std::to_string(i) + " of a long letter to Ann.\r\n";
  return text + "\x1a\x1a";
}

// How long after `start` (virtual milliseconds) the first screen showing `busy` on row busyRow
// was sent; -1 when none was.
int64_t BusyTextSentAfter(const Headless& pc, int64_t start, int busyRow, const std::string& busy) {
  const auto screens = pc.SentScreens();
  const auto times = pc.SentScreenTimes();
  for (size_t i = 0; i < screens.size(); ++i) {
    if (screens[i][busyRow - 1].find(busy) != std::string::npos) return times[i] - start;
  }
  return -1;
}

// The program started on the long text in a directory of its own, with the slow clock.
struct BigTextRun {
  TempDir Dir;
  Headless Pc{{.Args = {"big.txt"}, .StartDir = Dir.Path(), .ClockStepMs = kSlowClockMs}};
  BigTextRun() {
    Dir.Write("big.txt", BigText());
    Pc.Start();
  }
  // Past the title box, the text read, and the screens sent so far forgotten.
  void Opened() {
    Pc.Type(" ");
    Pc.Settle();
    Pc.ClearSentScreens();
  }
};

struct Session {
  std::vector<std::string> AfterRead, AfterSave;
  std::vector<std::vector<std::string>> DuringRead, DuringSave;
  std::string Saved;
  int64_t ReadBusyAfter = -1, SaveBusyAfter = -1;  // when the busy texts were first sent
};

std::vector<std::string> Rows(const Headless& pc) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 25; ++r) rows.push_back(pc.RowText(r));
  return rows;
}

// Opens big.txt, changes it and saves it, on a machine whose clock moves by clockStepMs a look.
Session OpenAndSave(const std::string& dir, int clockStepMs) {
  WriteHostFile(dir + "/big.txt", BigText());
  Headless pc({.Args = {"big.txt"}, .StartDir = dir, .ClockStepMs = clockStepMs});
  pc.Start();
  pc.ClearSentScreens();
  const int64_t readStart = pc.Clock();
  pc.Type(" ");  // past the title box: the file is read
  pc.Settle();
  Session run;
  run.ReadBusyAfter = BusyTextSentAfter(pc, readStart, 11, "Reading the file. Please wait");
  run.AfterRead = Rows(pc);
  run.DuringRead = pc.SentScreens();
  pc.Type("X");
  pc.Settle();
  pc.ClearSentScreens();
  const int64_t saveStart = pc.Clock();
  pc.Ctrl('K');
  pc.Type("s");
  pc.Settle();
  run.SaveBusyAfter = BusyTextSentAfter(pc, saveStart, 11, "Writing the file. Please wait ");
  run.AfterSave = Rows(pc);
  run.DuringSave = pc.SentScreens();
  run.Saved = ReadHostFile(dir + "/big.txt");
  std::remove((dir + "/big.bak").c_str());
  pc.Finish();
  return run;
}

// The percentages shown at (col, row), 1-based, in the screens that show `busy` on row busyRow.
std::vector<int> Percentages(const std::vector<std::vector<std::string>>& screens, int busyRow,
                             const std::string& busy, int col, int row) {
  std::vector<int> seen;
  for (const auto& s : screens) {
    if (s[busyRow - 1].find(busy) == std::string::npos) continue;
    std::string cell = s[row - 1].substr(col - 1, 5);
    if (cell.back() != '%') continue;
    int p = std::stoi(cell.substr(0, 4));
    if (seen.empty() || seen.back() != p) seen.push_back(p);
  }
  return seen;
}

// A screen showing `busy` on row busyRow was sent before any percentage showed at (col, row):
// the busy text reaches the terminal at once, not only with the progress.
bool BusyTextSentFirst(const std::vector<std::vector<std::string>>& screens, int busyRow,
                       const std::string& busy, int col, int row) {
  for (const auto& s : screens) {
    if (s[busyRow - 1].find(busy) == std::string::npos) continue;
    return s[row - 1].substr(col - 1, 5).find('%') == std::string::npos;
  }
  return false;
}

TEST(LongWork, BusyTextAndProgressReachTheTerminalAndLeaveNoTrace) {
  // The same directory for both, with a name that is 8.3 already, so that the screens show the
  // same path whatever other directories come and go meanwhile.
  const std::string dir = MakeTempDir();
  Session slow = OpenAndSave(dir, kSlowClockMs);
  Session plain = OpenAndSave(dir, 0);
  std::filesystem::remove_all(dir);

  // Reading: the busy text was sent at once (on a terminal within 100 ms: here a few looks at
  // the slow clock), the percentage after it moved forward, never back.
  EXPECT_GE(slow.ReadBusyAfter, 0);
  EXPECT_LE(slow.ReadBusyAfter, 8 * kSlowClockMs);
  EXPECT_TRUE(BusyTextSentFirst(slow.DuringRead, 11, "Reading the file. Please wait", 32, 11));
  std::vector<int> read = Percentages(slow.DuringRead, 11, "Reading the file. Please wait", 32, 11);
  ASSERT_GE(read.size(), 2u) << "the read's progress never moved";
  for (size_t i = 1; i < read.size(); ++i) EXPECT_GT(read[i], read[i - 1]);
  EXPECT_LE(read.back(), 100);
  // Saving: the box has no room, so the percentage is on the status box's lower frame.
  EXPECT_GE(slow.SaveBusyAfter, 0);
  EXPECT_LE(slow.SaveBusyAfter, 8 * kSlowClockMs);
  EXPECT_TRUE(BusyTextSentFirst(slow.DuringSave, 11, "Writing the file. Please wait ", 74, 4));
  std::vector<int> save =
      Percentages(slow.DuringSave, 11, "Writing the file. Please wait ", 74, 4);
  ASSERT_GE(save.size(), 2u) << "the save's progress never moved";
  for (size_t i = 1; i < save.size(); ++i) EXPECT_GT(save[i], save[i - 1]);

  // Afterwards the screen is exactly what it is without progress, and so is the file.
  EXPECT_EQ(slow.AfterRead, plain.AfterRead);
  EXPECT_EQ(slow.AfterSave, plain.AfterSave);
  EXPECT_EQ(slow.Saved, plain.Saved);
  EXPECT_EQ(slow.Saved, std::string("X").append(BigText()));
  // Without a slow clock nothing shows a percentage (the work is too short to show one).
  EXPECT_TRUE(Percentages(plain.DuringRead, 11, "Reading", 32, 11).empty());
}

}  // namespace

namespace {

// A search through a long text shows how far it has come after " Searching...", and the row
// is as it was once the search ends.
TEST(LongWork, ASearchShowsHowFarItHasCome) {
  BigTextRun run;
  Headless& pc = run.Pc;
  run.Opened();
  pc.Ctrl('Q');
  pc.Type("f");
  pc.Settle();
  pc.Type("Tuesday");  // in no line: the search goes through the whole text
  pc.Enter();
  pc.Enter();  // no options
  pc.Settle();
  std::vector<int> seen = Percentages(pc.SentScreens(), 1, " Searching...", 14, 1);
  ASSERT_GE(seen.size(), 2u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_EQ(pc.RowText(1).find("Searching"), std::string::npos);
  EXPECT_EQ(pc.RowText(1).find('%'), std::string::npos) << pc.RowText(1);
  pc.Finish();
}

}  // namespace

namespace {

// The text, then the keys of one long command; the screen a terminal was sent while it ran.
struct CommandCase {
  const char* Name;
  std::string Text;
  std::function<void(Headless&)> Before;  // keys that set the command up (not measured)
  std::function<void(Headless&)> Command;
};

std::string Paragraph(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "word " + std::to_string(i) + " and more words\r\n";
  return text + "\x1a\x1a";
}

// Every thousandth line holds "Tuesday".
std::string SparseText() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text += "Line " + std::to_string(i) + (i % 1000 == 0 ? " on Tuesday" : " of a letter") + "\r\n";
  }
  return text + "\x1a\x1a";
}

// Commands without a busy text show their percentage on the status box's lower frame, and
// leave the screen as it would be without it.
TEST(LongWork, CommandsWithoutABusyTextShowItOnTheStatusBox) {
  const std::vector<CommandCase> cases = {
      {"block copy", BigText(),
       [](Headless& pc) {
         pc.Ctrl('K'); pc.Type("b");  // block from line 1
         pc.Ctrl('Q'); pc.Type("c");  // to the end of the text
         pc.Ctrl('K'); pc.Type("k");
         pc.Ctrl('Q'); pc.Type("r");  // the cursor back on top
       },
       [](Headless& pc) { pc.Ctrl('K'); pc.Type("c"); }},
      {"block move", BigText(),
       [](Headless& pc) {
         pc.Ctrl('K'); pc.Type("b");  // block from line 1
         pc.Ctrl('Q'); pc.Type("c");  // to the line before the last
         pc.Ctrl('E');
         pc.Ctrl('K'); pc.Type("k");
         pc.Ctrl('Q'); pc.Type("c");  // moved below the last line
       },
       [](Headless& pc) { pc.Ctrl('K'); pc.Type("v"); }},
      {"paragraph reformat", Paragraph(40000), [](Headless&) {},
       [](Headless& pc) { pc.Ctrl('B'); }},
      {"replace through the whole text without asking", SparseText(),
       [](Headless& pc) {
         pc.Ctrl('Q');
         pc.Type("a");
         pc.Type("Tuesday");
         pc.Enter();
         pc.Type("Friday");
         pc.Enter();
       },
       [](Headless& pc) {
         pc.Type("gn");
         pc.Enter();
       }},
  };
  const std::string dir = MakeTempDir();
  for (const CommandCase& c : cases) {
    std::vector<std::string> after[2];
    std::vector<int> seen;
    for (int slow = 0; slow < 2; ++slow) {
      WriteHostFile(dir + "/big.txt", c.Text);
      Headless pc({.Args = {"big.txt"}, .StartDir = dir, .ClockStepMs = slow ? kSlowClockMs : 0});
      pc.Start();
      pc.Type(" ");
      pc.Settle();
      c.Before(pc);
      pc.Settle();
      pc.ClearSentScreens();
      c.Command(pc);
      pc.Settle();
      after[slow] = Rows(pc);
      if (slow) {
        seen = Percentages(pc.SentScreens(), 4, "", 74, 4);
        // The terminal was kept up to date from the start, not only once the percentage shows.
        EXPECT_TRUE(BusyTextSentFirst(pc.SentScreens(), 1, "", 74, 4)) << c.Name;
      }
      pc.Finish();
    }
    ASSERT_GE(seen.size(), 2u) << c.Name;
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << c.Name;
    EXPECT_EQ(after[1], after[0]) << c.Name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Ctrl-U typed during a long read stops the reading: the text holds the part read, and it has
// no file, so that no save can put the part over the whole.
TEST(LongWork, CtrlUStopsALongReadAndTheTextKeepsNoFile) {
  BigTextRun run;
  Headless& pc = run.Pc;
  pc.Type(" ");  // past the title box: the reading starts
  pc.Ctrl('U');  // typed while the reading runs
  pc.Esc();      // the end of the message
  pc.Settle();
  EXPECT_NE(pc.RowText(1).find("<None>"), std::string::npos) << pc.RowText(1);
  pc.Ctrl('Q');
  pc.Type("c");  // to the end of the text: a line before the file's last
  pc.Settle();
  const std::string status = pc.RowText(2);
  const size_t at = status.find("Line:");
  ASSERT_NE(at, std::string::npos) << status;
  const int lastLine = std::stoi(status.substr(at + 5, 6));
  // Ctrl-U may meet the look through the file that tells its form, before any line is read.
  EXPECT_GE(lastLine, 1);
  EXPECT_LT(lastLine, kLines) << "the whole file was read";
  EXPECT_EQ(run.Dir.Read("big.txt"), BigText());
  pc.Finish();
}

}  // namespace

namespace {

// Clearing a long text (^K Q) shows "Clearing text buffer..." at once, then how far it has come.
TEST(LongWork, ClearingALongTextShowsItsBusyTextAtOnce) {
  BigTextRun run;
  Headless& pc = run.Pc;
  run.Opened();
  const int64_t start = pc.Clock();
  pc.Ctrl('K');
  pc.Type("q");  // the text is unchanged: no question, the text is cleared, a name is asked for
  pc.Settle();
  const auto screens = pc.SentScreens();
  // On a terminal within 100 ms of the start: here a few looks at the slow clock.
  const int64_t after = BusyTextSentAfter(pc, start, 1, "Clearing text buffer...");
  EXPECT_GE(after, 0);
  EXPECT_LE(after, 8 * kSlowClockMs);
  EXPECT_TRUE(BusyTextSentFirst(screens, 1, "Clearing text buffer...", 24, 1));
  std::vector<int> seen = Percentages(screens, 1, "Clearing text buffer...", 24, 1);
  ASSERT_GE(seen.size(), 2u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_EQ(pc.RowText(1).find("Clearing"), std::string::npos);
  pc.Finish();
}

}  // namespace
