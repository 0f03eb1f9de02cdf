// Find first / find next: masks as DOS compares them, normal files only, a stable order, and
// the 43-byte area the editor reads the name from.
#include "dos_fixture.h"

namespace {

using Names = std::vector<std::string>;

TEST_F(DosTest, FindMasks) {
  for (const char* name : {"letter.txt", "LIST.TXT", "notes.doc", "README", "a.b", "Zeta.txt"})
    WriteHost(name, "x");
  MakeDir("subdir");
  // A directory whose name fits *.TXT, so the mask alone cannot keep it out of a search with
  // attribute 0.
  MakeDir("sub.txt");
  WriteHost(".hidden.txt", "x");
  WriteHost("subdir/inner.txt", "x");
  symlink(Host("letter.txt").c_str(), Host("link.txt").c_str());
  // A link to nothing is never listed, while the link to letter.txt counts as a normal file.
  symlink(Host("missing").c_str(), Host("dangling.txt").c_str());

  // Code is the result of find first alone; the kDosNoMoreFiles that ends a successful listing is
  // not reported. "*" has no extension part, so it finds only README.
  struct Case {
    std::string Mask;
    int Code;
    Names Found;
  } cases[] = {
      {"*.*", 0, {"A.B", "LETTER.TXT", "LINK.TXT", "LIST.TXT", "NOTES.DOC", "README", "ZETA.TXT"}},
      {Dos("*.TXT"), 0, {"LETTER.TXT", "LINK.TXT", "LIST.TXT", "ZETA.TXT"}},
      {"*", 0, {"README"}},
      {"L*.*", 0, {"LETTER.TXT", "LINK.TXT", "LIST.TXT"}},
      {"L??T.TXT", 0, {"LIST.TXT"}},
      {"?.*", 0, {"A.B"}},
      {"readme", 0, {"README"}},
      {"SUBDIR\\*.*", 0, {"INNER.TXT"}},
      {"C:SUBDIR\\*.*", 0, {"INNER.TXT"}},
      {"*.XYZ", kDosNoMoreFiles, {}},
      {"NOSUCH\\*.*", kDosPathNotFound, {}},
      {"A:*.*", kDosInvalidDrive, {}},
  };
  for (const Case& c : cases) {
    int code = -1;
    EXPECT_EQ(Find(c.Mask, 0, &code), c.Found) << c.Mask;
    EXPECT_EQ(code, c.Code) << c.Mask;
  }
  // Asked for, directories and hidden files come too.
  EXPECT_EQ(Find("S*.*", 0x10), (Names{"SUB.TXT", "SUBDIR"}));
  // The four normal files plus .hidden.txt; the directory SUB.TXT needs 0x10 and stays out.
  EXPECT_EQ(Find("*.TXT", 0x02).size(), 5u);
}

TEST_F(DosTest, FindAreaHoldsNameSizeAndAttribute) {
  WriteHost("twelve.txt", "0123456789ab");
  DosFindArea dta;
  ASSERT_EQ(DosFindFirst("TWELVE.*", 0, dta), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dta.Bytes + 30)), "TWELVE.TXT");
  // The low byte of the size, enough for 12 bytes.
  EXPECT_EQ(dta.Bytes[26], 12);
  EXPECT_EQ(dta.Bytes[21] & 0x10, 0);
  EXPECT_EQ(DosFindNext(dta), kDosNoMoreFiles);
  // A finished search must keep giving the same code when asked again.
  EXPECT_EQ(DosFindNext(dta), kDosNoMoreFiles);
}

TEST_F(DosTest, SearchesRunSideBySide) {
  for (const char* name : {"a1.txt", "a2.txt", "b1.txt", "b2.txt"}) WriteHost(name, "x");
  DosFindArea a, b;
  ASSERT_EQ(DosFindFirst("A*.TXT", 0, a), 0);
  // Starting b between a's two calls shows that each search keeps its position in its own area.
  ASSERT_EQ(DosFindFirst("B*.TXT", 0, b), 0);
  ASSERT_EQ(DosFindNext(a), 0);
  ASSERT_EQ(DosFindNext(b), 0);
  EXPECT_EQ(DosFoundName(a), "A2.TXT");
  EXPECT_EQ(DosFoundName(b), "B2.TXT");
}

}  // namespace
