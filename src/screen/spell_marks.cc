// Spelling marks on the screen, with what the checker said about each visible line.
#include "screen/spell_marks.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "keys/keyboard.h"
#include "screen/adapter.h"
#include "screen/output.h"
#include "settings/settings_block.h"
#include "spell/spell_words.h"
#include "spell/spelling.h"
#include "ui/messages.h"

SpellMarksRec SpellMarks;

namespace {

constexpr uint8_t kTextModeMarkAttr = 0x0C;  // light red; bright on a monochrome adapter
constexpr uint8_t kGraphicsMarkAttr = 0x3C;  // one the CGA graphics path draws inverted
constexpr uint8_t kGraphicsMode = 1;         // DisplayMode of the CGA graphics path
constexpr size_t kMostCheckedLines = 1024;  // beyond this, lines out of sight are forgotten
constexpr int32_t kWordsBetweenPolls = 256;  // a long line looks at the keyboard on the way

// What the checker found in a line as it stood. A line that took a freed line's address is
// told by its content: with the same content, what was found holds for it as well.
struct CheckedLineRec {
  uint64_t Hash;    // of its content
  std::vector<std::pair<int32_t, int32_t>> Unknown;  // first and last column of each word
};

std::unordered_map<const LineRec*, CheckedLineRec>& Checked() {
  static std::unordered_map<const LineRec*, CheckedLineRec> lines;
  return lines;
}

uint64_t ContentHash(const LineRec* line) {
  uint64_t h = 14695981039346656037ull;
  const int32_t n = LastNonBlank(line);
  for (int32_t i = 1; i <= n; ++i) h = (h ^ line->Text[i]) * 1099511628211ull;
  return h ^ static_cast<uint64_t>(n);
}

// The record of the line when it is current.
const CheckedLineRec* CurrentRecord(const LineRec* line) {
  auto found = Checked().find(line);
  if (found == Checked().end()) return nullptr;
  const CheckedLineRec& r = found->second;
  return r.Hash == ContentHash(line) ? &r : nullptr;
}

// Checks the line's words; false (nothing kept) when a key arrived first on a long line.
bool CheckLine(const LineRec* line) {
  CheckedLineRec r{ContentHash(line), {}};
  const int32_t n = LastNonBlank(line);
  SpellWordRec word;
  int32_t words = 0;
  for (int32_t from = 1; NextSpellWord(line->Text, n, from, word); from = word.End + 1) {
    if (++words % kWordsBetweenPolls == 0 && PollKeyboard()) return false;
    if (word.Checked && !WordKnown(word.Letters)) r.Unknown.emplace_back(word.Begin, word.End);
  }
  Checked()[line] = std::move(r);
  return true;
}

// Forgets the lines no window shows when the records have grown many.
void ForgetHiddenLines() {
  if (Checked().size() <= kMostCheckedLines) return;
  std::unordered_map<const LineRec*, CheckedLineRec> kept;
  WindowRec* w = CurrentWindow;
  do {
    const LineRec* p = w->TopLine;
    for (int32_t r = w->TopRow + 1; r <= w->BottomRow && p != nullptr; ++r, p = p->Next) {
      auto found = Checked().find(p);
      if (found != Checked().end()) kept.insert(*found);
    }
    w = w->Next;
  } while (w != CurrentWindow);
  Checked().swap(kept);
}

}  // namespace

void InitSpellMarks() {
  SpellMarks = SpellMarksRec{};
  Checked().clear();
}

void SetSpellMarks(bool on) {
  if (on) {
    for (int m = StartSpelling(); m != 0 && on; m = StartSpelling()) {
      ShowMessage(m);
      if (m == kMsgNoDictionaries) on = false;
    }
  }
  SpellMarks.SpellMarksOn = on;
  SpellMarksSetting() = on ? 1 : 0;
  SpellMarks.SpellMarkAttr =
      Display.DisplayMode == kGraphicsMode ? kGraphicsMarkAttr : kTextModeMarkAttr;
  if (!on) Checked().clear();
}

void ToggleSpellMarks() { SetSpellMarks(!SpellMarks.SpellMarksOn); }

void ForgetSpellMarks() { Checked().clear(); }

void MarkSpellCells(const WindowRec* w, const LineRec* line, uint8_t* attrs) {
  if (!SpellMarks.SpellMarksOn || line == nullptr) return;
  const CheckedLineRec* r = CurrentRecord(line);
  if (r == nullptr) return;
  for (auto [first, last] : r->Unknown) {
    for (int32_t c = first; c <= last; ++c) {
      const int32_t cell = c - w->FirstCol + 1;
      if (cell >= 1 && cell <= TextWidth) attrs[cell] = SpellMarks.SpellMarkAttr;
    }
  }
}

bool CheckSpellRows() {
  if (!SpellMarks.SpellMarksOn) return true;
  ForgetHiddenLines();
  WindowRec* w = CurrentWindow;
  do {
    const LineRec* p = w->TopLine;
    for (int32_t r = w->TopRow + 1; r <= w->BottomRow && p != nullptr; ++r, p = p->Next) {
      if (CurrentRecord(p) != nullptr) continue;
      if (PollKeyboard() || !CheckLine(p)) return false;
    }
    w = w->Next;
  } while (w != CurrentWindow);
  return true;
}
