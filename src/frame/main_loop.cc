// The program frame: start-up, the main loop with its idle pass, shutdown.
#include "frame/main_loop.h"

#include <new>

#include "block/block.h"
#include "block/markers.h"
#include "commands/dispatch.h"
#include "commands/menus.h"
#include "commands/mouse_text.h"
#include "edit/enter_char.h"
#include "edit/line_edit.h"
#include "edit/paste.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/open_texts.h"
#include "files/row_note.h"
#include "frame/extra_names.h"
#include "frame/title_box.h"
#include "help/help_screen.h"
#include "journal/journal.h"
#include "keys/keyboard.h"
#include "platform/pc.h"
#include "platform/scan_codes.h"
#include "print/print_outcome.h"
#include "print/printing.h"
#include "screen/adapter.h"
#include "screen/edit_area.h"
#include "screen/keyboard_chart.h"
#include "screen/output.h"
#include "screen/spell_marks.h"
#include "screen/status.h"
#include "screen/window_draw.h"
#include "search/search.h"
#include "settings/options.h"
#include "settings/own_settings.h"
#include "settings/settings_block.h"
#include "spell/spelling.h"
#include "text/line.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"
#include "undo/undo.h"

namespace {

constexpr uint8_t kEscCode = 27;
constexpr uint8_t kF10Scan = 68;  // the second code of F10's pair
constexpr uint8_t kNoCode = 255;  // a code that does nothing
constexpr int32_t kFirstWindowTop = 2;
constexpr int32_t kFirstWindowHeight = 24;  // rows 2-25, as tall as the screen once it is known
constexpr int32_t kEditWindowNumber = 2;
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;

// The window whose insert, word-wrap and auto-indent switches the Options menu's items show.
WindowRec* modeItemsWindow = nullptr;

// Too little memory to start at all: said on the console, and the program ends with a failure.
[[noreturn]] void NoMemoryToStart() {
  HeapReleaseEndingReserve();
  ConsoleWriteLine("Yorla: not enough memory to start.");
  DosExit(kExitFailure);
}

void InitFirstWindow() {
  InitWindowPool();
  WindowRec* w = NewWindow(kFirstWindowTop, kFirstWindowHeight, "NONAME", 1, 1);
  if (w == nullptr || w->TopLine == nullptr) NoMemoryToStart();
  w->Next = w;
  w->Prev = w;
  WindowRing = w;
  CurrentWindow = w;
}

// The current directory; when it cannot be read, its message and then the end of the program
// with a failure.
void ReadLoggedDir() {
  int rc = DosGetCurDir(0, LoggedDir);
  if (rc != 0) {
    ShowMessage(rc);
    DosExit(kExitFailure);
  }
}

// The editing window takes the edit area, the first window's rows below the top boxes (rows
// 4-25 of a 25-row screen).
void MakeEditWindow() {
  SplitWindow(EditAreaHeight(), 1);
  SelectWindow(kEditWindowNumber);
}

}  // namespace

void InitGlobals() {
  InitUndoHistory();  // first: what it held lay on the heap of an earlier run
  InitJournal();
  InitSettingsBlock();
  InitLineCounts();
  InitKeyboard();
  InitWindowFlags();
  InitBlock();
  InitFileGlobals();
  InitFileManagerGlobals();
  InitDisplay();  // the text path until LoadScreenFont has found the adapter
  InitDialogGlobals();
  InitRowNote();
  InitPrinting();  // before the first refresh, whose keyboard polls run print steps
  InitScreenOutput();
  InitEditArea();
  ClearScreen();
  InitFirstWindow();
  InitOpenTexts();
  InitMarkers();
  RefreshWindows();
  InitLineEditing();
  InitMenuGlobals();
  InitKeyboardChart();
  InitSearchGlobals();
  InitSpelling();
  InitSpellMarks();
}

void Startup() {
  if (!HeapKeepReserve()) NoMemoryToStart();
  ReadLoggedDir();
  InitGlobals();
  Display.StartCursorShape = GetCursorShape();
  LoadScreenFont();  // step 4: adapter, video mode, screen font and the Russian layout
  FitScreenToDisplay();  // as many rows as the display has: the first window reaches down
  ShowTitleBox();    // steps 5-6
  MakeEditWindow();
  OpenStartFile();  // steps 9-11: the command-line name or a prompt, then the open command
  TellOfExtraNames();
  SetCursorPos(1, 5);
  DrawStatusBox();
  LayOutMenuBar();  // keys typed while the file was read stay queued, to run in order
  TakeOwnSettings();
  ApplySavedSettings();
  OpenMoreStartFiles();
  // The line the command line asked for (+N): the go-to-line command, as after ^O N.
  if (DosStartLine() > 0) GotoLine(DosStartLine());
}

void ExecuteOne() {
  ClearRowNote();  // a note stays until the next key
  Keyboard.AbortFlag = false;
  BeginCommand();
  uint8_t k = TakeCode();
  if (k < 32 || k == 127) UndoEndRun();  // a command or a menu ends a typed run
  bool mouse = false;  // the code was a mouse event
  if (k == 0) {
    // An extended key left as a pair is taken whole; it never reaches the commands. F10 (and
    // a pair ending in ESC) opens the menu.
    const uint8_t k2 = KeyQueueEmpty() ? 0 : TakeCode();
    if (k2 == kF10Scan || k2 == kEscCode) {
      RunMenu();
    } else if (const int32_t title = MenuTitleOfAltKey(k2)) {
      RunMenu(title);  // Alt with a title's letter: its drop-down
    } else if (k2 >= kScanAlt1 && k2 <= kScanAlt9) {
      GotoTextCommand(k2 - kScanAlt1 + 1);  // Alt-1 .. Alt-9: window 1 .. 9
      NoteCommandKeptLineNumbers();
    } else if (k2 == kScanF1) {
      ShowHelpScreen();
      NoteCommandKeptLineNumbers();
    } else if (k2 == kMouseCode) {
      RunMouseEvent(TakenMouse());
      mouse = true;
    } else {
      NoteCommandKeptLineNumbers();  // a key that runs nothing
    }
    k = kNoCode;
  } else if (k == kEscCode) {
    RunMenu();
    k = kNoCode;
  } else if (k == kPasteCode) {
    InsertPaste(TakenPaste());
    k = kNoCode;
  }
  if (k != kNoCode) {
    if (k < 32 || k == 127) {
      RunControlCommand(k);
    } else {
      EnterChar(k);
      NoteCommandKeptLineNumbers();
    }
  }
  if (!mouse) EndMouseDrag();  // a key between press and release ends the drag there
  EndCommand();
  JournalCommandEnded();
  KeepChangedMark();
  // Another window became current: the Options menu's switches are its own.
  if (CurrentWindow != modeItemsWindow) {
    modeItemsWindow = CurrentWindow;
    RefreshModeItems();
  }
  PollKeyboard();
  if (KeyQueueEmpty()) ShowStatus(CurrentWindow);
}

bool IdlePass() {
  JournalIdle();  // first: a stream of keys never holds the changes back from the disk
  if (FitScreenToDisplay()) CursorDirty = true;  // a resized terminal: the new height
  KeepCursorVisible();
  if (!KeyQueueEmpty()) return false;
  if (CursorDirty) {
    CursorDirty = false;
    WindowRec* w = CurrentWindow;
    SetCursorPos(w->CursorCol - w->FirstCol, w->TopRow + w->CursorRow - 1);
  }
  RefreshWindows();
  if (!KeyQueueEmpty()) return false;
  CountLineNumbers();
  if (!KeyQueueEmpty()) return false;
  MarkBlockLines();
  if (!KeyQueueEmpty()) return false;
  if (!CheckSpellRows()) return false;
  RefreshWindows();
  if (!KeyQueueEmpty()) return false;
  PlaceGraphicsCursor();
  return true;
}

void MainLoop() {
  do {
    Keyboard.AbortFlag = false;  // a Ctrl-U between commands stops nothing
    HeapKeepReserve();  // again, once memory can be had
    // Memory the system refuses outside the text heap stops the command that asked for it,
    // as a line that cannot grow does; the text stays.
    try {
      if (PollKeyboard()) {
        ExecuteOne();
      } else if (IdlePass() && KeyQueueEmpty()) {
        KeepCrashPlaces();
        TakePrintOutcome();  // a job printed in the background may have something to say
        WaitForKeyOrPrinter();  // nothing left to do until a key arrives, but print steps
      }
    } catch (const std::bad_alloc&) {
      HeapReleaseReserve();
      ForgetLineNumbers();  // the command stopped half-way: what it did is not known
      ReportError(kMsgNoMemory);
    }
  } while (!QuitFlag);
}

void Shutdown() {
  JournalDiscard();  // the way out: the text was saved or abandoned
  RestoreVideo();
  ClearScreen();
  SetCursorShape(Display.StartCursorShape);
  DosExit(kExitOk);
}

void RunEditor() {
  try {
    Startup();
  } catch (const std::bad_alloc&) {
    NoMemoryToStart();
  }
  try {
    MainLoop();
  } catch (const std::bad_alloc&) {
    // Not even the message could be shown: the text goes to the emergency file on the way out.
    HeapReleaseReserve();
    ConsoleWriteLine("Yorla: not enough memory to go on.");
    DosExit(kExitFailure);
  }
  Shutdown();
}
