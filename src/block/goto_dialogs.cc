// The four small dialogs that ask for a line, a column or a marker number.
#include <string>

#include "block/markers.h"
#include "commands/menus.h"
#include "text/window.h"
#include "ui/dialogs.h"

namespace {

constexpr int32_t kBoxHeight = 3;
constexpr int32_t kScratchLength = 9;  // the item text InputNumber rewrites; nothing shows it

struct GotoDialog {
  int32_t BoxCol, BoxRow, BoxWidth;  // the framed box
  int32_t InputCol, InputRow;        // where the prompt starts
  const char* Prompt;
  int32_t Max;       // numbers 1..Max are taken
  int32_t* Last;     // offered first, and the accepted number kept
  void (*Run)(int32_t);
};

const GotoDialog kGotoLine = {
    27, 8, 21, 29, 9, "Which line: ", kMaxGotoLine, &Markers.LastLineNumber, GotoLine};
const GotoDialog kGotoColumn = {
    27, 9, 23, 29, 10, "Which column: ", kMaxGotoColumn, &Markers.LastColumnNumber, GotoColumn};
const GotoDialog kGotoMarker = {
    27, 10, 23, 29, 11, "Which marker: ", kMarkerCount, &Markers.LastMarkerNumber, GotoMarker};
const GotoDialog kSetMarker = {
    27, 11, 24, 29, 12, "Select marker: ", kMarkerCount, &Markers.LastMarkerNumber, SetMarker};

void RunDialog(const GotoDialog& d) {
  CloseDropDown();
  uint8_t scratch[kScratchLength + 1];
  scratch[0] = kScratchLength;
  for (int i = 1; i <= kScratchLength; ++i) scratch[i] = ' ';
  DrawBox(d.BoxCol, d.BoxRow, d.BoxWidth, kBoxHeight);
  const bool accepted =
      InputNumber(*d.Last, 1, d.Max, d.InputCol, d.InputRow, d.Prompt, scratch);
  if (accepted) d.Run(*d.Last);
  RemoveBox(d.BoxCol, d.BoxRow, d.BoxWidth, kBoxHeight);
  CursorDirty = true;
}

}  // namespace

void AskGotoLine() { RunDialog(kGotoLine); }
void AskGotoColumn() { RunDialog(kGotoColumn); }
void AskGotoMarker() { RunDialog(kGotoMarker); }
void AskSetMarker() { RunDialog(kSetMarker); }
