// The plan of the house: every include between the rooms of src/ follows docs/design.md, as
// tools/include_graph.py --check reads it. The checker itself is tried on small trees with a
// small page of their own: what it lets through, and what it refuses with which words.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace {

// The build has to pass the macro as a string literal; the script, the real page and the real tree
// are all found below this directory.
const std::string kSource = YORLA_SOURCE_DIR;

struct CheckResult {
  int Status;          // the checker's exit status
  std::string Output;  // what it printed
};

// Runs the checker through the shell and waits for it. The output goes to "out" in dir, beside a
// small tree's src/ and not below it, so it never becomes part of the tree being checked.
CheckResult RunCheck(const std::string& page, const std::string& src, const TempDir& dir) {
  // "/" binds tighter than "+", so dir / "out" is joined first. 2>&1 must stand after the file
  // redirection, or the error stream would miss the file.
  const std::string command = "python3 '" + kSource + "/tools/include_graph.py' --check '" +
                              page + "' '" + src + "' >'" + dir / "out" + "' 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit with 1 comes back as
  // 256. -1 stands for a shell that did not exit normally; it equals neither 0 nor 1, so each
  // expectation on Status then fails.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Read("out")};
}

TEST(RoomIncludes, FollowThePlan) {
  TempDir dir;
  const CheckResult r = RunCheck(kSource + "/docs/design.md", kSource + "/src", dir);
  EXPECT_EQ(r.Status, 0) << r.Output;
}

// A page of three rooms, bottom first, with one upward include and one host entry file.
const char* const kPage = R"(# Plan

| Room | What it holds | Seam header | State record | May include |
|---|---|---|---|---|
| `base` | the bottom | `base/base.h` | none | nothing |
| `mid` | the middle | `mid/mid.h` | none | `base` |
| `top` | the top | `top/top.h` | none | `mid` `base` |

| File | Includes | Why |
|---|---|---|
| `base/host/main.cc` | any room | the entry |
| `mid/up.cc` | `top/top.h` | a reason |
| every file | `top/numbers.h` | numbers only |
)";

// One run of the checker on a small tree and page. Expected is searched for within the output, so
// other lines may stand around it.
struct TreeCase {
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Files;  // path below src/, text
  std::string Page;      // "" for kPage
  int Status;            // 0 passes, 1 refused
  std::string Expected;  // a line the output holds
};

// Keeps to kPage in full. mid/up.cc has to include "top/top.h" here, because the checker also
// refuses a page that names an upward include no file makes.
const std::vector<std::pair<std::string, std::string>> kTree = {
    {"base/base.h", "#pragma once\n"},
    {"base/host/main.cc", "#include \"top/top.h\"\n"},
    {"mid/mid.h", "#include \"base/base.h\"\n"},
    {"mid/up.cc", "#include \"mid/mid.h\"\n#include \"top/top.h\"\n"},
    {"top/top.h", "#include <string>\n#include \"mid/mid.h\"\n#include \"base/base.h\"\n"},
};

// Lays files over a copy of kTree, matched by path: a "mid/up.cc" replaces the planned one and
// leaves five files, a "base/n.cc" is added as a sixth.
std::vector<std::pair<std::string, std::string>> With(
    std::vector<std::pair<std::string, std::string>> more) {
  std::vector<std::pair<std::string, std::string>> files = kTree;
  for (auto& f : more) {
    bool replaced = false;
    for (auto& g : files) {
      if (g.first == f.first) {
        g.second = f.second;
        replaced = true;
      }
    }
    if (!replaced) files.push_back(f);
  }
  return files;
}

// Changes the first place where from stands in kPage. It must match word for word: otherwise find
// gives npos and replace throws std::out_of_range, so a case that has drifted from the page fails
// instead of testing the unchanged page.
std::string PageWith(const std::string& from, const std::string& to) {
  std::string page = kPage;
  page.replace(page.find(from), from.size(), to);
  return page;
}

TEST(RoomIncludes, CheckerCases) {
  // The refusals give the line of the include: base/low.cc opens with a comment line, hence ":2:".
  const std::vector<TreeCase> cases = {
      {"the tree as planned", kTree, "", 0, "every include between the rooms"},
      {"an include of a room the row does not name",
       With({{"base/low.cc", "// one line\n#include \"mid/mid.h\"\n"}}), "", 1,
       "base/low.cc:2: #include \"mid/mid.h\": the plan has no arrow base -> mid"},
      {"the named upward include, and the same header from another file",
       With({{"base/other.cc", "#include \"top/top.h\"\n"}}), "", 1,
       "base/other.cc:1: #include \"top/top.h\": the plan has no arrow base -> top"},
      {"a header every file may include", With({{"base/n.cc", "#include \"top/numbers.h\"\n"}}),
       "", 0, "every include between the rooms"},
      {"an upward include the page names that is gone",
       With({{"mid/up.cc", "#include \"mid/mid.h\"\n"}}), "", 1,
       "the page allows src/mid/up.cc to include \"top/top.h\", which it no longer does"},
      {"a room without a row", With({{"new/new.h", "#include \"base/base.h\"\n"}}), "", 1,
       "src/new/ is a room the page has no row for"},
      {"a row whose arrow points up", kTree,
       PageWith("| `base` | the bottom | `base/base.h` | none | nothing |",
                "| `base` | the bottom | `base/base.h` | none | `top` |"),
       1, "the row of base allows top, which is not below it"},
      {"an upward include without a reason", kTree,
       PageWith("| `mid/up.cc` | `top/top.h` | a reason |", "| `mid/up.cc` | `top/top.h` | |"), 1,
       "a row of the upward includes needs one file and a reason"},
      {"includes within a room and of system headers",
       With({{"mid/inner.cc", "#include \"mid/mid.h\"\n#include <vector>\n#include \"local.h\"\n"}}),
       "", 0, "every include between the rooms"},
  };
  for (const TreeCase& c : cases) {
    // A new directory for each case; a new/new.h left from an earlier one would get the later
    // trees refused.
    TempDir dir;
    for (const auto& f : c.Files) dir.Write("src/" + f.first, f.second);
    dir.Write("design.md", c.Page.empty() ? kPage : c.Page);
    const CheckResult r = RunCheck(dir / "design.md", dir / "src", dir);
    // EXPECT rather than ASSERT, so one failing case does not hide those after it; the name tells
    // which it was.
    EXPECT_EQ(r.Status, c.Status) << c.Name << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.Expected), std::string::npos) << c.Name << "\n" << r.Output;
  }
}

}  // namespace
