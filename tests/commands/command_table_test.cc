// The command table and the tables that name its rows: every key and every menu item reaches a
// command, every command is reached, and a command said to leave the text alone does.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "keys/command_keys.h"
#include "edit/fixture.h"
#include "platform/scan_codes.h"
#include "commands/menu_table.h"

namespace {

using edit_test::EditorTest;
using edit_test::TextLines;

constexpr size_t kCommandCount = static_cast<size_t>(Command::Bands) + 1;

bool IsRow(Command id) {
  const size_t i = static_cast<size_t>(id);
  return i < CommandTable().size() && CommandTable()[i].Id == id;
}

// Where each command is reached from: "^K B", "Block: Begin".
std::vector<std::vector<std::string>> Reaches() {
  std::vector<std::vector<std::string>> reached(CommandTable().size());
  auto note = [&](Command id, const std::string& from) {
    EXPECT_TRUE(IsRow(id)) << from << " names no command row";
    if (IsRow(id)) reached[static_cast<size_t>(id)].push_back(from);
  };
  for (const KeyRow& k : ControlKeys()) note(k.Id, "control code " + std::to_string(k.Code));
  for (const PrefixRow& p : PrefixKeys()) {
    for (const KeyRow& k : p.Keys) note(k.Id, p.Prompt + std::to_string(k.Code));
  }
  for (int t = 0; kMenuTitles[t].Text[0] != 0; ++t) {
    for (const MenuItemRow& item : kMenuTitles[t].Items) {
      note(item.Id, std::string(kMenuTitles[t].Text) + ": item " +
                        (item.Text != nullptr ? item.Text : "of the options"));
    }
  }
  return reached;
}

TEST(CommandTable, RowsStandInTheOrderOfTheirIds) {
  ASSERT_EQ(CommandTable().size(), kCommandCount);
  std::set<std::string> names;
  for (size_t i = 0; i < CommandTable().size(); ++i) {
    const CommandRow& row = CommandTable()[i];
    EXPECT_EQ(static_cast<size_t>(row.Id), i);
    ASSERT_NE(row.Name, nullptr);
    EXPECT_TRUE(names.insert(row.Name).second) << row.Name << " twice";
    EXPECT_GT(std::string(row.Description).size(), 5u) << row.Name;
    EXPECT_NE(row.Run == nullptr, row.RunNumbered == nullptr)
        << row.Name << ": one procedure, plain or numbered";
  }
}

TEST(CommandTable, EveryKeyAndMenuItemReachesACommand) {
  const auto reached = Reaches();
  for (size_t i = 0; i < reached.size(); ++i) {
    EXPECT_FALSE(reached[i].empty())
        << CommandTable()[i].Name << " is in the table, but no key and no menu item runs it";
  }
}

// A numbered command is reached by digit keys only, and each digit key names one.
TEST(CommandTable, DigitKeysRunNumberedCommandsOnly) {
  for (const PrefixRow& p : PrefixKeys()) {
    for (const KeyRow& k : p.Keys) {
      const bool digit = k.Code >= '1' && k.Code <= '9';
      EXPECT_EQ(digit, CommandOf(k.Id).RunNumbered != nullptr) << p.Prompt << int(k.Code);
    }
  }
  for (const KeyRow& k : ControlKeys()) EXPECT_NE(CommandOf(k.Id).Run, nullptr);
  for (int t = 0; kMenuTitles[t].Text[0] != 0; ++t) {
    for (const MenuItemRow& item : kMenuTitles[t].Items) {
      EXPECT_NE(CommandOf(item.Id).Run, nullptr) << kMenuTitles[t].Text;
    }
  }
}

// The PC keys make the codes they always made: one code, or a prefix and its second key.
TEST(CommandTable, PcKeysBecomeTheCodesOfTheirCommandsKeys) {
  const struct {
    uint8_t Scan;
    uint8_t First, Second;
  } cases[] = {
      {kScanLeft, 19, 0},      {kScanRight, 4, 0},       {kScanUp, 5, 0},
      {kScanDown, 24, 0},      {kScanPgUp, 18, 0},       {kScanPgDn, 3, 0},
      {kScanIns, 22, 0},       {kScanDel, 127, 0},       {kScanHome, 17, 19},
      {kScanEnd, 17, 4},       {kScanCtrlLeft, 1, 0},    {kScanCtrlRight, 6, 0},
      {kScanAltDown, 23, 0},   {0xA4, 26, 0},            {kScanF7, 11, 2},
      {kScanF8, 11, 11},       {kScanF6, 11, 14},
  };
  ASSERT_EQ(PcKeys().size(), std::size(cases));
  for (const auto& c : cases) {
    const PcKeyRow* row = FindPcKey(c.Scan);
    ASSERT_NE(row, nullptr) << int(c.Scan);
    const KeyCodes codes = CodesOfCommand(row->Id);
    EXPECT_EQ(codes.First, c.First) << int(c.Scan);
    EXPECT_EQ(codes.Second, c.Second) << int(c.Scan);
  }
  EXPECT_EQ(FindPcKey(kScanF1), nullptr);
  EXPECT_EQ(FindPcKey(kScanF10), nullptr);
}

TEST(CommandTable, KeyNamesAreThoseAUserTypes) {
  const struct {
    Command Id;
    std::vector<std::string> Names;
  } cases[] = {
      {Command::DeleteChar, {"Del", "^G"}},
      {Command::LineStart, {"^Q S", "Home"}},
      {Command::MarkBlockBegin, {"^K B", "F7"}},
      {Command::SetMarker, {"^K 1..9"}},
      {Command::Undo, {"^_", "Ctrl+/"}},
      {Command::Redo, {"^^", "Ctrl+6"}},
      {Command::ReturnKey, {"^M", "Enter"}},
      {Command::ScrollDown, {"^Z"}},
      {Command::SaveAs, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyNamesOf(c.Id), c.Names) << CommandOf(c.Id).Name;
}

// The keys (or the menu keys) that run a command, for a script: "^KS", "\x1b" "FD".
std::string ScriptOf(Command id) {
  for (const KeyRow& k : ControlKeys()) {
    if (k.Id == id && k.Code < 27) return std::string("^") + static_cast<char>(k.Code + 64);
  }
  for (const PrefixRow& p : PrefixKeys()) {
    for (const KeyRow& k : p.Keys) {
      if (k.Id != id) continue;
      const std::string second = k.Code < 27 ? std::string(1, static_cast<char>(k.Code + 64))
                                             : std::string(1, static_cast<char>(k.Code));
      return std::string("^") + static_cast<char>(p.Code + 64) + second;
    }
  }
  return "";
}

// The menu item that runs it, as ESC, the title's letter and the item's letter.
std::string MenuScriptOf(Command id) {
  for (int t = 0; kMenuTitles[t].Text[0] != 0; ++t) {
    for (const MenuItemRow& item : kMenuTitles[t].Items) {
      if (item.Id != id || item.Text == nullptr) continue;
      auto letter = [](const char* s) {
        while (*s != 0 && !(*s >= 'A' && *s <= 'Z')) ++s;
        return std::string(1, *s);
      };
      return "\x1b" + letter(kMenuTitles[t].Text) + letter(item.Text);
    }
  }
  return "";
}

// Every command said not to change the text leaves its lines as they were: run by its key or
// its menu item on a text, whatever it asks then cancelled with ^U (ESC in a dialog, nothing in
// the editor). Quit would end the program, Save settings write the program file: not run.
TEST_F(EditorTest, CommandsThatKeepTheTextKeepIt) {
  TypeText({"first line of the text", "  second line", "third"});
  Keys("^X^D^D^D");
  const std::vector<std::string> before = TextLines();
  const bool changed = TextChanged;  // typed: changed since it was opened
  int run = 0;
  for (const CommandRow& row : CommandTable()) {
    if (ChangesText(row.Id) || row.Id == Command::QuitEditor || row.Id == Command::SaveSettings) {
      continue;
    }
    std::string script = ScriptOf(row.Id);
    if (script.empty()) script = MenuScriptOf(row.Id);
    if (script.empty()) continue;  // an Options item: its text comes from the settings
    SCOPED_TRACE(row.Name);
    ++run;
    edit_test::TypeKeys(pc, script);
    pc.Settle();
    for (int i = 0; i < 4; ++i) {
      pc.Ctrl('U');
      pc.Settle();
    }
    EXPECT_EQ(TextLines(), before);
    EXPECT_EQ(TextChanged, changed);
    EXPECT_EQ(pc.RowText(3).substr(57, 21), "ESC for pulldown menu") << "the menu closed";
  }
  EXPECT_GE(run, 40);
}

}  // namespace
