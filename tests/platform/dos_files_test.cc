// DOS file handles: reading, writing, positions and sizes, the buffered writes beneath and how
// their failures are still reported, and the injected faults.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

#include "dos_fixture.h"

namespace {

std::string ReadLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DosTest, WriteSeekSizeAndReadBack) {
  DosHandle h = kNoHandle;
  ASSERT_EQ(DosCreate("DATA.BIN", h), 0);
  std::string expect;
  for (int i = 0; i < 20000; ++i) {  // one small write a line, as the editor saves
    std::string line = "line " + std::to_string(i) + "\r\n";
    int32_t done = 0;
    ASSERT_EQ(DosWrite(h, line.data(), static_cast<int32_t>(line.size()), done), 0);
    ASSERT_EQ(done, static_cast<int32_t>(line.size()));
    expect += line;
  }
  int64_t size = 0;
  ASSERT_EQ(DosSize(h, size), 0);
  EXPECT_EQ(size, static_cast<int64_t>(expect.size()));
  // Read back through the same handle, then overwrite in the middle.
  ASSERT_EQ(DosSeek(h, 5), 0);
  char buf[8] = {};
  int32_t done = 0;
  ASSERT_EQ(DosRead(h, buf, 3, done), 0);
  EXPECT_EQ(std::string(buf, 3), "0\r\n");
  ASSERT_EQ(DosSeek(h, 100000), 0);
  ASSERT_EQ(DosWrite(h, "XY", 2, done), 0);
  ASSERT_EQ(DosRead(h, buf, 2, done), 0);
  expect.replace(100000, 2, "XY");
  EXPECT_EQ(std::string(buf, 2), expect.substr(100002, 2));
  ASSERT_EQ(DosClose(h), 0);
  EXPECT_EQ(ReadHost("data.bin"), expect);
  EXPECT_EQ(DosClose(h), kDosInvalidHandle);  // closed handles are invalid
  EXPECT_EQ(DosRead(h, buf, 1, done), kDosInvalidHandle);
}

TEST_F(DosTest, ReadsByteByByteAndAtTheEnd) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
  WriteHost("big.bin", bytes);
  DosHandle h = kNoHandle;
  ASSERT_EQ(DosOpen("BIG.BIN", kOpenReadWrite, h), 0);
  std::string got;
  char c;
  int32_t done = 0;
  while (DosRead(h, &c, 1, done) == 0 && done == 1) got += c;
  EXPECT_EQ(got, bytes);
  ASSERT_EQ(DosSeek(h, 199998), 0);
  char buf[10];
  ASSERT_EQ(DosRead(h, buf, 10, done), 0);
  EXPECT_EQ(done, 2);
  ASSERT_EQ(DosClose(h), 0);
}

TEST_F(DosTest, AccessModes) {
  WriteHost("f.txt", "abc");
  DosHandle h = kNoHandle;
  char buf[4];
  int32_t done = 0;
  ASSERT_EQ(DosOpen("F.TXT", kOpenRead, h), 0);
  EXPECT_EQ(DosWrite(h, "x", 1, done), kDosAccessDenied);
  DosClose(h);
  ASSERT_EQ(DosOpen("F.TXT", kOpenWrite, h), 0);
  EXPECT_EQ(DosRead(h, buf, 1, done), kDosAccessDenied);
  EXPECT_EQ(DosWrite(h, "xy", 2, done), 0);
  DosClose(h);
  EXPECT_EQ(ReadHost("f.txt"), "xyc");  // opening does not truncate
  EXPECT_EQ(DosOpen("F.TXT", 3, h), kDosInvalidAccessCode);
}

// A FIFO is no file: every way of opening it is refused at once, none waits for a writer or
// reader at the other end (in a child, so that a wait shows as a failure, not a hung test).
TEST_F(DosTest, FifoIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(Host("pipe").c_str(), 0666), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    DosHandle h = kNoHandle;
    bool refused = DosOpen("PIPE", kOpenRead, h) == 5 && DosOpen("PIPE", kOpenWrite, h) == 5 &&
                   DosOpen("PIPE", kOpenReadWrite, h) == 5 && DosCreate("PIPE", h) == 5;
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(100 * 1000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "opening a FIFO waits";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DosTest, InjectedOpenFailure) {
  WriteHost("f.txt", "abc");
  DosFaults().FailOpen = Dos("f.txt");
  DosHandle h = kNoHandle;
  EXPECT_EQ(DosOpen("F.TXT", kOpenReadWrite, h), kDosAccessDenied);
  EXPECT_EQ(DosCreate(".\\F.TXT", h), kDosAccessDenied);
  std::string temp;
  EXPECT_EQ(DosCreateBeside("f.txt", h, temp), kDosAccessDenied);
  DosFaults().FailOpenCode = kWriteProtected;
  EXPECT_EQ(DosOpen("f.txt", kOpenRead, h), kWriteProtected);
  ASSERT_EQ(DosOpen("PROG\\YORLA", kOpenRead, h), 0);  // other files open
  DosClose(h);
  EXPECT_EQ(ReadHost("f.txt"), "abc");
}

TEST_F(DosTest, DiskFullShowsAsShortWrite) {
  DosHandle h = kNoHandle;
  ASSERT_EQ(DosCreate("FULL.TXT", h), 0);
  DosFaults().DiskFullAfter = 10;
  int32_t done = 0;
  EXPECT_EQ(DosWrite(h, "12345678", 8, done), 0);
  EXPECT_EQ(done, 8);
  EXPECT_EQ(DosWrite(h, "abcdefgh", 8, done), 0);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(DosWrite(h, "z", 1, done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(DosClose(h), 0);
  EXPECT_EQ(ReadHost("full.txt"), "12345678ab");
}

// A file size limit (ulimit -f) makes the write fail as a write error, reported at the close,
// instead of killing the program with SIGXFSZ.
TEST_F(DosTest, FileSizeLimitIsAWriteError) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(WriteDos("BIG.TXT", std::string(10000, 'x')));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 101);
}

// On a full disk what lies in the buffer fails at the close, and a write too large for the
// buffer comes back short at once. Run in a child with a small tmpfs of its own, filled first.
void CheckBufferedWritesOnAFullDisk(const std::string& dir) {
  DosConfigure(dir, dir, dir + "/none", {});
  {
    std::ofstream fill(dir + "/fill", std::ios::binary);
    std::string block(4096, 'f');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
    }
  }
  DosHandle h = kNoHandle;
  ASSERT_EQ(DosCreate("FULL.TXT", h), 0);
  int32_t done = 0;
  EXPECT_EQ(DosWrite(h, "some text", 9, done), 0);
  EXPECT_EQ(DosClose(h), kDosDiskFull);

  ASSERT_EQ(DosOpen("FULL.TXT", kOpenWrite, h), 0);
  std::string big(200000, 'y');
  EXPECT_EQ(DosWrite(h, big.data(), static_cast<int32_t>(big.size()), done), 0);
  EXPECT_EQ(done, 0);
  DosClose(h);
}

TEST(FullDiskDosChild, Check) {
  const char* dir = std::getenv("YORLA_DOS_FULL_DIR");
  if (dir == nullptr) GTEST_SKIP() << "runs inside DosFullDisk.BufferedWriteFailureIsReportedAtTheClose";
  CheckBufferedWritesOnAFullDisk(dir);
}

TEST(DosFullDisk, BufferedWriteFailureIsReportedAtTheClose) {
  char tmpl[] = "/tmp/dfullXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  std::string mount = "mount -t tmpfs -o size=64k tmpfs '" + dir + "'";
  if (std::system(("unshare -m sh -c \"" + mount + "\" > /dev/null 2>&1").c_str()) != 0) {
    rmdir(dir.c_str());
    GTEST_SKIP() << "no mount namespace with a tmpfs of its own here (needs root)";
  }
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::string command = "YORLA_DOS_FULL_DIR='" + dir + "' unshare -m sh -c \"" + mount + " && exec '" + self +
                        "' --gtest_filter=FullDiskDosChild.Check\" > '" + dir + ".log' 2>&1";
  int rc = std::system(command.c_str());
  EXPECT_EQ(rc, 0) << ReadLog(dir + ".log");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::remove(dir + ".log", ec);
}

// A new run closes what the last one left open, as DOS does at a program's end: written bytes
// reach their file, and a replacement file never closed (an unfinished save) goes.
TEST_F(DosTest, NextRunClosesWhatWasLeftOpen) {
  DosHandle h = kNoHandle, beside = kNoHandle;
  ASSERT_EQ(DosCreate("LEFT.TXT", h), 0);
  int32_t done = 0;
  ASSERT_EQ(DosWrite(h, "kept", 4, done), 0);
  std::string temp;
  ASSERT_EQ(DosCreateBeside("LEFT.TXT", beside, temp), 0);
  ASSERT_EQ(DosWrite(beside, "partial", 7, done), 0);
  Configure({});
  EXPECT_EQ(ReadHost("left.txt"), "kept");
  EXPECT_EQ(Find("*.*"), (std::vector<std::string>{"LEFT.TXT"}));
  EXPECT_EQ(DosClose(h), kDosInvalidHandle);
}

TEST_F(DosTest, TooManyOpenFiles) {
  WriteHost("f.txt", "abc");
  std::vector<DosHandle> handles;
  int rc = 0;
  for (int i = 0; i < 1000 && rc == 0; ++i) {
    DosHandle h = kNoHandle;
    rc = DosOpen("F.TXT", kOpenRead, h);
    if (rc == 0) handles.push_back(h);
  }
  EXPECT_EQ(rc, kDosTooManyFiles);
  for (DosHandle h : handles) EXPECT_EQ(DosClose(h), 0);
}

}  // namespace
