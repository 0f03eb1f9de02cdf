// DOS paths on the Linux file system: C: as the root, case-insensitive names, lower-case
// creation, 8.3 aliases, the C:\YORLA\ mount, the current directory and host-form parameters.
#include "platform/dos_names.h"
#include "dos_fixture.h"

namespace {

TEST(DosNames, ValidNamesAndAliases) {
  struct Case {
    const char* Name;
    bool Valid;
  } cases[] = {{"LETTER.TXT", true}, {"A", true},        {"MAKEFILE", true}, {"~YR1A2B3.TMP", true},
               {"LETTER.TEXT", false}, {"LONGERNAME", false}, {"A B.TXT", false}, {"A.B.C", false},
               {".PROFILE", false},  {"X.", false},        {"A+B", false},     {"letter.txt", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValid83(c.Name), c.Valid) << c.Name;

  struct Alias {
    const char* Host;
    int N;
    const char* Alias;
  } aliases[] = {{"Long name.text", 1, "LONGNA~1.TEX"}, {"report.txt", 2, "REPORT~2.TXT"},
                 {"CMakeLists.txt", 12, "CMAKE~12.TXT"}, {".bashrc", 1, "BASHRC~1"},
                 {"a+b c", 1, "A_BC~1"},                 {"...", 3, "_~3"}};
  for (const Alias& a : aliases) EXPECT_EQ(MakeAlias(a.Host, a.N), a.Alias) << a.Host;
}

TEST(DosNames, MasksCompareAsDosDoes) {
  struct Case {
    const char* Mask;
    const char* Name;
    bool Match;
  } cases[] = {{"*.*", "LETTER.TXT", true}, {"*.*", "README", true},       {"*", "README", true},
               {"*", "LETTER.TXT", false},  {"*.TXT", "LETTER.TXT", true}, {"L*.T?T", "LETTER.TXT", true},
               {"L?.*", "LETTER.TXT", false}, {"?????", "ABC", true},      {"*.t*", "A.TXT", true},
               {"LETTER.TXT", "LETTER.TXT", true}, {"LETTER", "LETTER.TXT", false}};
  for (const Case& c : cases)
    EXPECT_EQ(FcbMatches(ToFcb(c.Mask), ToFcb(c.Name)), c.Match) << c.Mask << " " << c.Name;
}

TEST_F(DosTest, StartDirectoryIsTheHostPathOnDriveC) {
  // /tmp/dXXXXXX: a name of 7 characters, so it shows in capitals.
  std::string expect = "C:\\TMP\\" + AsciiUpper(root_.substr(5));
  EXPECT_EQ(cwd_, expect);
  std::string dir;
  EXPECT_EQ(DosGetCurDir(3, dir), 0);
  EXPECT_EQ(dir, expect);
  EXPECT_EQ(DosGetCurDir(4, dir), kDosInvalidDrive);
}

TEST_F(DosTest, NamesMatchInAnyCaseAndNewNamesAreLowerCase) {
  WriteHost("letter.txt", "lower");
  MakeDir("Sub");
  WriteHost("Sub/Mixed.Txt", "mixed");
  EXPECT_EQ(ReadDos(Dos("LETTER.TXT")), "lower");
  EXPECT_EQ(ReadDos("letter.TXT"), "lower");
  EXPECT_EQ(ReadDos("SUB\\MIXED.TXT"), "mixed");
  EXPECT_EQ(ReadDos("C:sub/mixed.txt"), "mixed");

  EXPECT_EQ(WriteDos(Dos("SUB\\NEW.TXT"), "new"), 0);
  EXPECT_EQ(ReadHost("Sub/new.txt"), "new");
  // Creating an existing name in another case truncates that file, it makes no second one.
  EXPECT_EQ(WriteDos("SUB\\MIXED.TXT", "again"), 0);
  EXPECT_EQ(ReadHost("Sub/Mixed.Txt"), "again");
  EXPECT_FALSE(HostExists("Sub/mixed.txt"));
}

TEST_F(DosTest, NamesThatAreNot83GetStableAliasesThatOpenThem) {
  WriteHost("Long name.text", "long");
  WriteHost("Report.TXT", "upper");
  WriteHost("report.txt", "lower");
  WriteHost("README", "readme");
  WriteHost(".hidden", "h");
  MakeDir("Some Directory");
  WriteHost("Some Directory/inner.txt", "inner");

  EXPECT_EQ(Find(Dos("*.*")),
            (std::vector<std::string>{"LONGNA~1.TEX", "README", "REPORT~1.TXT", "REPORT~2.TXT"}));
  EXPECT_EQ(ReadDos(Dos("LONGNA~1.TEX")), "long");
  EXPECT_EQ(ReadDos(Dos("REPORT~1.TXT")), "upper");  // "Report.TXT" sorts first
  EXPECT_EQ(ReadDos(Dos("REPORT~2.TXT")), "lower");
  EXPECT_EQ(ReadDos(Dos("Long name.text")), "long");  // a long name typed in full
  EXPECT_EQ(ReadDos("SOMEDI~1\\INNER.TXT"), "inner");

  // A new long name takes the next number; the aliases handed out stay as they are.
  WriteHost("Long nap.text", "nap");
  WriteHost("Long nab.text", "nab");  // sorts before "Long name.text"
  EXPECT_EQ(Find(Dos("LONG*.*")),
            (std::vector<std::string>{"LONGNA~1.TEX", "LONGNA~2.TEX", "LONGNA~3.TEX"}));
  EXPECT_EQ(ReadDos(Dos("LONGNA~1.TEX")), "long");
  EXPECT_EQ(ReadDos(Dos("LONGNA~2.TEX")), "nab");
  EXPECT_EQ(ReadDos(Dos("LONGNA~3.TEX")), "nap");

  ASSERT_EQ(DosChDir("Some Directory"), 0);
  std::string dir;
  ASSERT_EQ(DosGetCurDir(0, dir), 0);
  EXPECT_EQ(dir, cwd_ + "\\SOMEDI~1");
}

TEST_F(DosTest, ProgramDirectoryIsMountedAsYorla) {
  WriteHost("prog/yorla.msg", "messages");
  WriteHost("prog/yorla.exe", "shadowed");
  EXPECT_EQ(ReadDos("C:\\YORLA\\YORLA.EXE"), "program image");
  EXPECT_EQ(ReadDos("\\yorla\\yorla.msg"), "messages");
  EXPECT_EQ(Find("C:\\YORLA\\*.*"), (std::vector<std::string>{"YORLA.EXE", "YORLA.MSG"}));

  ASSERT_EQ(DosChDir("C:\\YORLA"), 0);
  std::string dir;
  ASSERT_EQ(DosGetCurDir(0, dir), 0);
  EXPECT_EQ(dir, "C:\\YORLA");
  EXPECT_EQ(ReadDos("YORLA.EXE"), "program image");
  ASSERT_EQ(DosChDir(".."), 0);
  ASSERT_EQ(DosGetCurDir(0, dir), 0);
  EXPECT_EQ(dir, "C:\\");
  EXPECT_EQ(ReadDos("YORLA\\YORLA.MSG"), "messages");
  // The mount and the program file are not renamed or deleted from under the program.
  EXPECT_EQ(DosDelete("C:\\YORLA\\YORLA.EXE"), kDosAccessDenied);
  EXPECT_EQ(DosRename("C:\\YORLA", "C:\\OTHER"), kDosAccessDenied);
}

TEST_F(DosTest, ChangeDirectory) {
  MakeDir("a");
  MakeDir("a/b");
  WriteHost("a/b/f.txt", "f");
  struct Step {
    const char* Path;
    int Code;
    const char* Dir;  // relative to the start directory, "" itself, "/" the root
  } steps[] = {{"A\\B", 0, "\\A\\B"},
               {"..", 0, "\\A"},
               {".", 0, "\\A"},
               {"C:B", 0, "\\A\\B"},
               {"\\", 0, "/"},
               {"..", 0, "/"},
               {"D:\\", kDosInvalidDrive, "/"},
               {"NOWHERE", kDosPathNotFound, "/"},
               {"C:", 0, "/"},
               {"", kDosPathNotFound, "/"}};
  for (const Step& s : steps) {
    EXPECT_EQ(DosChDir(s.Path), s.Code) << s.Path;
    std::string dir;
    ASSERT_EQ(DosGetCurDir(0, dir), 0);
    EXPECT_EQ(dir, std::string(s.Dir) == "/" ? "C:\\" : cwd_ + s.Dir) << s.Path;
  }
  ASSERT_EQ(DosChDir(cwd_ + "\\A\\B\\"), 0);  // a trailing backslash too
  EXPECT_EQ(ReadDos("F.TXT"), "f");
  EXPECT_EQ(DosChDir(cwd_ + "\\A\\B\\F.TXT"), kDosPathNotFound);  // a file is no directory
}

TEST_F(DosTest, ResultCodesForMissingFilesPathsAndDrives) {
  MakeDir("dir");
  WriteHost("file.txt", "x");
  DosHandle h = kNoHandle;
  struct Case {
    std::string Path;
    int Open, Create;
  } cases[] = {
      {Dos("NOSUCH.TXT"), kDosFileNotFound, 0},
      {Dos("NODIR\\X.TXT"), kDosPathNotFound, kDosPathNotFound},
      {"A:\\X.TXT", kDosInvalidDrive, kDosInvalidDrive},
      {Dos("FILE.TXT\\X.TXT"), kDosPathNotFound, kDosPathNotFound},
      {Dos("DIR"), kDosAccessDenied, kDosAccessDenied},
      {Dos("BAD*.TXT"), kDosFileNotFound, kDosPathNotFound},
  };
  EXPECT_EQ(DosDelete(Dos("NOSUCH.TXT")), kDosFileNotFound);
  EXPECT_EQ(DosRename(Dos("NOSUCH.TXT"), "Y.TXT"), kDosFileNotFound);
  EXPECT_EQ(DosRename(Dos("NODIR\\X"), "Y.TXT"), kDosPathNotFound);
  EXPECT_EQ(DosDelete(Dos("DIR")), kDosAccessDenied);
  for (const Case& c : cases) {
    EXPECT_EQ(DosOpen(c.Path, kOpenReadWrite, h), c.Open) << c.Path;
    if (h != kNoHandle) DosClose(h);
    EXPECT_EQ(DosCreate(c.Path, h), c.Create) << c.Path;
    if (h != kNoHandle) DosClose(h);
  }
  EXPECT_EQ(ReadHost("nosuch.txt"), "");  // created by the loop
}

// A derived name (a backup's, an emergency file's) is the file's own host name with another
// extension, whatever alias or spelling named the file; a new one is made under exactly that
// name, and an unrelated file sharing an alias is never it.
TEST_F(DosTest, DerivedNamesComeFromTheHostName) {
  WriteHost("chapter notes.bak", "notes");
  WriteHost("chapter one.txt", "one");
  WriteHost("LETTER.TXT", "upper");
  WriteHost("archive.tar.gz", "gz");
  WriteHost(".profile", "p");
  WriteHost("old.bak", "b");
  struct Case {
    const char* Named;    // as the file is named
    const char* Derived;  // the host name made, "" for none
  } cases[] = {{"CHAPTE~1.TXT", "chapter one.bak"}, {"Chapter One.TXT", "chapter one.bak"},
               {"LETTER.TXT", "LETTER.BAK"},        {"ARCHIV~1.GZ", "archive.tar.bak"},
               {"PROFIL~1", ".profile.bak"},        {"OLD.BAK", ""},
               {"NEW.TXT", "new.bak"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Named);
    std::string derived = DosDerivedName(Dos(c.Named), "BAK");
    if (*c.Derived == 0) {
      EXPECT_EQ(derived, "");
      continue;
    }
    ASSERT_EQ(WriteDos(derived, "made"), 0) << derived;
    EXPECT_EQ(ReadHost(c.Derived), "made");
    unlink(Host(c.Derived).c_str());
  }
  EXPECT_EQ(ReadHost("chapter notes.bak"), "notes");
}

TEST_F(DosTest, ParametersInHostFormArriveInDosForm) {
  WriteHost("x.txt", "x");
  WriteHost("Long name.text", "l");
  MakeDir("sub");
  Configure({root_ + "/x.txt", "../x.txt", "sub/../Long name.text", "/C", "letter.txt",
             root_ + "/new file.txt", root_ + "/sub/../x.txt"});
  std::vector<std::string> got;
  for (int i = 1; i <= DosParamCount(); ++i) got.push_back(DosParam(i));
  // A new file after ".." is named in full through the directory the kernel finds there.
  std::string parent = cwd_.substr(0, cwd_.rfind('\\'));
  EXPECT_EQ(got, (std::vector<std::string>{cwd_ + "\\X.TXT", parent + "\\x.txt", cwd_ + "\\LONGNA~1.TEX",
                                           "/C", "letter.txt", cwd_ + "\\new file.txt",
                                           cwd_ + "\\X.TXT"}));
  EXPECT_EQ(DosParam(0), "");
  EXPECT_EQ(DosParam(8), "");
  // The aliases handed over are the ones the directory shows.
  EXPECT_EQ(ReadDos(DosParam(3)), "l");
}

}  // namespace
