// The key list in its forms.
#include "help/key_list.h"

#include "commands/menus.h"
#include "keys/command_keys.h"
#include "platform/command_line.h"

namespace {

// Gathers the keys and descriptions of all commands into groups of rows, then writes those groups
// as plain lines, as a Markdown table and as troff source. KeyList does the gathering, and the
// three forms each walk its result, so a change of order or content there shows in all of them.
// The forms differ only in layout and in the escapes their format needs. Nothing is kept between
// calls: each form builds the list afresh.
std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// A table cell of Markdown: "|" would end the cell.
std::string MarkdownCell(const std::string& text) {
  std::string s;
  for (char c : text) {
    if (c == '|') s += '\\';
    s += c;
  }
  return s;
}

// Text for troff: a leading "." or "'" would be a request, a backslash an escape.
std::string ManText(const std::string& text) {
  std::string s;
  for (char c : text) {
    if (c == '\\') {
      s += "\\e";
    } else if (c == '-') {
      s += "\\-";
    } else {
      s += c;
    }
  }
  if (!s.empty() && (s[0] == '.' || s[0] == '\'')) s = "\\&" + s;
  return s;
}

// Either test adds at most one period: "undo (all)" gets its period from the second and becomes
// "Undo (all).", while text already ending in "." gets none.
std::string Sentence(const std::string& description) {
  std::string s = description;
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
  if (!s.empty() && s.back() != '.' && s.back() != ')') s += '.';
  if (!s.empty() && s.back() == ')') s += '.';
  return s;
}

}  // namespace

std::vector<KeyListGroup> KeyList() {
  std::vector<KeyListGroup> groups;
  for (int g = 0; g < kCommandGroups; ++g) {
    const auto group = static_cast<CommandGroup>(g);
    KeyListGroup list{CommandGroupTitle(group), {}};
    for (const OtherKeyRow& other : OtherKeys()) {
      if (other.Group == group) list.Rows.push_back({other.Keys, other.Description});
    }
    for (const CommandRow& row : CommandTable()) {
      if (row.Group != group) continue;
      std::string keys = Joined(KeyNamesOf(row.Id));
      // A command without a key of its own shows its way through the menus instead, so the keys
      // column is not left blank for it.
      if (keys.empty()) keys = MenuKeysOf(row.Id);
      list.Rows.push_back({keys, row.Description});
    }
    if (!list.Rows.empty()) groups.push_back(std::move(list));
  }
  return groups;
}

std::string KeyListLine(const KeyListRow& row) {
  std::string keys = row.Keys;
  // Keys longer than the column are not cut; they push the description right. "^K B, F7" is padded
  // from 8 to 16 characters, so its description starts after 20.
  if (keys.size() < kKeysWidth) keys.resize(kKeysWidth, ' ');
  return "  " + keys + "  " + row.Description;
}

std::vector<std::string> KeyListText() {
  std::vector<std::string> lines = {
      "Keys (^K B is Ctrl-K, then B; ESC F D is ESC, then F, then D):"};
  for (const KeyListGroup& group : KeyList()) {
    lines.push_back(group.Title + ":");
    for (const KeyListRow& row : group.Rows) lines.push_back(KeyListLine(row));
  }
  return lines;
}

std::string KeyListMarkdown() {
  std::string s = "| Keys | Command |\n|---|---|\n";
  for (const KeyListGroup& group : KeyList()) {
    s += "| **" + group.Title + "** | |\n";
    for (const KeyListRow& row : group.Rows) {
      s += "| " + MarkdownCell(row.Keys) + " | " + MarkdownCell(row.Description) + " |\n";
    }
  }
  return s;
}

std::string KeyListManual() {
  std::string s;
  for (const KeyListGroup& group : KeyList()) {
    s += ".SS " + ManText(group.Title) + "\n";
    for (const KeyListRow& row : group.Rows) {
      s += ".TP\n.B \"" + ManText(row.Keys) + "\"\n" + ManText(Sentence(row.Description)) + "\n";
    }
  }
  return s;
}

std::vector<std::string> HelpText() {
  std::vector<std::string> lines = UsageText();
  lines.push_back("");
  for (const std::string& line : KeyListText()) lines.push_back(line);
  return lines;
}
