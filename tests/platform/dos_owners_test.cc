// What a save leaves behind and who owns it: replacements and copies beside a file keep its owner
// and group where this user may, never carry set-ID bits they may not, and are never more open
// than the file; device nodes are no files; a killed save leaves nothing; the last step of a
// file that must not replace one is exclusive; links and search-only directories on the way.
#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstdlib>

#include "dos_fixture.h"
#include "platform/dos_names.h"
#include "support/file_owner.h"

namespace {

constexpr const char* kDirVariable = "YORLA_DOS_OWNERS_DIR";
void MakeFile(const std::string& host, const Owner& o) {
  std::ofstream(host) << "original";
  ASSERT_EQ(chown(host.c_str(), o.Uid, o.Gid), 0);
  ASSERT_EQ(chmod(host.c_str(), o.Mode), 0);
}

// Writes bytes to a new file beside target (with the access of model) and puts it in place.
int SaveBeside(const std::string& target, const std::string& bytes, const std::string& model = "") {
  DosHandle h = kNoHandle;
  std::string temp;
  int rc = DosCreateBeside(target, h, temp, model);
  if (rc != 0) return rc;
  int32_t done = 0;
  rc = DosWrite(h, bytes.data(), static_cast<int32_t>(bytes.size()), done);
  int closed = DosClose(h);
  if (rc == 0) rc = closed;
  if (rc == 0) rc = DosReplace(temp, target);
  if (rc != 0) DosDelete(temp);
  return rc;
}

std::vector<std::string> HostNames(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the tests of `filter` in a copy of this program as the user nobody (in group `group`
// too, when it is not empty), with kDirVariable naming dir. "" when they passed, else why not.
std::string RunAsNobody(const std::string& dir, const std::string& filter, const std::string& group = "") {
  std::string copy = dir + "/test_copy";
  {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::ofstream(copy, std::ios::binary) << in.rdbuf();
  }
  chmod(copy.c_str(), 0755);
  std::string groups = group.empty() ? "--clear-groups" : "--groups=" + group;
  std::string log = dir + "/log";
  std::string command = std::string(kDirVariable) + "='" + dir + "' setpriv --reuid=65534 --regid=65534 " +
                        groups + " '" + copy + "' --gtest_filter='" + filter + "' > '" + log + "' 2>&1";
  int rc = std::system(command.c_str());
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  unlink(copy.c_str());
  unlink(log.c_str());
  // A filter that ran nothing passes too: the child's checks must have run.
  return rc == 0 && text.find("[       OK ]") != std::string::npos ? "" : "as nobody:\n" + text;
}

bool CanRunAsNobody() { return geteuid() == 0 && std::system("command -v setpriv > /dev/null") == 0; }

// Root keeps the owner and group of every file it saves or copies, so the bits stay too: a
// setuid program of nobody's saved by root never leaves a root-owned setuid copy.
TEST_F(DosTest, RootKeepsOwnerGroupAndBitsOfReplacementsAndCopies) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root (owners of other users)";
  const Owner cases[] = {{kNobody, kNogroup, 04755}, {kNobody, kNogroup, 02750},
                         {kNobody, kNogroup, 0600},  {kNobody, 0, 01644}};
  for (bool named : {false, true}) {
    for (const Owner& o : cases) {
      SCOPED_TRACE(::testing::Message() << o << (named ? " named" : " unnamed"));
      DosFaults().NamedTempFiles = named;
      MakeFile(Host("prog.txt"), o);
      ASSERT_EQ(SaveBeside(Dos("PROG.TXT"), "saved"), 0);
      EXPECT_EQ(OwnerOf(Host("prog.txt")), o);
      EXPECT_EQ(ReadHost("prog.txt"), "saved");
      unlink(Host("prog.bak").c_str());
      ASSERT_EQ(SaveBeside(Dos("PROG.BAK"), "copy", Dos("PROG.TXT")), 0);
      EXPECT_EQ(OwnerOf(Host("prog.bak")), o);
      // An earlier copy of other access takes the file's.
      chmod(Host("prog.bak").c_str(), 0666);
      ASSERT_EQ(SaveBeside(Dos("PROG.BAK"), "copy", Dos("PROG.TXT")), 0);
      EXPECT_EQ(OwnerOf(Host("prog.bak")), o);
      EXPECT_EQ(HostNames(root_), (std::vector<std::string>{"prog", "prog.bak", "prog.txt"}));
    }
  }
}

// As nobody: the files of tree/, owned by root, that nobody may write.
struct UserCase {
  const char* Name;
  Owner Before;  // the group -1: the group nobody is made a member of
  Owner After;   // of the replacement and of a copy made with it as the model
};
constexpr gid_t kMemberGroup = static_cast<gid_t>(-1);
const UserCase kUserCases[] = {
    // neither owner nor group kept: no set-ID or sticky bit
    {"setid.txt", {0, 0, 06777}, {kNobody, kNogroup, 0777}},
    {"sticky.txt", {0, 0, 01666}, {kNobody, kNogroup, 0666}},
    // the group kept (nobody is a member): its bits too, the set-ID bits not (the owner is not)
    {"group.txt", {0, kMemberGroup, 02770}, {kNobody, kMemberGroup, 0770}},
    // the group not kept: its bits no more than others have
    {"others.txt", {0, 0, 0642}, {kNobody, kNogroup, 0602}},
};

gid_t MemberGroup() {
  const group* g = getgrnam("src");
  return g != nullptr ? g->gr_gid : 40;
}

TEST(DosOwnersChild, AnOrdinaryUserDropsWhatItCannotKeep) {
  const char* dir = std::getenv(kDirVariable);
  if (dir == nullptr) GTEST_SKIP() << "runs inside DosOwners.AnOrdinaryUserDropsWhatItCannotKeep";
  std::string tree = std::string(dir) + "/tree";
  DosConfigure(tree, tree, tree + "/none", {});
  std::string cwd;
  ASSERT_EQ(DosGetCurDir(0, cwd), 0);
  for (const UserCase& c : kUserCases) {
    SCOPED_TRACE(c.Name);
    Owner after = c.After;
    if (after.Gid == kMemberGroup) after.Gid = MemberGroup();
    std::string name = AsciiUpper(c.Name);
    // A copy of the file (as a backup is made), then the file itself saved.
    ASSERT_EQ(SaveBeside(cwd + "\\COPY\\" + name, "copy", cwd + "\\" + name), 0);
    EXPECT_EQ(OwnerOf(tree + "/copy/" + c.Name), after);
    ASSERT_EQ(SaveBeside(cwd + "\\" + name, "saved"), 0);
    EXPECT_EQ(OwnerOf(tree + "/" + c.Name), after);
  }
  // The file a crash writes beside root's 0642 file: nobody's group gets no more than others.
  DosPrepareCrashFile(cwd + "\\CRASH.TXT", cwd);
  char path[4096];
  int h = DosCrashCreate(path, sizeof path);
  ASSERT_GE(h, 0);
  EXPECT_TRUE(DosCrashClose(h));
  EXPECT_EQ(std::string(path), tree + "/crash.sav");
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(OwnerOf(tree + "/crash.sav"), (Owner{kNobody, kNogroup, static_cast<mode_t>(0602 & ~mask)}));
}

TEST(DosOwners, AnOrdinaryUserDropsWhatItCannotKeep) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "needs root and setpriv to make files nobody may write but not own";
  char tmpl[] = "/tmp/downXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  chmod(dir.c_str(), 0755);
  std::string tree = dir + "/tree";
  mkdir(tree.c_str(), 0777);
  chmod(tree.c_str(), 0777);
  mkdir((tree + "/copy").c_str(), 0777);
  chmod((tree + "/copy").c_str(), 0777);
  for (const UserCase& c : kUserCases) {
    Owner before = c.Before;
    if (before.Gid == kMemberGroup) before.Gid = MemberGroup();
    MakeFile(tree + "/" + c.Name, before);
  }
  MakeFile(tree + "/crash.txt", {0, 0, 0642});
  EXPECT_EQ(RunAsNobody(dir, "DosOwnersChild.*", std::to_string(MemberGroup())), "");
  std::filesystem::remove_all(dir);
}

// Device nodes are no files: never read as text, never replaced by a save, never copied.
TEST_F(DosTest, DevicesFifosSocketsAndDirectoriesAreNoFiles) {
  bool devices = mknod(Host("zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0 &&
                 mknod(Host("disk").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;
  ASSERT_EQ(mkfifo(Host("pipe").c_str(), 0666), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  snprintf(addr.sun_path, sizeof addr.sun_path, "%s", Host("sock").c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(sock);
  MakeDir("dir");
  WriteHost("file.txt", "text");
  struct Case {
    const char* Name;
    int Kind;
  } cases[] = {{"ZERO", kEntryDevice}, {"DISK", kEntryDevice}, {"PIPE", kEntryFifo},
               {"SOCK", kEntrySocket}, {"DIR", kEntryDirectory}, {"FILE.TXT", 0}, {"NONE.TXT", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Kind == kEntryDevice && !devices) continue;
    EXPECT_EQ(DosKindOf(c.Name), c.Kind);
    if (c.Kind == 0) continue;
    DosHandle h = kNoHandle;
    EXPECT_EQ(DosOpen(c.Name, kOpenRead, h), kDosAccessDenied);
    EXPECT_EQ(DosOpen(c.Name, kOpenReadWrite, h), kDosAccessDenied);
    EXPECT_EQ(DosCreate(c.Name, h), kDosAccessDenied);
    std::string temp;
    EXPECT_EQ(DosCreateBeside(c.Name, h, temp), kDosAccessDenied);
    ASSERT_EQ(DosCreate("NEW.TMP", h), 0);
    DosClose(h);
    EXPECT_EQ(DosReplace("NEW.TMP", c.Name), kDosAccessDenied);
    DosDelete("NEW.TMP");
  }
  struct stat st;
  if (devices) {
    ASSERT_EQ(lstat(Host("zero").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  } else {
    std::cout << "[  NOTE    ] no device nodes made here (needs root): devices left out\n";
  }
}

// The file a crash writes is named after the file's own name, whatever alias named it, and has
// the file's owner (as root), group and bits; a second one takes the next name.
TEST_F(DosTest, ACrashFileIsNamedAndOwnedLikeTheFile) {
  WriteHost("Chapter One.TXT", "text");
  WriteHost("chapter notes.sav", "notes");
  Owner file{geteuid(), getegid(), 0640};
  if (geteuid() == 0) file = {kNobody, kNogroup, 0640};
  MakeFile(Host("Chapter One.TXT"), file);
  DosPrepareCrashFile(Dos("CHAPTE~1.TXT"), cwd_);
  for (const char* name : {"Chapter One.SAV", "Chapter One.SA1"}) {
    char path[4096];
    int h = DosCrashCreate(path, sizeof path);
    ASSERT_GE(h, 0);
    EXPECT_EQ(std::string(path), Host(name));
    EXPECT_TRUE(DosCrashWrite(h, "kept", 4));
    EXPECT_TRUE(DosCrashClose(h));
    EXPECT_EQ(OwnerOf(Host(name)), file) << name;
    EXPECT_EQ(ReadHost(name), "kept");
  }
  EXPECT_EQ(ReadHost("chapter notes.sav"), "notes");
}

// A save killed half-way (kill -9) leaves no file behind: the new file had no name yet.
TEST_F(DosTest, AKilledSaveLeavesNothingBehind) {
  WriteHost("big.txt", "old");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    DosHandle h = kNoHandle;
    std::string temp;
    if (DosCreateBeside(Dos("BIG.TXT"), h, temp) != 0) _exit(1);
    std::string chunk(1 << 20, 'x');
    int32_t done = 0;
    for (int i = 0; i < 16; ++i) DosWrite(h, chunk.data(), static_cast<int32_t>(chunk.size()), done);
    (void)!write(ready[1], "w", 1);
    for (;;) pause();
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(HostNames(root_), (std::vector<std::string>{"big.txt", "prog"}));
  EXPECT_EQ(ReadHost("big.txt"), "old");
}

// The last step of a file that must not replace one never does, not even of a file made a
// moment before: the second of two emergency files of one name is told so and takes another.
TEST_F(DosTest, PlacingANewFileNeverReplacesOne) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named" : "unnamed");
    Configure({});
    DosFaults().NamedTempFiles = named;
    ASSERT_EQ(symlink(Host("nowhere").c_str(), Host("link.sav").c_str()), 0);
    DosHandle first = kNoHandle, second = kNoHandle;
    std::string t1, t2;
    ASSERT_EQ(DosCreateBeside("LETTER.SAV", first, t1), 0);
    ASSERT_EQ(DosCreateBeside("LETTER.SAV", second, t2), 0);
    int32_t done = 0;
    DosWrite(first, "first", 5, done);
    DosWrite(second, "second", 6, done);
    ASSERT_EQ(DosClose(first), 0);
    ASSERT_EQ(DosClose(second), 0);
    EXPECT_EQ(DosPlaceNew(t1, "LETTER.SAV"), 0);
    EXPECT_EQ(DosPlaceNew(t2, "LETTER.SAV"), kDosFileExists);
    // A link, even one to nothing, is a name taken.
    EXPECT_EQ(DosPlaceNew(t2, "LINK.SAV"), kDosFileExists);
    EXPECT_EQ(DosPlaceNew(t2, "LETTER.SA1"), 0);
    EXPECT_EQ(ReadHost("letter.sav"), "first");
    EXPECT_EQ(ReadHost("letter.sa1"), "second");
    EXPECT_FALSE(HostExists("nowhere"));
    EXPECT_EQ(HostNames(root_), (std::vector<std::string>{"letter.sa1", "letter.sav", "link.sav", "prog"}));
    for (const char* n : {"letter.sa1", "letter.sav", "link.sav"}) unlink(Host(n).c_str());
  }
}

// A relative link with ".." inside a linked directory: the kernel finds the file in the linked
// directory's real parent, and the save replaces it there, leaving nothing beside.
TEST_F(DosTest, SavingThroughARelativeLinkInsideALinkedDirectory) {
  MakeDir("store");
  MakeDir("store/inner");
  MakeDir("work");
  WriteHost("store/shared.txt", "old");
  ASSERT_EQ(symlink("../shared.txt", Host("store/inner/link.txt").c_str()), 0);
  ASSERT_EQ(symlink("../store/inner", Host("work/linked").c_str()), 0);
  EXPECT_EQ(ReadDos("WORK\\LINKED\\LINK.TXT"), "old");
  for (bool named : {false, true}) {
    DosFaults().NamedTempFiles = named;
    ASSERT_EQ(SaveBeside("WORK\\LINKED\\LINK.TXT", named ? "named" : "unnamed"), 0);
    EXPECT_EQ(ReadHost("store/shared.txt"), named ? "named" : "unnamed");
  }
  struct stat st;
  ASSERT_EQ(lstat(Host("store/inner/link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(HostNames(Host("store")), (std::vector<std::string>{"inner", "shared.txt"}));
  EXPECT_EQ(HostNames(Host("work")), (std::vector<std::string>{"linked"}));
}

// A start directory whose parent may be searched but not listed (/home at 0711 above Ann): its
// files are found by their full path, a save there works, and so does a new file.
void CheckSearchOnlyParent(const std::string& ann) {
  DosConfigure(ann, ann, ann + "/none", {});
  std::string cwd;
  ASSERT_EQ(DosGetCurDir(0, cwd), 0);
  DosHandle h = kNoHandle;
  ASSERT_EQ(DosOpen(cwd + "\\LETTER.TXT", kOpenRead, h), 0);
  char buf[8];
  int32_t got = 0;
  EXPECT_EQ(DosRead(h, buf, sizeof buf, got), 0);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(got)), "dear");
  DosClose(h);
  EXPECT_EQ(SaveBeside(cwd + "\\LETTER.TXT", "saved"), 0);
  EXPECT_EQ(SaveBeside(cwd + "\\YORLA.SAV", "kept"), 0);
  // The start directory stays known when the current directory is another.
  ASSERT_EQ(DosChDir("C:\\"), 0);
  EXPECT_EQ(SaveBeside(cwd + "\\YORLA.SA1", "kept too"), 0);
  std::ifstream in(ann + "/letter.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "saved");
  EXPECT_EQ(HostNames(ann), (std::vector<std::string>{"letter.txt", "yorla.sa1", "yorla.sav"}));
}

TEST(DosSearchOnlyChild, Check) {
  const char* dir = std::getenv(kDirVariable);
  if (dir == nullptr) GTEST_SKIP() << "runs inside DosSearchOnly.ParentOfTheStartDirectory";
  CheckSearchOnlyParent(std::string(dir) + "/home/Ann");
}

TEST(DosSearchOnly, ParentOfTheStartDirectory) {
  char tmpl[] = "/tmp/dsrcXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  chmod(dir.c_str(), 0755);
  std::string home = dir + "/home", ann = home + "/Ann";
  mkdir(home.c_str(), 0755);
  mkdir(ann.c_str(), 0755);
  std::ofstream(ann + "/letter.txt") << "dear";
  if (geteuid() != 0) {
    chmod(home.c_str(), 0311);  // the owner too may search it but not list it
    CheckSearchOnlyParent(ann);
    chmod(home.c_str(), 0755);
  } else if (CanRunAsNobody()) {
    chown(ann.c_str(), kNobody, kNogroup);
    chown((ann + "/letter.txt").c_str(), kNobody, kNogroup);
    chmod(home.c_str(), 0711);
    EXPECT_EQ(RunAsNobody(dir, "DosSearchOnlyChild.*"), "");
  } else {
    GTEST_SKIP() << "root without setpriv: every directory can be listed";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
