// Safe saving: a new file beside the target, then the target replaced in one step, keeping its
// permission bits and its symbolic links; rename and delete; the running program's file.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "dos_fixture.h"

extern char** environ;

namespace {

mode_t ModeOf(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
ino_t InodeOf(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Writes bytes to a new file beside target and puts it in the target's place.
int SaveSafely(const std::string& target, const std::string& bytes, std::string* tempOut = nullptr) {
  DosHandle h = kNoHandle;
  std::string temp;
  int rc = DosCreateBeside(target, h, temp);
  if (rc != 0) return rc;
  if (tempOut != nullptr) *tempOut = temp;
  int32_t done = 0;
  rc = DosWrite(h, bytes.data(), static_cast<int32_t>(bytes.size()), done);
  int closed = DosClose(h);
  if (rc == 0) rc = closed;
  if (rc == 0) rc = DosReplace(temp, target);
  if (rc != 0) DosDelete(temp);
  return rc;
}

TEST_F(DosTest, ReplaceKeepsPermissionBits) {
  WriteHost("letter.txt", "old");
  chmod(Host("letter.txt").c_str(), 0640);
  std::string temp;
  ASSERT_EQ(SaveSafely(Dos("LETTER.TXT"), "new", &temp), 0);
  EXPECT_EQ(ReadHost("letter.txt"), "new");
  EXPECT_EQ(ModeOf(Host("letter.txt")), 0640u);
  // The replacement was a valid DOS name beside the target, and it is gone now.
  EXPECT_EQ(temp.substr(0, cwd_.size() + 1), cwd_ + "\\");
  EXPECT_EQ(temp.size(), cwd_.size() + 1 + 12);
  EXPECT_EQ(Find("*.*"), (std::vector<std::string>{"LETTER.TXT"}));

  // A target that does not exist yet is simply made, with a new file's usual access bits.
  ASSERT_EQ(SaveSafely("FRESH.TXT", "fresh"), 0);
  EXPECT_EQ(ReadHost("fresh.txt"), "fresh");
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(Host("fresh.txt")), 0666u & ~mask);
}

// While it is written a replacement has no name where the file system allows it; where it has
// one (named temporary files), it has its final access bits from before its first byte.
TEST_F(DosTest, AFileBesideHasItsFinalAccessFromTheStart) {
  for (bool named : {false, true}) {
    Configure({});
    DosFaults().NamedTempFiles = named;
    WriteHost("letter.txt", "old");
    chmod(Host("letter.txt").c_str(), 0640);
    DosHandle h = kNoHandle;
    std::string temp;
    ASSERT_EQ(DosCreateBeside(Dos("LETTER.TXT"), h, temp), 0);
    std::vector<std::string> listed = Find("*.*");
    if (named) {
      ASSERT_EQ(listed.size(), 2u);
      std::string name = temp.substr(cwd_.size() + 1);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(ModeOf(Host(name)), 0640u);
    } else {
      EXPECT_EQ(listed, (std::vector<std::string>{"LETTER.TXT"}));
    }
    int32_t done = 0;
    ASSERT_EQ(DosWrite(h, "new", 3, done), 0);
    ASSERT_EQ(DosClose(h), 0);
    ASSERT_EQ(DosReplace(temp, Dos("LETTER.TXT")), 0);
    EXPECT_EQ(ReadHost("letter.txt"), "new");
    EXPECT_EQ(ModeOf(Host("letter.txt")), 0640u);
    EXPECT_EQ(Find("*.*"), (std::vector<std::string>{"LETTER.TXT"})) << "named " << named;
  }
}

TEST_F(DosTest, ReplaceThroughASymbolicLinkKeepsTheLink) {
  MakeDir("real");
  MakeDir("work");
  WriteHost("real/data.txt", "old");
  chmod(Host("real/data.txt").c_str(), 0600);
  ASSERT_EQ(symlink("../real/data.txt", Host("work/link.txt").c_str()), 0);
  DosHandle h = kNoHandle;
  std::string temp;
  ASSERT_EQ(DosCreateBeside("WORK\\LINK.TXT", h, temp), 0);
  // The new file lies beside the file the link names, so the rename stays on its file system.
  EXPECT_EQ(temp.substr(0, cwd_.size() + 6), cwd_ + "\\REAL\\");
  DosClose(h);
  DosDelete(temp);

  ASSERT_EQ(SaveSafely("WORK\\LINK.TXT", "new"), 0);
  struct stat st;
  ASSERT_EQ(lstat(Host("work/link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadHost("real/data.txt"), "new");
  EXPECT_EQ(ModeOf(Host("real/data.txt")), 0600u);
  EXPECT_EQ(Find("REAL\\*.*"), (std::vector<std::string>{"DATA.TXT"}));
}

TEST_F(DosTest, RenameAndDelete) {
  WriteHost("a.txt", "a");
  WriteHost("b.txt", "b");
  MakeDir("sub");
  EXPECT_EQ(DosRename("A.TXT", "B.TXT"), kDosAccessDenied);  // never over an existing file
  EXPECT_EQ(DosRename("A.TXT", "a.TXT"), 0);  // the same name
  EXPECT_EQ(DosRename("A.TXT", "SUB\\MOVED.TXT"), 0);
  EXPECT_EQ(ReadHost("sub/moved.txt"), "a");
  EXPECT_EQ(DosRename("B.TXT", "D:\\B.TXT"), kDosInvalidDrive);
  EXPECT_EQ(DosDelete("B.TXT"), 0);
  EXPECT_FALSE(HostExists("b.txt"));
  EXPECT_EQ(DosDelete("B.TXT"), kDosFileNotFound);
}

// The program file is never written in place: the writes go to a copy that replaces it at the
// close. Shown on a program that really runs (the kernel refuses to open it for writing).
TEST_F(DosTest, RunningProgramFileIsReplacedNotWritten) {
  std::string image(70000, '\0');
  {
    std::ifstream in("/bin/sleep", std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(image.size(), 1000u);
  WriteHost("prog/yorla", image);
  chmod(Host("prog/yorla").c_str(), 0755);
  pid_t pid = 0;
  std::string path = Host("prog/yorla");
  const char* argv[] = {path.c_str(), "30", nullptr};
  ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  // Until the child has exec'ed, the file is not yet busy; wait for the kernel to say it is.
  bool busy = false;
  for (int i = 0; i < 500 && !busy; ++i) {
    int fd = open(path.c_str(), O_WRONLY);
    busy = fd < 0 && errno == ETXTBSY;
    if (fd >= 0) close(fd);
    if (!busy) usleep(2000);
  }
  ASSERT_TRUE(busy);
  Configure({});
  ino_t before = InodeOf(path);

  // First under its host name (known by device and inode), then as YORLA.EXE.
  for (const std::string& name : {std::string("PROG\\YORLA"), std::string("C:\\YORLA\\YORLA.EXE")}) {
    DosHandle h = kNoHandle;
    ASSERT_EQ(DosOpen(name, kOpenReadWrite, h), 0) << name;
    ASSERT_EQ(DosSeek(h, 100), 0);
    int32_t done = 0;
    ASSERT_EQ(DosWrite(h, "*Found*", 7, done), 0);
    EXPECT_EQ(done, 7);
    char back[7];
    ASSERT_EQ(DosSeek(h, 100), 0);
    ASSERT_EQ(DosRead(h, back, 7, done), 0);
    EXPECT_EQ(std::string(back, 7), "*Found*");
    EXPECT_EQ(ReadHost("prog/yorla"), image);  // nothing written in place
    ASSERT_EQ(DosClose(h), 0);
    image.replace(100, 7, "*Found*");
    EXPECT_EQ(ReadHost("prog/yorla"), image) << name;
    EXPECT_EQ(ModeOf(path), 0755u);
  }
  EXPECT_NE(InodeOf(path), before);
  EXPECT_EQ(kill(pid, 0), 0);  // the running program was not disturbed
  EXPECT_EQ(Find("PROG\\*.*"), (std::vector<std::string>{"YORLA"}));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

TEST_F(DosTest, ProgramFileOpenedButNotWrittenStaysAsItWas) {
  ino_t before = InodeOf(Host("prog/yorla"));
  DosHandle h = kNoHandle;
  ASSERT_EQ(DosOpen("C:\\YORLA\\YORLA.EXE", kOpenWrite, h), 0);
  ASSERT_EQ(DosClose(h), 0);
  EXPECT_EQ(InodeOf(Host("prog/yorla")), before);
  EXPECT_EQ(Find("PROG\\*.*"), (std::vector<std::string>{"YORLA"}));
}

// The program file may lie outside the mounted directory (a build tree, a link in bin/): its copy
// is made beside the file itself, and no replacement from elsewhere may take its place.
TEST_F(DosTest, ProgramFileElsewhereIsRewrittenWhereItLies) {
  MakeDir("bin");
  WriteHost("bin/yorla-1.05", "0123456789");
  ASSERT_EQ(symlink("yorla-1.05", Host("bin/yorla").c_str()), 0);
  DosConfigure(root_, Host("prog"), Host("bin/yorla"), {});
  DosHandle h = kNoHandle;
  ASSERT_EQ(DosOpen("C:\\YORLA\\YORLA.EXE", kOpenReadWrite, h), 0);
  ASSERT_EQ(DosSeek(h, 4), 0);
  int32_t done = 0;
  ASSERT_EQ(DosWrite(h, "ab", 2, done), 0);
  ASSERT_EQ(DosClose(h), 0);
  EXPECT_EQ(ReadHost("bin/yorla-1.05"), "0123ab6789");
  struct stat st;
  ASSERT_EQ(lstat(Host("bin/yorla").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  // Nothing is made to take the program's place (a copy or a save onto it), under either name.
  std::string temp;
  EXPECT_EQ(DosCreateBeside("C:\\YORLA\\YORLA.EXE", h, temp), kDosAccessDenied);
  EXPECT_EQ(DosCreateBeside("BIN\\YORLA-1.05", h, temp), kDosAccessDenied);
  EXPECT_EQ(Find("BIN\\*.*"), (std::vector<std::string>{"YORLA", "YORLA-1.05"}));
  EXPECT_EQ(Find("PROG\\*.*"), (std::vector<std::string>{"YORLA"}));
}

}  // namespace
