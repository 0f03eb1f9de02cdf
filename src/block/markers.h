// The nine line markers and the go-to commands.
#pragma once

#include <cstdint>

#include "text/line.h"

constexpr int kMarkerCount = 9;
constexpr int32_t kMaxGotoLine = 30000;   // the largest line number ^O N takes
constexpr int32_t kMaxGotoColumn = 255;   // the largest column ^O I takes

// A marker remembers its line. A line that leaves its text takes its markers with it (they are
// then not set); a line freed with its whole text (a text cleared) leaves them gone: the line
// is no more, and its address may already belong to a new one.
struct MarkerRec {
  LineRec* Line = nullptr;  // nullptr when not set or gone
  bool Gone = false;        // its line was freed with its text: "not in the text"
};

// The markers, and the numbers last accepted in the go-to dialogs, offered the next time. The
// two marker dialogs share LastMarkerNumber.
struct MarkersRec {
  MarkerRec MarkerTable[kMarkerCount + 1] = {};  // entries 1..9; entry 0 unused
  int32_t LastLineNumber = 1;
  int32_t LastColumnNumber = 1;
  int32_t LastMarkerNumber = 1;
};

extern MarkersRec Markers;

void InitMarkers();  // clears the markers and the remembered numbers: Markers = MarkersRec{}
void ForgetMarkersOn(const LineRec* line);  // the line is freed: its markers are gone

void SetMarker(int32_t n);   // ^K 1..9: marker n on the cursor line
void GotoMarker(int32_t n);  // ^Q 1..9: its line to the top of its window
void GotoLine(int32_t n);    // line n (or the last) to the top of the window, cursor on it
void GotoColumn(int32_t n);  // the cursor to column n of its line

void AskSetMarker();   // ^K M, "Select marker: "
void AskGotoMarker();  // ^Q J, "Which marker: "
void AskGotoLine();    // ^O N, "Which line: "
void AskGotoColumn();  // ^O I, "Which column: "
