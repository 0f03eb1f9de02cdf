// Access denied (DOS error 5) from real permission bits. Root ignores those bits, so as root the
// checks run in a copy of this test program under the user nobody (setpriv); as another user
// they run directly.
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "dos_fixture.h"

extern char** environ;

namespace {

constexpr const char* kDirVariable = "YORLA_DOS_ACCESS_DIR";

// The refusals, on the tree PrepareTree makes.
void CheckRefusals(const std::string& dir) {
  DosConfigure(dir, dir + "/prog", dir + "/prog/yorla", {});
  DosHandle h = kNoHandle;
  struct Case {
    const char* Path;
    int Mode;  // -1: create
    int Code;
  } cases[] = {
      {"RO.TXT", kOpenReadWrite, kDosAccessDenied},
      {"RO.TXT", kOpenWrite, kDosAccessDenied},
      {"RO.TXT", kOpenRead, 0},
      {"RO.TXT", -1, kDosAccessDenied},
      {"LOCKED\\NEW.TXT", -1, kDosAccessDenied},
      {"LOCKED\\F.TXT", kOpenReadWrite, 0},
      {"SECRET\\X.TXT", kOpenRead, kDosAccessDenied},
      {"C:\\YORLA\\YORLA.EXE", kOpenReadWrite, kDosAccessDenied},
      {"C:\\YORLA\\YORLA.EXE", kOpenRead, 0},
  };
  for (const Case& c : cases) {
    int rc = c.Mode < 0 ? DosCreate(c.Path, h) : DosOpen(c.Path, c.Mode, h);
    EXPECT_EQ(rc, c.Code) << c.Path << " mode " << c.Mode;
    if (rc == 0) DosClose(h);
  }
  std::string temp;
  EXPECT_EQ(DosCreateBeside("LOCKED\\F.TXT", h, temp), kDosAccessDenied);
  EXPECT_EQ(DosDelete("RO.TXT"), kDosAccessDenied);
  EXPECT_EQ(DosDelete("LOCKED\\F.TXT"), kDosAccessDenied);
  EXPECT_EQ(DosRename("LOCKED\\F.TXT", "LOCKED\\G.TXT"), kDosAccessDenied);
  // A replacement may not take the place of a file that may not be written.
  ASSERT_EQ(DosCreate("OPEN\\NEW.TXT", h), 0);
  DosClose(h);
  EXPECT_EQ(DosReplace("OPEN\\NEW.TXT", "RO.TXT"), kDosAccessDenied);
  EXPECT_EQ(DosReplace("OPEN\\NEW.TXT", "LOCKED\\F.TXT"), kDosAccessDenied);
  std::ofstream(dir + "/open/ran") << "checked";
}

void PrepareTree(const std::string& dir) {
  auto file = [&](const std::string& rel, mode_t mode) {
    std::ofstream(dir + "/" + rel) << "data";
    chmod((dir + "/" + rel).c_str(), mode);
  };
  for (const char* d : {"locked", "open", "secret", "prog"}) mkdir((dir + "/" + d).c_str(), 0755);
  file("ro.txt", 0444);
  file("locked/f.txt", 0666);  // may be written, but its directory may not
  file("secret/x.txt", 0644);
  file("prog/yorla", 0555);
  chmod((dir + "/locked").c_str(), 0555);
  chmod((dir + "/open").c_str(), 0777);
  chmod((dir + "/secret").c_str(), 0);
  chmod(dir.c_str(), 0755);
}

std::string FindSetpriv() {
  for (const char* p : {"/usr/bin/setpriv", "/bin/setpriv", "/usr/sbin/setpriv"})
    if (access(p, X_OK) == 0) return p;
  return "";
}

// Under setpriv: the part that runs as nobody.
TEST(DosAccessChild, RefusedWithoutPermission) {
  const char* dir = std::getenv(kDirVariable);
  if (dir == nullptr) GTEST_SKIP() << "run by DosAccess.DeniedByPermissionBits";
  CheckRefusals(dir);
}

TEST_F(DosTest, DeniedByPermissionBits) {
  std::string dir = Host("tree");
  mkdir(dir.c_str(), 0755);
  PrepareTree(dir);
  chmod(root_.c_str(), 0755);
  auto restore = [&] {
    chmod(Host("tree/locked").c_str(), 0755);
    chmod(Host("tree/secret").c_str(), 0755);
  };
  if (geteuid() != 0) {
    CheckRefusals(dir);
    restore();
    return;
  }
  std::string setpriv = FindSetpriv();
  if (setpriv.empty() || getpwnam("nobody") == nullptr || getgrnam("nogroup") == nullptr)
    GTEST_SKIP() << "no setpriv or no user nobody: access denied shown by injected faults only";
  // A copy of this program where nobody may run it.
  std::string self = Host("tree/test_copy");
  {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::ofstream(self, std::ios::binary) << in.rdbuf();
  }
  chmod(self.c_str(), 0755);
  setenv(kDirVariable, dir.c_str(), 1);
  const char* argv[] = {setpriv.c_str(), "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                        self.c_str(),    "--gtest_filter=DosAccessChild.*", nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, setpriv.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ);
  unsetenv(kDirVariable);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the checks as nobody failed";
  EXPECT_EQ(ReadHost("tree/open/ran"), "checked");
  restore();
}

}  // namespace
