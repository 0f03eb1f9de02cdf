// The built editor given a word that looks like an option and is not one: refused with exit
// status 2 and one line naming it, no file made; after "--" the same word is a file's name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pty_session.h"
#include "support/temp_dir.h"

namespace {

struct Outcome {
  int Status = -1;     // exit status; -1 when it did not end by itself
  std::string Stderr;  // what it said
};

// Runs the editor in dir with the words (none of them quoted by the shell's rules).
Outcome RunEditor(const std::string& dir, const std::string& words) {
  Outcome run;
  std::string command = "cd '" + dir + "' && timeout -s KILL 20 '" + PtySession::Binary() +
                        "' " + words + " 2>&1 </dev/null >/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.Stderr.append(buf, n);
  int status = pclose(p);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(OptionsRefused, AWordOfMinusOrPlusIsRefused) {
  TempDir dir;
  for (const char* word : {"-x", "+abc", "+0", "--colour"}) {
    SCOPED_TRACE(word);
    Outcome run = RunEditor(dir.Path(), std::string(word) + " letter.txt");
    EXPECT_EQ(run.Status, 2) << run.Stderr;
    ASSERT_FALSE(run.Stderr.empty());
    EXPECT_EQ(run.Stderr.find('\n'), run.Stderr.size() - 1) << "not one line: " << run.Stderr;
    EXPECT_NE(run.Stderr.find(std::string("'") + word + "'"), std::string::npos) << run.Stderr;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "a file was made for " << word;
  }
}

// "--" ends the options: yorla -- -x edits the file named -x.
TEST(OptionsRefused, AfterTwoMinusesTheWordIsAFile) {
  TempDir dir;
  dir.Write("-x", "the file named minus x\r\n\x1a");
  PtySession s;
  if (!s.Start(dir.Path(), {"--", "-x"}, {"HOME=" + dir.Path()})) GTEST_SKIP() << s.Error;
  ASSERT_TRUE(s.WaitFor("Press any key")) << s.Output;
  s.Send(" ");
  ASSERT_TRUE(s.WaitFor("the file named minus x")) << s.Output;
  s.Send("\x0bx");  // ^K X: quit, nothing changed
  EXPECT_NE(s.WaitExit(), -1) << "still running";
}

}  // namespace
