// The menu's input: keys and clicks in the order they came, the printer going on meanwhile.
#include "commands/menu_draw.h"
#include "files/row_note.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "print/printing.h"
#include "ui/dialogs.h"

namespace {

// The next key or click.
MenuInput WaitMenuEvent() {
  for (;;) {
    const bool key = BiosKeyWaiting();
    if (MouseEventWaiting()) {  // it came before any key still waiting
      const MouseEvent e = MouseReadEvent();
      const bool button = e.Kind == MouseKind::Press || e.Kind == MouseKind::Release;
      if (!button || e.Button != kMouseLeft) continue;
      MenuInput in;
      in.Click = true;
      in.Released = e.Kind == MouseKind::Release;
      in.Col = e.Col + 1;
      in.Row = e.Row + 1;
      return in;
    }
    if (key) {
      MenuInput in;
      in.Key = WaitCommandKey();
      return in;
    }
    PrintStep();
    if (!BiosKeyWaiting() && !MouseEventWaiting()) WaitForKeyOrPrinter();
  }
}

}  // namespace

MenuInput WaitMenuInput() {
  MenuInput in = WaitMenuEvent();
  ClearRowNote();  // a note a menu command left stays until the next key or click
  return in;
}
