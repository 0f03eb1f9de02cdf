// The key list made from the command table, and the copies of it the README and the manual page
// carry: they must be the table's. With YORLA_UPDATE_KEY_LISTS=1 in the environment the test
// writes the table's lists into both files instead of comparing:
//   YORLA_UPDATE_KEY_LISTS=1 build/test_help --gtest_filter='KeyList.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "help/key_list.h"
#include "keys/command_keys.h"

namespace {

const std::string kSource = YORLA_SOURCE_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Updating() {
  const char* v = std::getenv("YORLA_UPDATE_KEY_LISTS");
  return v != nullptr && std::string(v) == "1";
}

// The part of `file` between the line `begin` and the line `end`, or its replacement.
void CheckPart(const std::string& path, const std::string& begin, const std::string& end,
               const std::string& expected) {
  std::string text = ReadFile(path);
  const size_t a = text.find(begin + "\n");
  const size_t b = text.find(end + "\n");
  ASSERT_NE(a, std::string::npos) << path << " has no line " << begin;
  ASSERT_NE(b, std::string::npos) << path << " has no line " << end;
  ASSERT_LT(a, b);
  const size_t from = a + begin.size() + 1;
  if (Updating()) {
    text.replace(from, b - from, expected);
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(text.substr(from, b - from), expected)
      << path << " lists keys the command table does not: YORLA_UPDATE_KEY_LISTS=1 "
      << "build/test_help --gtest_filter='KeyList.*' writes the table's list into it";
}

TEST(KeyList, TheReadmeListsTheTablesKeys) {
  CheckPart(kSource + "/README.md", "<!-- keys -->", "<!-- /keys -->", "\n" + KeyListMarkdown());
}

TEST(KeyList, TheManualPageListsTheTablesKeys) {
  CheckPart(kSource + "/data/yorla.1.in", ".\\\" keys", ".\\\" /keys", KeyListManual());
}

// Every command once, in its group; the lines fit 80 columns.
TEST(KeyList, EachCommandOnceAndEveryLineFits) {
  size_t rows = 0;
  std::set<std::string> descriptions;
  for (const KeyListGroup& group : KeyList()) {
    EXPECT_FALSE(group.Rows.empty()) << group.Title;
    for (const KeyListRow& row : group.Rows) {
      ++rows;
      EXPECT_FALSE(row.Keys.empty()) << row.Description << ": no key and no menu item";
      EXPECT_LE(row.Keys.size(), kKeysWidth) << row.Keys;
      EXPECT_LE(row.Description.size(), kDescriptionWidth) << row.Description;
      EXPECT_TRUE(descriptions.insert(row.Description).second) << row.Description << " twice";
    }
  }
  EXPECT_EQ(rows, CommandTable().size() + OtherKeys().size());
}

TEST(KeyList, RowsShowTheKeysAUserTypes) {
  const struct {
    const char* Keys;
    const char* Description;
  } cases[] = {
      {"^K B, F7", "mark the cursor line as the block's first line"},
      {"^S, Left", "one character left"},
      {"^K 1..9", "set marker 1-9 on the cursor line"},
      {"ESC F D", "list a directory's files"},
      {"ESC O S", "keep the options for the next start"},
      {"ESC L U", "type the underline marker (printing)"},
      {"F1", "the help: these keys on the screen"},
  };
  for (const auto& c : cases) {
    bool found = false;
    for (const KeyListGroup& group : KeyList()) {
      for (const KeyListRow& row : group.Rows) {
        if (row.Description == c.Description) {
          found = true;
          EXPECT_EQ(row.Keys, c.Keys);
        }
      }
    }
    EXPECT_TRUE(found) << c.Description;
  }
}

// --help: the usage, then every key of the list; no line over 80 columns.
TEST(KeyList, HelpFitsEightyColumnsAndNamesTheKeys) {
  std::string all;
  for (const std::string& line : HelpText()) {
    EXPECT_LE(line.size(), 80u) << line;
    all += line + "\n";
  }
  for (const char* key : {"^K S", "^K X", "^K Q", "ESC", "F12", "F7", "^Q F", "F1", "-h", "-V",
                          "+LINE"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
  for (const KeyListGroup& group : KeyList()) {
    for (const KeyListRow& row : group.Rows) {
      EXPECT_NE(all.find(KeyListLine(row) + "\n"), std::string::npos) << row.Description;
    }
  }
}

}  // namespace
