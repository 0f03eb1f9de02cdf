// Root saving another user's file: the backup and the emergency file are that user's, with the
// file's bits, and a setuid program's backup is never a root-owned setuid copy.
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_commands.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "ui/dialogs.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

struct Owner {
  uid_t Uid;
  gid_t Gid;
  mode_t Mode;
  bool operator==(const Owner&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Owner& o) {
  return os << o.Uid << ":" << o.Gid << " " << std::oct << o.Mode << std::dec;
}
Owner OwnerOf(const std::string& host) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return {0, 0, 0};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

class RootSaves : public FilesDir {
 protected:
  RootSaves() { Args = {"prog.txt"}; }
};

TEST_F(RootSaves, BackupsAndEmergencyFilesBelongToTheFilesOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root (files of another user)";
  for (mode_t mode : {04755, 0600}) {
    SCOPED_TRACE(::testing::Message() << std::oct << mode);
    TearDown();
    SetUp();
    WriteHostFile(Host("prog.txt"), "old\r\n\x1a\x1a");
    ASSERT_EQ(chown(Host("prog.txt").c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(chmod(Host("prog.txt").c_str(), mode), 0);
    Owner theirs{kNobody, kNogroup, mode};
    StartProgram([] {
      OpenStartFile();
      ClearText();
      SetText({{"new"}});
      TextChanged = true;
      SaveFile();
      SetText({{"unsaved"}});
      TextChanged = true;
      WaitKey();
    });
    Pc->Settle();
    Pc->EndSession(1);  // a hang-up: the unsaved text goes to PROG.SAV
    EXPECT_EQ(Pc->Finish(), 1);
    EXPECT_EQ(OwnerOf(Host("prog.txt")), theirs);
    EXPECT_EQ(ReadHostFile(Host("prog.txt")), "new\x1a\x1a");
    EXPECT_EQ(OwnerOf(Host("prog.bak")), theirs);
    EXPECT_EQ(ReadHostFile(Host("prog.bak")), "old\r\n\x1a\x1a");
    EXPECT_EQ(OwnerOf(Host("prog.sav")), theirs);
  }
}

}  // namespace
