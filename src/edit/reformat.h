// Paragraph reformat (^B): the paragraph from the cursor line down is re-flowed so that every
// line starts at the window's left margin and holds as many whole words as fit up to its right
// margin, one blank between words.
#pragma once

#include <cstdint>

#include "text/line.h"

// The two lines a reformat works on, re-pointed as lines are split, emptied and passed.
struct ReflowLines {
  LineRec* L;  // the line being filled
  LineRec* N;  // the line below it; nullptr at the end of the text
};

// Line steps of the reformat on CurrentWindow's margins. Those yielding bool yield false when
// they stop the whole reformat: the paragraph has ended, or a message (25, 35) was reported.
void NormaliseLine(LineRec* line);      // content to column 1, no two blanks together
bool IndentToMargin(LineRec* line);     // content to begin at the left margin
bool BreakLongLine(ReflowLines& lines, int32_t e);  // L's content ends at e > RightMargin
bool PullNextWord(ReflowLines& lines, int32_t e);   // L's content ends at e < RightMargin

void ReformatParagraph();
