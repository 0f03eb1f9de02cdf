// The editing area's bands: which windows of the texts have rows on the screen and where. One
// band shows the current window; two bands (^K O) show it and another text, each band with a
// header line of its own. The windows that are not shown keep the whole area's rows, so that a
// window shown again needs no more than its rows drawn.
#pragma once

#include <cstdint>
#include <string>

#include "text/window.h"

// The state of the bands.
struct BandsRec {
  bool Two = false;            // two bands are shown
  WindowRec* Upper = nullptr;  // the band at the top (the only one while !Two)
  WindowRec* Lower = nullptr;  // the second band while Two
};
extern BandsRec Bands;

// The text of a band's header line for window w (its file name and place among the texts),
// supplied by the file commands, which know each text's name.
extern std::string (*BandTitle)(const WindowRec* w);

void InitBands();
// Gives every window of the texts its rows from the bands and the keyboard chart; only the
// bands' windows are shown. A window that loses rows keeps its cursor line in sight.
void LayOutBands();
// w is shown in the place of the current window's band (the only band, or one of two).
void ShowInBand(WindowRec* w);
// Two bands: w above, v below (v != w).
void ShowTwoBands(WindowRec* w, WindowRec* v);
void ShowOneBand();  // only the current window
bool InBand(const WindowRec* w);  // w has a band of its own now
// The codes the screen shows a text's codes as, for a band that is not the current window: the
// screen's characters follow the current text's table of extra characters, so the other band's
// codes go through this map (nullptr: as they stand). Supplied by the file commands.
extern const uint8_t* (*BandCodeMap)(const WindowRec* w);
// The header lines of two bands, redrawn where they changed.
void DrawBandHeaders();
