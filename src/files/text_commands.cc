// The commands on the texts' windows: open a file in a window of its own, go to the next
// window or to window n, two bands or one.
#include "files/file_commands.h"
#include "files/open_texts.h"
#include "screen/bands.h"
#include "screen/window_draw.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

void OpenTextCommand() {
  if (NewTextWindow(CurrentFileName) == nullptr) return;
  RefreshWindows();  // the new, empty text under the prompt
  OpenFile(true);
}

void NextTextCommand() {
  if (TextCount() < 2) return;
  if (Bands.Two) {
    MakeCurrent(CurrentWindow == Bands.Upper ? Bands.Lower : Bands.Upper);
  } else {
    MakeCurrent(NextTextWindow(CurrentWindow));
  }
}

void GotoTextCommand(int32_t n) {
  WindowRec* w = TextWindow(n);
  if (w == nullptr) {
    Beep();
    return;
  }
  MakeCurrent(w);
}

void BandsCommand() {
  if (Bands.Two) {
    ShowOneBand();
  } else if (TextCount() < 2) {
    ReportError(kMsgOneText);
    return;
  } else {
    ShowTwoBands(CurrentWindow, NextTextWindow(CurrentWindow));
  }
  RefreshWindows();
}
