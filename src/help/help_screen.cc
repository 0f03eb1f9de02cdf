// The help screen: pages of the key list between a head and a foot, over every row.
#include "help/help_screen.h"

#include "commands/menus.h"
#include "files/row_note.h"
#include "help/key_list.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "platform/scan_codes.h"
#include "print/printing.h"
#include "screen/adapter.h"
#include "screen/edit_area.h"
#include "screen/keyboard_chart.h"
#include "screen/output.h"
#include "screen/status.h"
#include "screen/window_draw.h"
#include "text/window.h"
#include "ui/dialogs.h"

namespace {

constexpr int32_t kHeadRows = 1;  // the head on row 1, the foot on the last row
constexpr int32_t kFootRows = 1;
constexpr uint8_t kGraphicsMode = 1;  // DisplayMode of the CGA graphics path
constexpr uint8_t kCtrlC = 3, kCtrlR = 18;
// The head says how to page and leave; a terminal that shows 24 of 25 rows shows it, as it
// shows the top row whenever that changes. The foot, which such a terminal may leave out, only
// tells how keys are written.
constexpr const char* kHead = " Help   PgDn, ^C: next page   PgUp, ^R: back   ESC, F1: leave";
constexpr const char* kFoot = " ^K B is Ctrl-K, then B; ESC F D is ESC, then F, then D: the menus";
constexpr const char* kContinued = " (continued)";

// What a key does in the help.
enum class HelpKey { None, Next, Previous, Close, Paste };

HelpKey OfWheel(const MouseEvent& e) {
  if (e.Kind == MouseKind::WheelDown) return HelpKey::Next;
  if (e.Kind == MouseKind::WheelUp) return HelpKey::Previous;
  return HelpKey::None;
}

// A code typed ahead into the key queue before the help came (while a command was at work), as
// the keyboard translated it: PgDn is ^C there, PgUp ^R, F1 the pair 0, its scan code.
HelpKey TakeQueuedKey() {
  if (Keyboard.KeyQueue[Keyboard.KeyQueueTail] == kPasteCode) return HelpKey::Paste;  // it stays queued
  if (MouseCodeWaiting()) {
    TakeCode();
    TakeCode();
    return OfWheel(TakenMouse());
  }
  const uint8_t code = TakeCode();
  if (code == 0) return !KeyQueueEmpty() && TakeCode() == kScanF1 ? HelpKey::Close : HelpKey::None;
  if (code == kCtrlC) return HelpKey::Next;
  if (code == kCtrlR) return HelpKey::Previous;
  if (code == kEsc) return HelpKey::Close;
  return HelpKey::None;
}

// The next key, the printer going on while none comes: first what waits in the key queue, then
// the keyboard. A click does nothing; the wheel pages.
HelpKey ReadHelpKey() {
  if (!KeyQueueEmpty()) return TakeQueuedKey();
  for (;;) {
    if (MouseEventWaiting()) {
      const HelpKey k = OfWheel(MouseReadEvent());
      if (k != HelpKey::None) return k;
      continue;
    }
    if (!BiosKeyWaiting()) {
      PrintStep();
      if (!BiosKeyWaiting() && !MouseEventWaiting()) WaitForKeyOrPrinter();
      continue;
    }
    if (BiosPasteWaiting()) return HelpKey::Paste;  // left in the buffer for the text
    const BiosKey key = BiosReadKey();
    if (key.Char == 0) {
      if (key.Scan == kScanPgDn) return HelpKey::Next;
      if (key.Scan == kScanPgUp) return HelpKey::Previous;
      if (key.Scan == kScanF1) return HelpKey::Close;
      return HelpKey::None;
    }
    if (key.Char == kCtrlC) return HelpKey::Next;
    if (key.Char == kCtrlR) return HelpKey::Previous;
    if (key.Char == kEsc) return HelpKey::Close;
    return HelpKey::None;
  }
}

void PutRow(int32_t row, const std::string& text, uint8_t attr) {
  std::string line = text.substr(0, ScreenCols);
  line.resize(ScreenCols, ' ');
  SetWritePos(1, row);
  CellWriter.WriteAttr = attr;
  PutString(line);
}

void DrawPage(const std::vector<std::vector<HelpLine>>& pages, size_t page, int32_t rows) {
  std::string head = kHead;
  const std::string number =
      "page " + std::to_string(page + 1) + " of " + std::to_string(pages.size()) + " ";
  head.resize(ScreenCols - number.size(), ' ');
  PutRow(1, head + number, CellWriter.MenuAttr);
  const std::vector<HelpLine>& lines = pages[page];
  for (int32_t row = kHeadRows + 1; row <= rows - kFootRows; ++row) {
    const size_t i = static_cast<size_t>(row - kHeadRows - 1);
    if (i >= lines.size()) {
      PutRow(row, "", CellWriter.PromptAttr);
      continue;
    }
    const HelpLine& line = lines[i];
    if (line.Title) {
      PutRow(row, "", CellWriter.PromptAttr);
      SetWritePos(3, row);
      CellWriter.WriteAttr = CellWriter.HighlightAttr;
      PutString(" " + line.Text + " ");
      continue;
    }
    const std::string text = KeyListLine({line.Text, line.Description});
    PutRow(row, text, CellWriter.PromptAttr);
    SetWritePos(1, row);
    CellWriter.WriteAttr = CellWriter.DialogAttr;
    PutString(text.substr(0, 2 + kKeysWidth));
  }
  PutRow(rows, kFoot, CellWriter.MenuAttr);
}

// The graphics mode's cells read back only as the glyphs they match, without their colours:
// there the screen is drawn again from what it shows, the top boxes and then the windows.
void DrawScreenAgain(int32_t rows) {
  DrawStatusBox();
  LayOutMenuBar();
  ShowFileHeader();
  ShowStatus(CurrentWindow);
  if (KeyboardChart.KeyboardDisplayOn) DrawKeyboardChart();
  ForgetShadowRows(kEditAreaTop + 1, rows);
  RefreshWindows();
}

}  // namespace

std::vector<std::vector<HelpLine>> HelpPages(int32_t lines) {
  const size_t perPage = lines < 3 ? 3 : static_cast<size_t>(lines);
  std::vector<std::vector<HelpLine>> pages(1);
  for (const KeyListGroup& group : KeyList()) {
    bool titled = false;  // the group's title stands on the current page
    bool begun = false;   // a row of the group stands on an earlier page
    for (const KeyListRow& row : group.Rows) {
      if (!titled) {
        // A blank line before the title, unless the page begins with it; the title and a row
        // at least must fit.
        const size_t need = (pages.back().empty() ? 0 : 1) + 2;
        if (pages.back().size() + need > perPage) pages.emplace_back();
        if (!pages.back().empty()) pages.back().push_back({});
        pages.back().push_back({true, group.Title + (begun ? kContinued : ""), ""});
        titled = true;
      }
      pages.back().push_back({false, row.Keys, row.Description});
      begun = true;
      if (pages.back().size() == perPage) {
        pages.emplace_back();
        titled = false;
      }
    }
  }
  if (pages.back().empty() && pages.size() > 1) pages.pop_back();
  return pages;
}

void ShowHelpScreen() {
  const int32_t rows = EditArea.ScreenRows;
  const int32_t cells = rows * ScreenCols;
  std::vector<uint8_t> saved(static_cast<size_t>(cells) * 2);
  GetCells(saved.data(), 0, cells * 2);
  int col = 0, row = 0;
  uint16_t shape = 0;
  BiosGetCursor(col, row, shape);
  SetCursorShape(kCursorHidden);

  const std::vector<std::vector<HelpLine>> pages = HelpPages(rows - kHeadRows - kFootRows);
  size_t page = 0;
  for (bool open = true; open;) {
    DrawPage(pages, page, rows);
    switch (ReadHelpKey()) {
      case HelpKey::Next:
        if (page + 1 < pages.size()) ++page;
        break;
      case HelpKey::Previous:
        if (page > 0) --page;
        break;
      case HelpKey::Close:
      case HelpKey::Paste:
        open = false;
        break;
      case HelpKey::None:
        break;
    }
  }

  PutCells(saved.data(), 0, cells * 2);
  if (Display.DisplayMode == kGraphicsMode) DrawScreenAgain(rows);
  SetCursorShape(shape);
  BiosSetCursorPos(col, row);
  CursorDirty = true;
}
