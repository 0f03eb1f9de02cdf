// What the print preview reads from a terminal: its answers (the graphics it shows, its cell
// size) and the keys that turn the pages.
#include "escp/preview_terminal.h"

#include <gtest/gtest.h>

namespace {

using escp::PreviewGraphics;
using escp::PreviewKey;

TEST(PreviewTerminal, AnswersTellTheGraphics) {
  const struct {
    std::string Reply;
    bool Complete;
    PreviewGraphics Graphics;
    int CellWidth, CellHeight;
  } cases[] = {
      {"", false, PreviewGraphics::Cells, 0, 0},
      // xterm -ti vt340: sixel (4) among the attributes, and its cell size.
      {"\x1b[6;20;10t\x1b[?63;1;2;4;6;9;15;22c", true, PreviewGraphics::Sixel, 10, 20},
      // tmux: its own attributes, no sixel; the kitty query goes unanswered.
      {"\x1b[?1;2c", true, PreviewGraphics::Cells, 0, 0},
      // kitty: the query answered OK before the attributes.
      {"\x1b_Gi=31;OK\x1b\\\x1b[6;17;8t\x1b[?62;c", true, PreviewGraphics::Kitty, 8, 17},
      // A kitty query refused is no kitty graphics.
      {"\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\\x1b[?62;22c", true, PreviewGraphics::Cells, 0, 0},
      // The attributes not complete yet: no answer yet.
      {"\x1b[?62;4", false, PreviewGraphics::Cells, 0, 0},
      // A cell size of 0 is no cell size; 14 is no sixel.
      {"\x1b[6;0;0t\x1b[?64;14c", true, PreviewGraphics::Cells, 0, 0},
  };
  for (const auto& c : cases) {
    escp::TerminalAnswers a;
    EXPECT_EQ(escp::ReadTerminalAnswers(c.Reply, a), c.Complete) << testing::PrintToString(c.Reply);
    EXPECT_EQ(a.Graphics, c.Graphics) << testing::PrintToString(c.Reply);
    EXPECT_EQ(a.CellWidth, c.CellWidth) << testing::PrintToString(c.Reply);
    EXPECT_EQ(a.CellHeight, c.CellHeight) << testing::PrintToString(c.Reply);
  }
}

TEST(PreviewTerminal, KeysTurnThePages) {
  const struct {
    std::string Bytes;
    PreviewKey Key;
    size_t Used;
  } cases[] = {
      {"\x1b[6~", PreviewKey::Next, 4},     {"\x03", PreviewKey::Next, 1},
      {"\x1b[5~", PreviewKey::Previous, 4}, {"\x12", PreviewKey::Previous, 1},
      {"\x1b[H", PreviewKey::First, 3},     {"\x1b[1~", PreviewKey::First, 4},
      {"\x1bOH", PreviewKey::First, 3},     {"\x1b[F", PreviewKey::Last, 3},
      {"\x1b[4~", PreviewKey::Last, 4},     {"\x1bOF", PreviewKey::Last, 3},
      {"\x1b[6~\x1b[6~", PreviewKey::Next, 4},  // one key at a time
      {"\x1b", PreviewKey::Partial, 0},     {"\x1b[", PreviewKey::Partial, 0},
      {"\x1b[6", PreviewKey::Partial, 0},   {"\x1b[A", PreviewKey::None, 3},
      {"\x1b[1;5A", PreviewKey::None, 6},   {"x", PreviewKey::None, 1},
      {"\x1bx", PreviewKey::Back, 1},       {"", PreviewKey::None, 0},
  };
  for (const auto& c : cases) {
    size_t used = 99;
    EXPECT_EQ(escp::ReadPreviewKey(c.Bytes, used), c.Key) << testing::PrintToString(c.Bytes);
    EXPECT_EQ(used, c.Used) << testing::PrintToString(c.Bytes);
  }
}

}  // namespace
