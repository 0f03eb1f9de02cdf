// The nine line markers, and going to a marker, a line or a column.
#include "block/markers.h"

#include "block/block.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/messages.h"

// A marker holds a pointer to its line, not a number, so lines added above do not shift it.
// SetMarker stores the cursor line, and GotoMarker has FindLineWindow look up its window and
// present number. ForgetMarkersOn drops the pointer of a freed line.
MarkersRec Markers;

namespace {

bool IsMarkerNumber(int32_t n) { return n >= 1 && n <= kMarkerCount; }

}  // namespace

void InitMarkers() { Markers = MarkersRec{}; }

void ForgetMarkersOn(const LineRec* line) {
  for (int i = 1; i <= kMarkerCount; ++i) {
    if (Markers.MarkerTable[i].Line == line) Markers.MarkerTable[i] = MarkerRec{nullptr, true};
  }
}

void SetMarker(int32_t n) {
  if (!IsMarkerNumber(n)) {
    ReportError(kMsgBadMarkerNumber);
    return;
  }
  LineRec* line = CurrentWindow->CurLine;
  Markers.MarkerTable[n] = MarkerRec{line, false};
}

void GotoMarker(int32_t n) {
  if (!IsMarkerNumber(n)) {
    ReportError(kMsgBadMarkerNumber);
    return;
  }
  const MarkerRec& m = Markers.MarkerTable[n];
  // Line is nullptr both for an unset marker and for a gone one; Gone decides which message is
  // shown.
  if (m.Line == nullptr && !m.Gone) {
    ReportError(kMsgMarkerNotSet);
    return;
  }
  int32_t number = 0;
  WindowRec* w = m.Gone ? nullptr : FindLineWindow(m.Line, &number);
  if (w == nullptr) {
    ReportError(kMsgMarkerNotInText);
    return;
  }
  MakeCurrent(w);
  w->LineNo = number;
  w->LineNoKept = true;
  w->TopLine = m.Line;
  w->CurLine = m.Line;
  w->CursorRow = 1;
  CursorDirty = true;
}

void GotoLine(int32_t n) {
  WindowRec* w = CurrentWindow;
  LineRec* line = FirstLineOf(w);
  int32_t i = 1;
  for (; i < n && line->Next != nullptr; ++i) line = line->Next;
  w->TopLine = line;
  w->CurLine = line;
  w->CursorRow = 1;
  w->LineNo = i;  // counted from the first line
  w->LineNoKept = true;
}

void GotoColumn(int32_t n) {
  if (n > 0) CurrentWindow->CursorCol = n;
}
