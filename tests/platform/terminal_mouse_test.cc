// Mouse reports from the terminal: the decoder's events, the host's move onto the screen, and
// the terminal asked for reports at start and put back on every way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_host.h"
#include "platform/pty_session.h"
#include "support/temp_dir.h"

namespace {

// Mouse reports are checked at three levels. Byte strings go through KeyDecoder and come back as
// lines of text, single events go through MouseOnScreen, and the editor itself runs in a
// PtySession whose output is searched for mode switches. Show and Decode serve the first level,
// where each table case is fed both whole and one byte at a time. The two strings here must match
// the terminal output byte for byte, with the modes switched off in the reverse of the order they
// were switched on.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// An event or a key, as one line of text: "press L 9,4", "key 61".
std::string Show(const std::vector<PcKey>& keys) {
  std::string s;
  for (const PcKey& k : keys) {
    if (!s.empty()) s += " | ";
    if (!k.IsMouse) {
      char buf[16];
      snprintf(buf, sizeof buf, "key %02X", k.Char);
      s += buf;
      continue;
    }
    const MouseEvent& e = k.Mouse;
    // Indexed by the enum's value, so the names must stay in the order in which MouseKind declares
    // its kinds.
    static const char* const kKinds[] = {"press", "release", "drag", "up", "down"};
    s += kKinds[static_cast<int>(e.Kind)];
    auto buttons = [](uint8_t b) {
      std::string t;
      if (b & kMouseLeft) t += 'L';
      if (b & kMouseMiddle) t += 'M';
      if (b & kMouseRight) t += 'R';
      return t.empty() ? std::string("-") : t;
    };
    // Appended piece by piece: GCC 12's -Wrestrict misreads joins such as " " + buttons(...).
    s += ' ';
    // The button that changed comes first, then those held after the event: "M/MR" is the middle
    // pressed while the right is already down.
    s += buttons(e.Button);
    s += '/';
    s += buttons(e.Buttons);
    s += ' ';
    s += std::to_string(e.Col);
    s += ',';
    s += std::to_string(e.Row);
    if (e.Flags & kFlagLeftShift) s += " shift";
    if (e.Flags & kFlagCtrl) s += " ctrl";
    if (e.Flags & kMouseAlt) s += " alt";
  }
  return s;
}

// Every call starts a fresh decoder, so no held button or half-read report leaks from one case
// into the next.
std::vector<PcKey> Decode(const std::string& bytes, bool oneByOne = false) {
  KeyDecoder d;
  d.Charset = kCharsetUnicode;
  std::vector<PcKey> keys;
  if (oneByOne) {
    // Each view covers one byte of the loop variable and is valid only for that call. The start of
    // a report must therefore be carried in d between calls.
    for (char b : bytes) DecodeKeys(d, std::string_view(&b, 1), keys);
  } else {
    DecodeKeys(d, bytes, keys);
  }
  // Input that stops inside a report yields its result only once the wait has run out, so the cut
  // cases depend on this call.
  DecodeTimeout(d, keys);
  return keys;
}

struct Case {
  const char* Name;
  std::string Bytes;
  const char* Want;
};

const std::vector<Case>& Cases() {
  // Reports count cells from 1 and events from 0, so "10;5" becomes 9,4. In the first number 4 is
  // shift, 8 alt, 16 ctrl, 32 motion and 64 the wheel: 28 is 4+8+16, all three modifiers, and 81
  // is 64+16+1, wheel down with ctrl. A final M is a press and m a release. In X10 form the byte
  // 0x2a is 42-32 = 10, so column 9, and '#' is a release that names no button, so the expected L
  // has to come from the button held before.
  static const std::vector<Case> cases = {
      {"left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m",
       "press L/L 9,4 | release L/- 9,4"},
      {"right and middle", "\x1b[<2;1;1M\x1b[<1;2;1M\x1b[<2;1;1m",
       "press R/R 0,0 | press M/MR 1,0 | release R/M 0,0"},
      {"drag with the left held", "\x1b[<0;3;3M\x1b[<32;3;4M\x1b[<32;4;5M\x1b[<0;4;5m",
       "press L/L 2,2 | drag -/L 2,3 | drag -/L 3,4 | release L/- 3,4"},
      {"wheel", "\x1b[<64;7;8M\x1b[<65;7;8M", "up -/- 6,7 | down -/- 6,7"},
      {"sideways wheel ignored", "\x1b[<66;7;8M\x1b[<67;7;8M", ""},
      {"modifiers", "\x1b[<4;1;1M\x1b[<16;1;1m\x1b[<8;2;2M\x1b[<28;2;2m",
       "press L/L 0,0 shift | release L/- 0,0 ctrl | press L/L 1,1 alt | "
       "release L/- 1,1 shift ctrl alt"},
      {"ctrl with the wheel", "\x1b[<81;5;5M", "down -/- 4,4 ctrl"},
      {"columns and rows past 223", "\x1b[<0;300;240M\x1b[<0;1000;999m",
       "press L/L 299,239 | release L/- 999,998"},
      {"a move with no button held", "\x1b[<35;9;9M", ""},
      {"a drag before any press", "\x1b[<32;9;9M", ""},
      {"extra buttons", "\x1b[<128;1;1M\x1b[<129;1;1M", ""},
      {"typing around a click", "a\x1b[<0;2;2Mb", "key 61 | press L/L 1,1 | key 62"},
      // Malformed: dropped whole, nothing typed.
      {"two parameters", "\x1b[<0;10M", ""},
      {"four parameters", "\x1b[<0;10;5;1M", ""},
      {"cell 0", "\x1b[<0;0;5M\x1b[<0;5;0M", ""},
      {"no parameters", "\x1b[<M", ""},
      {"other prefix", "\x1b[>0;10;5M", ""},
      {"far too long", "\x1b[<" + std::string(80, '1') + ";1;1M", ""},
      {"a byte no report holds", "\x1b[<0;1\x01" "x", "key 01 | key 78"},
      // Cut short: the wait runs out, the start of the report is dropped.
      {"cut after the prefix", "\x1b[<", ""},
      {"cut in the parameters", "\x1b[<0;12;3", ""},
      // X10 reports (terminals without SGR): 32 added to each byte.
      {"x10 press and release", "\x1b[M \x2a\x25\x1b[M#\x2a\x25", "press L/L 9,4 | release L/- 9,4"},
      {"x10 wheel", "\x1b[M`!!\x1b[Ma!!", "up -/- 0,0 | down -/- 0,0"},
      {"x10 column 223", "\x1b[M \xff\x21", "press L/L 222,0"},
      {"x10 cut", "\x1b[M ", ""},
  };
  return cases;
}

TEST(TerminalMouse, DecoderTable) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(Show(Decode(c.Bytes)), c.Want) << c.Name;
    EXPECT_EQ(Show(Decode(c.Bytes, true)), c.Want) << c.Name << ", byte by byte";
  }
}

TEST(TerminalMouse, ACutReportIsDroppedAndWhatFollowsIsTyped) {
  KeyDecoder d;
  std::vector<PcKey> keys;
  DecodeKeys(d, "\x1b[<0;12", keys);
  EXPECT_TRUE(keys.empty());
  // While part of a report is pending the decoder asks for a timed wait. DecodeTimeout then has to
  // drop that part, or the q below would be read as its continuation.
  EXPECT_EQ(DecoderWaitMs(d), kSequenceWaitMs);
  DecodeTimeout(d, keys);
  EXPECT_EQ(Show(keys), "");
  DecodeKeys(d, "q", keys);
  EXPECT_EQ(Show(keys), "key 71");
}

// MouseOnScreen edits the event in place and returns whether to keep it. Top is added to the row,
// so row 4 with Top 1 becomes 5. Presses and wheel turns outside 80 x 25 are refused, while drags
// and releases are pulled to the nearest edge, 120,40 becoming 79,24, so a button held past the
// edge still gets its release.
TEST(TerminalMouse, EventsOntoTheScreen) {
  const struct {
    MouseKind Kind;
    int Col, Row, Top;
    bool Kept;
    int WantCol, WantRow;
  } cases[] = {
      {MouseKind::Press, 9, 4, 0, true, 9, 4},
      {MouseKind::Press, 9, 4, 1, true, 9, 5},  // a 24-row terminal showing rows 2-25
      {MouseKind::Press, 79, 24, 0, true, 79, 24},
      {MouseKind::Press, 80, 4, 0, false, 0, 0},  // beside the screen on a wider terminal
      {MouseKind::Press, 4, 25, 0, false, 0, 0},
      {MouseKind::WheelDown, 100, 30, 0, false, 0, 0},
      {MouseKind::Drag, 120, 40, 0, true, 79, 24},
      {MouseKind::Release, 120, 3, 0, true, 79, 3},
  };
  for (const auto& c : cases) {
    MouseEvent e;
    e.Kind = c.Kind;
    e.Col = c.Col;
    e.Row = c.Row;
    SCOPED_TRACE(std::to_string(c.Col) + "," + std::to_string(c.Row));
    ASSERT_EQ(MouseOnScreen(e, c.Top), c.Kept);
    // A refused event has no position to check, and the zeros in those table rows are not
    // compared.
    if (!c.Kept) continue;
    EXPECT_EQ(e.Col, c.WantCol);
    EXPECT_EQ(e.Row, c.WantRow);
  }
}

TEST(TerminalMouse, YorlaMouseZeroLeavesTheMouseToTheTerminal) {
  // A null pointer is what getenv gives for a variable that is not set. Unset and empty both keep
  // the mouse on.
  EXPECT_TRUE(MouseWantedFrom(nullptr));
  EXPECT_TRUE(MouseWantedFrom("1"));
  EXPECT_TRUE(MouseWantedFrom(""));
  EXPECT_FALSE(MouseWantedFrom("0"));
}

// The built editor in a terminal: reports asked for at the take-over, off again when it quits.
TEST(TerminalMouse, AskedForAtStartAndOffAfterQuit) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(s.Start(dir.Path(), {"letter.txt"})) << s.Error;
  ASSERT_TRUE(s.WaitFor("Press any key")) << s.Output;
  EXPECT_NE(s.Output.find(kMouseOn), std::string::npos);
  EXPECT_EQ(s.Output.find(kMouseOff), std::string::npos);
  s.Send(" ");
  ASSERT_TRUE(s.WaitFor("File is new")) << s.Output;
  s.Send("y");
  s.Quiet();
  // A click on line 1, column 30 (row 5), then text typed there.
  s.Send("\x1b[<0;30;5M\x1b[<0;30;5mX");
  s.Quiet();
  // Taken before the quit keys, so the search for the off string sees only what is written from
  // then on.
  size_t mark = s.Output.size();
  s.Send("\x0bx");  // ^K X
  ASSERT_TRUE(s.WaitFor("Save")) << s.Output;
  s.Send("y");
  int status = s.WaitExit();
  // Column 30 counts from 1, so 29 blanks come before the X in a file that had no text there.
  EXPECT_EQ(ReadHostFile(dir.Path() + "/letter.txt").substr(0, 30), std::string(29, ' ') + "X")
      << "the click did not put the cursor on column 30";
  // WEXITSTATUS means something only after a normal exit, so this check has to come first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string after = s.Output.substr(mark);
  size_t off = after.find(kMouseOff);
  ASSERT_NE(off, std::string::npos) << "mouse reports left on";
  // Searching from the off string onward shows that reports are not switched on again after it.
  EXPECT_EQ(after.find(kMouseOn, off), std::string::npos);
  EXPECT_TRUE(s.ModesRestored());
}

TEST(TerminalMouse, NeverAskedForWithYorlaMouseZero) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(s.Start(dir.Path(), {"letter.txt"}, {"YORLA_MOUSE=0"})) << s.Error;
  ASSERT_TRUE(s.WaitFor("Press any key")) << s.Output;
  s.Send(" ");
  ASSERT_TRUE(s.WaitFor("File is new")) << s.Output;
  s.Send("n");
  s.Quiet();
  // This run leaves by a signal instead of the quit keys, so the way out through SIGTERM must also
  // write no mouse modes.
  kill(s.Pid, SIGTERM);
  s.WaitExit();
  // Modes are looked for one at a time, so even a single one sent outside the full string fails
  // the test.
  EXPECT_EQ(s.Output.find("\x1b[?1000h"), std::string::npos);
  EXPECT_EQ(s.Output.find("\x1b[?1006h"), std::string::npos);
  EXPECT_EQ(s.Output.find(kMouseOff), std::string::npos);
}

}  // namespace
