// The percentage of long work, and the keyboard polls that keep the terminal up to date.
#include "ui/progress.h"

#include <cstdio>
#include <string>

#include "keys/keyboard.h"
#include "platform/pc.h"
#include "screen/output.h"
#include "ui/dialogs.h"

namespace {

constexpr int32_t kStatusCol = 74, kStatusRow = 4;  // on the status box's lower frame
constexpr uint32_t kStepsPerLook = 64;  // steps between two looks at the keyboard and the clock

// The progress under way: where it shows, since when, and what it covered.
struct ProgressRec {
  bool Active = false;
  int Inner = 0;            // progresses begun inside this one and not ended yet
  bool CtrlUStops = false;  // the work stops at AbortFlag
  int32_t Col = 0, Row = 0;
  uint32_t StartTicks = 0;
  uint32_t ShownTicks = 0;
  bool Shown = false;                       // the percentage is on the screen
  int Percent = -1;                         // the one shown
  uint8_t Covered[kProgressCells * 2] = {};  // the cells under it
  uint32_t Steps = 0;
  uint32_t DueLooks = 0;  // calls of ProgressDue
  int PartFrom = 0, PartTo = 100;  // the part of the whole the steps report on (ProgressPart)
};

ProgressRec progress;

void ShowPercent(int percent) {
  int32_t pos = CellWriter.WritePos;
  uint8_t attr = CellWriter.WriteAttr;
  if (!progress.Shown) {
    SetWritePos(progress.Col, progress.Row);
    SaveCells(progress.Covered, kProgressCells);
    progress.Shown = true;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%4d%%", percent);
  // In the colours of what it follows (the busy text, the status box's frame).
  uint8_t left[2];
  GetCells(left, ((progress.Row - 1) * kScreenCols + progress.Col - 2) * 2, 2);
  CellWriter.WriteAttr = left[1];
  SetWritePos(progress.Col, progress.Row);
  PutString(std::string(text, kProgressCells));
  progress.Percent = percent;
  CellWriter.WritePos = pos;
  CellWriter.WriteAttr = attr;
}

}  // namespace

void BeginProgress(int32_t col, int32_t row, bool ctrlUStops) {
  if (progress.Active) {
    ++progress.Inner;
    return;
  }
  progress = ProgressRec{};
  progress.Active = true;
  progress.CtrlUStops = ctrlUStops;
  progress.Col = col > 0 ? col : kStatusCol;
  progress.Row = col > 0 ? row : kStatusRow;
  progress.StartTicks = BiosTickCount();
  BiosKeyWaiting();
}

void StepProgress(int64_t done, int64_t total) {
  if (!progress.Active || ++progress.Steps % kStepsPerLook != 0) return;
  // Keys typed ahead stay in the BIOS buffer for whatever the command asks next, unless the
  // work runs long and Ctrl-U can stop it: then they are taken as a search takes them.
  if (progress.Shown && progress.CtrlUStops) {
    PollKeyboard();
  } else {
    BiosKeyWaiting();  // the host looks at the terminal and brings it up to date
  }
  uint32_t now = BiosTickCount();
  if (now - progress.StartTicks < kProgressDelayTicks) return;
  if (progress.Shown && now - progress.ShownTicks < kProgressEveryTicks) return;
  if (total <= 0) return;  // not counted yet
  int64_t part = done * 100 / total;
  if (part < 0) part = 0;
  if (part > 100) part = 100;
  int percent = progress.PartFrom + static_cast<int>(part) * (progress.PartTo - progress.PartFrom) / 100;
  progress.ShownTicks = now;
  if (percent != progress.Percent) ShowPercent(percent);
}

void EndProgress() {
  if (!progress.Active) return;
  if (progress.Inner > 0) {
    --progress.Inner;
    return;
  }
  if (progress.Shown) {
    int32_t pos = CellWriter.WritePos;
    SetWritePos(progress.Col, progress.Row);
    RestoreCells(progress.Covered, kProgressCells);
    CellWriter.WritePos = pos;
  }
  progress = ProgressRec{};
}

bool CtrlUStopsWork() { return progress.Active && progress.CtrlUStops; }

void ProgressPart(int from, int to) {
  if (progress.Inner > 0) return;  // the outer work decides its own parts
  progress.PartFrom = from;
  progress.PartTo = to;
}

bool ProgressDue() {
  if (!progress.Active || ++progress.DueLooks % kStepsPerLook != 0) return false;
  return BiosTickCount() - progress.StartTicks >= kProgressDelayTicks;
}
