// Running a code through the key tables. A command that keeps the line numbers itself says so,
// so that the idle pass need not count them again; so does a code that runs nothing.
#include "commands/dispatch.h"

#include "commands/command_table.h"
#include "edit/second_key.h"
#include "text/line_numbers.h"
#include "text/window.h"

namespace {

constexpr uint8_t kFirstDigit = '0';

void RunFromTable(std::span<const KeyRow> table, uint8_t code) {
  for (const KeyRow& row : table) {
    if (row.Code != code) continue;
    RunCommand(row.Id, code - kFirstDigit);
    if (KeepsLineNumbers(row.Id)) NoteCommandKeptLineNumbers();
    return;
  }
  NoteCommandKeptLineNumbers();  // a code without a row does nothing
}

}  // namespace

void RunControlCommand(uint8_t code) {
  bool prefix = false;
  for (const PrefixRow& p : PrefixKeys()) {
    if (p.Code != code) continue;
    RunFromTable(p.Keys, ReadPrefixCommand(p.Prompt));
    prefix = true;
  }
  if (!prefix) RunFromTable(ControlKeys(), code);
  CursorDirty = true;
}
