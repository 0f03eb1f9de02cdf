// The personal word list against what may lie in its place: a FIFO or a device (never waited on
// nor read without end), a list too long to read whole, root working in another user's HOME
// (owner, group and mode kept; a link the user planted not followed), and two sessions adding
// at the same moment (both words kept). The hanging and flooding cases run in a child with a
// time and memory limit, as an ordinary user when the tests run as root.
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "platform/spell_files.h"
#include "spell_fixture.h"
#include "support/file_owner.h"
#include "ui/message_numbers.h"

namespace {

using namespace spell_test;
namespace fs = std::filesystem;

constexpr int kChildSeconds = 10;
constexpr rlim_t kChildMemory = rlim_t{2} << 30;

// Runs `body` in a child process (as nobody when `asNobody` and the tests run as root) that is
// ended after kChildSeconds and may not use more than kChildMemory: true when it ended by itself
// with exit code 0.
bool InChild(const std::function<bool()>& body, bool asNobody) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(kChildSeconds);
    const rlimit limit{kChildMemory, kChildMemory};
    setrlimit(RLIMIT_AS, &limit);
    if (asNobody && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
         setresuid(kNobody, kNobody, kNobody) != 0)) {
      _exit(3);
    }
    // The child never returns into the test program (an exception included: it would run the
    // remaining tests a second time).
    try {
      _exit(body() ? 0 : 1);
    } catch (...) {
      _exit(2);
    }
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The test's directory handed to nobody, so a child that has become nobody can work in it.
void GiveToNobody(const SpellFiles& files) {
  if (geteuid() != 0) return;
  for (auto& e : fs::recursive_directory_iterator(files.Dir().Path())) {
    (void)lchown(e.path().c_str(), kNobody, kNogroup);
  }
  (void)chown(files.Dir().Path().c_str(), kNobody, kNogroup);
}

// What a spelling command meets with `place` (made by `make`) where the list should be: the
// messages said once, then whether a word can be added; none of it may wait or read for ever.
struct PlaceCase {
  const char* Name;
  std::function<void(const std::string& list)> Make;
};

TEST(WordListPlace, NoPlainFileIsWaitedOnOrReadWithoutEnd) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under the address-space limit of the child";
#endif
  const PlaceCase cases[] = {
      {"a FIFO", [](const std::string& list) { ASSERT_EQ(mkfifo(list.c_str(), 0644), 0); }},
      {"a link to /dev/zero", [](const std::string& list) { fs::create_symlink("/dev/zero", list); }},
      {"a directory", [](const std::string& list) { fs::create_directory(list); }},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SpellFiles files;
    fs::create_directories(files.Dir() / "data/yorla");
    c.Make(files.Dir() / "data/yorla/words");
    GiveToNobody(files);
    EXPECT_TRUE(InChild([] {
      const bool read = StartSpelling() == kMsgWordListNotPlain && StartSpelling() == 0;
      const bool refused = AddPersonalWord("asdf") == kMsgWordListNotPlain;
      return read && refused && WordKnown("asdf");  // ignored for the run all the same
    }, true)) << "hung, flooded, or said something else";
  }
}

TEST(WordListPlace, ALongListIsReadInPartAndSaysSo) {
  SpellFiles files;
  std::string list = "yorla\n";
  while (list.size() <= kMaxWordListBytes) list += "qwertyuiop\n";
  list += "beyond\n";
  files.SetWordList(list);
  EXPECT_EQ(StartSpelling(), kMsgWordListTooLong);
  EXPECT_EQ(StartSpelling(), 0);
  EXPECT_TRUE(WordKnown("yorla"));
  EXPECT_FALSE(WordKnown("beyond"));
  // A word added goes at the end of the whole list, which stays as it was before it.
  EXPECT_EQ(AddPersonalWord("asdf"), 0);
  EXPECT_EQ(files.WordList(), list + "asdf\n");
}

// Root with a HOME that is another user's (sudo keeping HOME): the list stays the user's.
class RootInAnotherHome : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, working in another user's HOME";
    GiveToNobody(files_);
    chmod(files_.Dir().Path().c_str(), 0755);
  }
  std::string Data(const std::string& rel) const { return files_.Dir() / ("data/" + rel); }
  SpellFiles files_;
};

TEST_F(RootInAnotherHome, TheListKeepsItsOwnerGroupAndMode) {
  files_.SetWordList("kept\n");
  for (const char* p : {"data", "data/yorla", "data/yorla/words"}) {
    ASSERT_EQ(chown((files_.Dir() / p).c_str(), kNobody, kNogroup), 0);
  }
  chmod(Data("yorla/words").c_str(), 0640);
  EXPECT_EQ(AddPersonalWord("asdf"), 0);
  EXPECT_EQ(files_.WordList(), "kept\nasdf\n");
  EXPECT_EQ(OwnerOf(Data("yorla/words")), (Owner{kNobody, kNogroup, 0640}));
}

TEST_F(RootInAnotherHome, ANewListAndItsDirectoryAreTheUsers) {
  fs::create_directories(Data(""));
  ASSERT_EQ(chown(Data("").c_str(), kNobody, kNogroup), 0);
  EXPECT_EQ(AddPersonalWord("asdf"), 0);
  EXPECT_EQ(files_.WordList(), "asdf\n");
  EXPECT_EQ(OwnerOf(Data("yorla")).Uid, kNobody);
  EXPECT_EQ(OwnerOf(Data("yorla")).Gid, kNogroup);
  EXPECT_EQ(OwnerOf(Data("yorla/words")).Uid, kNobody);
  EXPECT_EQ(OwnerOf(Data("yorla/words")).Gid, kNogroup);
}

TEST_F(RootInAnotherHome, ALinkTheUserPlantedIsNotFollowed) {
  // A file only root may read or write, and the user's link to it where the list should be.
  files_.Dir().Write("secret", "root only\n");
  const std::string secret = files_.Dir() / "secret";
  ASSERT_EQ(chown(secret.c_str(), 0, 0), 0);
  chmod(secret.c_str(), 0600);
  fs::create_directories(Data("yorla"));
  fs::create_symlink(secret, Data("yorla/words"));
  for (const char* p : {"data", "data/yorla", "data/yorla/words"}) {
    ASSERT_EQ(lchown((files_.Dir() / p).c_str(), kNobody, kNogroup), 0);
  }
  EXPECT_EQ(StartSpelling(), kMsgWordListNotPlain);
  EXPECT_FALSE(WordKnown("only"));  // nothing read through it
  EXPECT_EQ(AddPersonalWord("asdf"), kMsgWordListNotPlain);
  EXPECT_EQ(ReadHostFile(secret), "root only\n");
  EXPECT_EQ(OwnerOf(secret), (Owner{0, 0, 0600}));
  EXPECT_TRUE(fs::is_symlink(Data("yorla/words")));
}

TEST_F(RootInAnotherHome, ALinkedDirectoryOnTheWayIsNotFollowed) {
  fs::create_directories(files_.Dir() / "rootdir");
  files_.Dir().Write("rootdir/words", "root only\n");
  fs::create_directories(Data(""));
  fs::create_directory_symlink(files_.Dir() / "rootdir", Data("yorla"));
  ASSERT_EQ(lchown(Data("yorla").c_str(), kNobody, kNogroup), 0);
  EXPECT_EQ(AddPersonalWord("asdf"), kMsgWordListNotPlain);
  EXPECT_EQ(files_.Dir().Read("rootdir/words"), "root only\n");
}

// Two sessions adding words at the same moment: every word of both is kept.
TEST(WordListSessions, AddingAtTheSameMomentLosesNoWord) {
  SpellFiles files;
  files.SetWordList("kept\n");
  constexpr int kWords = 60;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (const char* session : {"a", "b"}) {
    const pid_t child = fork();
    if (child == 0) {
      close(go[1]);
      char byte;
      (void)!read(go[0], &byte, 1);  // both start together
      for (int i = 0; i < kWords; ++i) {
        if (HostAppendWordList(std::string(session) + std::to_string(i)) != 0) _exit(1);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  close(go[0]);
  close(go[1]);  // the end of the pipe wakes both
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> words;
  std::istringstream in(files.WordList());
  for (std::string w; std::getline(in, w);) words.insert(w);
  EXPECT_EQ(words.size(), 1u + 2 * kWords);
  EXPECT_EQ(words.count("kept"), 1u);
  EXPECT_EQ(words.count(std::string("a").append(std::to_string(kWords - 1))), 1u);
  EXPECT_EQ(words.count("b0"), 1u);
}

}  // namespace
