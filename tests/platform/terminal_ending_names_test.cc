// The built editor on a file whose name needs an alias, named on the command line with "./" or
// by its absolute path: a save's backup, a hang-up's emergency file and a crash's are all named
// after the file's own name, and every other file of the directory stays byte for byte.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <string>

#include "pty_session.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

Files FilesIn(const std::string& dir) {
  Files files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename()] = ReadHostFile(e.path());
  return files;
}

// "chapter notes.bak" shows as CHAPTE~1.BAK, "chapter one.txt" as CHAPTE~1.TXT and
// "chapter two.txt" as CHAPTE~2.TXT.
const Files kChapters = {
    {"chapter notes.bak", "notes"},
    {"chapter notes.sav", "notes kept"},
    {"chapter one.txt", "one\x1a\x1a"},
    {"chapter two.txt", "two\x1a\x1a"},
};

enum class Ending { Save, HangUp, Crash };

struct Case {
  const char* Name;
  bool Absolute;     // the command line names the file by its absolute path, else by "./"
  const char* File;  // in kChapters
  Ending End;
  Files Made;        // what the ending adds or changes
};

const Case kCases[] = {
    {"./, save", false, "chapter one.txt", Ending::Save,
     {{"chapter one.txt", "Xone\x1a\x1a"}, {"chapter one.bak", "one\x1a\x1a"}}},
    {"absolute, save", true, "chapter one.txt", Ending::Save,
     {{"chapter one.txt", "Xone\x1a\x1a"}, {"chapter one.bak", "one\x1a\x1a"}}},
    {"second alias, save", false, "chapter two.txt", Ending::Save,
     {{"chapter two.txt", "Xtwo\x1a\x1a"}, {"chapter two.bak", "two\x1a\x1a"}}},
    {"./, hang-up", false, "chapter one.txt", Ending::HangUp, {{"chapter one.sav", "Xone\x1a\x1a"}}},
    {"absolute, hang-up", true, "chapter two.txt", Ending::HangUp, {{"chapter two.sav", "Xtwo\x1a\x1a"}}},
    {"./, crash", false, "chapter one.txt", Ending::Crash, {{"chapter one.sav", "Xone\x1a\x1a"}}},
    {"absolute, crash", true, "chapter two.txt", Ending::Crash, {{"chapter two.sav", "Xtwo\x1a\x1a"}}},
};

// Copies of a file named by its alias are named after its own name.
TEST(EndingNames, CopiesOfAnAliasAreNamedAfterTheFile) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    for (const auto& [name, bytes] : kChapters) dir.Write(name, bytes);
    std::string arg = c.Absolute ? dir / c.File : std::string("./") + c.File;
    PtySession s;
    if (!s.Start(dir.Path(), {arg}, {"HOME=" + dir.Path()})) GTEST_SKIP() << s.Error;
    ASSERT_TRUE(s.WaitFor("Press any key")) << s.Output;
    s.Send(" ");
    s.Quiet();
    s.Send("X");
    s.Quiet();
    if (c.End == Ending::Save) {
      s.Send("\x0bs");  // ^K S
      s.Quiet();
      s.Send("\x0bx");  // ^K X
    } else {
      kill(s.Pid, c.End == Ending::HangUp ? SIGHUP : SIGSEGV);
    }
    ASSERT_NE(s.WaitExit(), -1) << "still running";
    Files expected = kChapters;
    for (const auto& [name, bytes] : c.Made) expected[name] = bytes;
    EXPECT_EQ(FilesIn(dir.Path()), expected);
  }
}

}  // namespace
