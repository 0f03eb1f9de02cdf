// yorla --to-utf8 / --from-utf8 IN OUT, the program itself run as a user runs it: an existing
// OUT stays whole when the disk fills, a FIFO or a device as IN is refused at once, and a
// replaced OUT keeps its mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

const std::string kYorla = std::string(YORLA_BUILD_DIR) + "/yorla";

// Runs a command line, ended after 20 s: its exit status (137 when it had to be ended).
int Shell(const std::string& command) {
  const int status = std::system(("timeout -s KILL 20 " + command + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A disk too small for the converted text, holding the OUT of an earlier conversion.
TEST(ConvertFile, AFullDiskLeavesTheExistingOutWhole) {
  TempDir temp;
  const std::string disk = temp / "disk";
  ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
  const std::string mount = "mount -t tmpfs -o size=64k tmpfs " + Quoted(disk);
  if (Shell("unshare -m sh -c \"" + mount + "\"") != 0) {
    GTEST_SKIP() << "no mount namespace with a tmpfs of its own here (needs root)";
  }
  std::string own;
  for (int i = 0; i < 20000; ++i) own += "a line of text\r\n";
  temp.Write("own.txt", own);
  // Inside the namespace: the old OUT, then the conversion, then what OUT holds afterwards.
  const std::string out = disk + "/out.txt";
  const std::string inside = mount + " && printf 'old text' > " + Quoted(out) + " && " +
                             Quoted(kYorla) + " --to-utf8 " + Quoted(temp / "own.txt") + " " +
                             Quoted(out) + "; echo \\$? > " + Quoted(temp / "status") + "; cat " +
                             Quoted(out) + " > " + Quoted(temp / "after") + "; ls -A " +
                             Quoted(disk) + " > " + Quoted(temp / "names");
  ASSERT_EQ(Shell("unshare -m sh -c \"" + inside + "\""), 0);
  EXPECT_EQ(temp.Read("status"), "1\n") << "the conversion onto a full disk counted as done";
  const std::string after = temp.Read("after");
  EXPECT_TRUE(after == "old text") << "the existing OUT was cut to " << after.size() << " bytes";
  EXPECT_EQ(temp.Read("names"), "out.txt\n") << "something was left beside it";
}

TEST(ConvertFile, OnlyARegularFileIsTakenAsIn) {
  TempDir temp;
  ASSERT_EQ(mkfifo((temp / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (temp / "zero").c_str()), 0);
  ASSERT_EQ(mkdir((temp / "dir").c_str(), 0755), 0);
  for (const char* in : {"fifo", "zero", "dir"}) {
    for (const char* way : {"--to-utf8", "--from-utf8"}) {
      SCOPED_TRACE(std::string(in) + " " + way);
      temp.Write("out.txt", "old text");
      EXPECT_EQ(Shell(Quoted(kYorla) + " " + way + " " + Quoted(temp / in) + " " +
                      Quoted(temp / "out.txt")),
                1)
          << "137: it hung; another status: it broke";
      EXPECT_EQ(temp.Read("out.txt"), "old text");
    }
  }
}

TEST(ConvertFile, AReplacedOutKeepsItsModeAndALinkStaysALink) {
  TempDir temp;
  temp.Write("in.txt", "Hello\n");
  temp.Write("kept.txt", "old");
  chmod((temp / "kept.txt").c_str(), 0640);
  ASSERT_EQ(symlink("kept.txt", (temp / "link.txt").c_str()), 0);
  EXPECT_EQ(Shell(Quoted(kYorla) + " --from-utf8 " + Quoted(temp / "in.txt") + " " +
                  Quoted(temp / "link.txt")),
            0);
  EXPECT_EQ(temp.Read("kept.txt").substr(0, 5), "Hello");
  struct stat st {};
  ASSERT_EQ(lstat((temp / "link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat((temp / "kept.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Standard output by its name, sent to a file by the shell: written where the shell's output
// stands, never cut (what came before stays) nor replaced (what comes after lands in it too).
TEST(ConvertFile, StandardOutputByNameIsWrittenInPlace) {
  TempDir temp;
  temp.Write("in.txt", "Hello\r\n");
  ASSERT_EQ(Shell("sh -c \"echo first; " + Quoted(kYorla) + " --to-utf8 " + Quoted(temp / "in.txt") +
                  " /dev/stdout; echo last\" > " + Quoted(temp / "log")),
            0);
  EXPECT_EQ(temp.Read("log"), "first\nHello\nlast\n");
}

}  // namespace
