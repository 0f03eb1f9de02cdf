// Keys typed while start-up still works (reading the file named at start, which looks at the
// keyboard for Ctrl-U and so takes the keys typed meanwhile into the key queue) are kept across
// every start-up step and run in order once the editor is ready.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

// A file long enough that its reading looks at the keyboard many times.
std::string LongFile(int lines) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(lines) * 8);
  for (int i = 0; i < lines; ++i) bytes += "line\r\n";
  return bytes;
}

// The text's first line and the saved file after start-up on `file` with `keys` typed.
struct StartResult {
  std::string FirstLine;
  int32_t CursorCol;
  std::string Saved;
};

// When the keys come: right after the title box showed, or even before it did (typed with the
// command, while the editor prepared its screen, whose drawing looks at the keyboard too).
enum class Typed { AfterTheTitleBox, BeforeTheTitleBox };

StartResult StartTyping(const std::string& file, Typed when) {
  TempDir dir;
  dir.Write("big.txt", file);
  Headless pc({.Args = {"big.txt"}, .StartDir = dir.Path()});
  auto type = [&pc] {
    pc.Enter();  // the key for the title box, and at once the letters and a save
    pc.Type("abc");
    pc.Ctrl('K');
    pc.Type("s");
  };
  if (when == Typed::BeforeTheTitleBox) type();
  pc.Start();
  if (when == Typed::AfterTheTitleBox) type();
  pc.Settle();
  EXPECT_EQ(Messages.LastMessage, 0);
  EXPECT_FALSE(TextChanged) << "not saved";
  const LineRec* first = CurrentWindow->CurLine;
  while (first->Prev != nullptr) first = first->Prev;
  StartResult r{LineText(first), CurrentWindow->CursorCol, dir.Read("big.txt")};
  pc.Finish();
  return r;
}

TEST(TypeAhead, KeysTypedWhileTheStartFileIsReadAreKept) {
  const std::string file = LongFile(200000);
  for (Typed when : {Typed::AfterTheTitleBox, Typed::BeforeTheTitleBox}) {
    SCOPED_TRACE(when == Typed::AfterTheTitleBox ? "after the title box" : "before it");
    const StartResult r = StartTyping(file, when);
    EXPECT_EQ(r.FirstLine, "abcline");
    EXPECT_EQ(r.CursorCol, 4);
    EXPECT_EQ(r.Saved.substr(0, 12), "abcline\r\nlin");
    EXPECT_EQ(r.Saved.size(), file.size() + 3);  // the letters; the CR LF ends as they were
  }
}

}  // namespace
