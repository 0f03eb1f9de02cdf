// The emergency file's places in the DOS layer: host paths for the line that names the file,
// and the last places (home and temporary directory) in DOS form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dos_fixture.h"
#include "platform/pc.h"
#include "platform/dos_paths.h"

namespace {

TEST_F(DosTest, TheHostPathOfADosNameIsInTheEditorsBytes) {
  ASSERT_EQ(mkdir(Host("Счёт").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Host("x\xC3y").c_str(), 0755), 0);
  WriteHost("Letter.txt", "x");
  WriteHost("Счёт/Letter.txt", "x");
  WriteHost("x\xC3y/Letter.txt", "x");
  struct Case {
    const char* Name;
    std::string Dos;
    std::string Host;
  } cases[] = {
      {"an existing name in its own case", Dos("LETTER.TXT"), Host("Letter.txt")},
      {"a new name in lower case", Dos("NEW.SAV"), Host("new.sav")},
      // С, ч, ё, т as the editor's codes: what the console turns back into the same letters.
      {"a directory with a Russian name", HostToDos(Host("Счёт/Letter.txt")),
       root_ + "/\x92\xe9\xa7\xe4/Letter.txt"},
      // A byte that starts a character the next one breaks off: "?", and the next one kept.
      {"a directory whose name is no UTF-8", HostToDos(Host("x\xC3y/Letter.txt")), root_ + "/x?y/Letter.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(DosHostPath(c.Dos), c.Host) << c.Name;
}

TEST_F(DosTest, HomeAndTemporaryDirectoryInDosForm) {
  ASSERT_EQ(mkdir(Host("home").c_str(), 0755), 0);
  const char* oldHome = std::getenv("HOME");
  const char* oldTmp = std::getenv("TMPDIR");
  std::string savedHome = oldHome ? oldHome : "", savedTmp = oldTmp ? oldTmp : "";
  setenv("HOME", Host("home").c_str(), 1);
  setenv("TMPDIR", Host("missing").c_str(), 1);
  EXPECT_EQ(DosHostPath(DosHomeDir()), Host("home"));
  EXPECT_EQ(DosHostPath(DosTempDir()), "/tmp") << "a TMPDIR that is no directory";
  unsetenv("HOME");
  EXPECT_EQ(DosHomeDir(), "");
  oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
  oldTmp ? setenv("TMPDIR", savedTmp.c_str(), 1) : unsetenv("TMPDIR");
}

}  // namespace
