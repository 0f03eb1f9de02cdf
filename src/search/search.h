// Find, replace and find next: the remembered search state, the two dialogs, the runs and the
// matchers that compare the pattern in place, line by line.
#pragma once

#include <cstdint>
#include <string>

#include "text/line.h"
#include "ui/dialogs.h"

constexpr int32_t kSearchTextField = 60;     // characters that can be typed for a text
constexpr int32_t kSearchOptionsField = 10;  // characters that can be typed for the options
constexpr int32_t kMaxSearchCount = 32767;   // the largest count, and a global replace's that asks

// Codes 32-47, 58-64, 91-96 and 123-125: what may stand beside a whole word.
extern const CharSet WordSeparators;

// What SearchOptions asks for, letter by letter.
struct SearchSwitches {
  bool Global = false;      // G: from the start of the text (its end with B); replace: all
  bool Backward = false;    // B
  bool IgnoreCase = false;  // U
  bool WholeWords = false;  // W
  bool NoQuery = false;     // N: replace without asking
  bool Regex = false;       // R: the text to find is a regular expression
  int32_t Count = 1;        // the first run of digits; 1 when none, 0 or above 32,767
};

SearchSwitches ReadSearchOptions(const std::string& options);

// How far the find or the whole replace under way has come through the text, for its
// progress: lines passed, and the lines in all, counted once the work runs long.
struct SearchProgressRec {
  int64_t Done = 0;
  int64_t Total = -1;  // -1 until counted
};

// The search: what was asked for (remembered between commands), the options the run under way
// took from it, how far it has come, and how the last one went.
struct SearchRec {
  // Remembered between commands; changed only by the dialogs.
  std::string SearchText;     // the text to find, at most 80 characters
  std::string ReplaceText;    // the replacement, at most 80; empty deletes the matches
  std::string SearchOptions;  // option letters and a count, at most 80 characters
  // Set from SearchOptions at the start of every find or replace; read by the matchers.
  bool IgnoreCase = false;   // U: compare after UpCaseChar
  bool WholeWords = false;   // W: a match is delimited by WordSeparators or the ends of the line
  bool RegexSearch = false;  // R: SearchText is a regular expression (search/regex_match.h)
  // The line a regular expression's match ran away on (stopped by the limits); nullptr
  // otherwise. Cleared at the start of every find or replace.
  const LineRec* RegexRanAway = nullptr;
  SearchProgressRec SearchProgress;  // FindForward and FindBackward count on in it
  int32_t MatchLength = 0;           // the length of the match last found
  bool SearchFailed = false;         // the last find step, or the whole last replace, found nothing
  bool LastWasReplace = false;       // ^L repeats a replace (true) or a find (false)
};

extern SearchRec Search;

void InitSearchGlobals();  // everything empty or false, as at start-up: Search = SearchRec{}

// The single entry point of ^Q F (false, true), ^Q A (true, true) and ^L (LastWasReplace,
// false), and of the Search menu's items.
void SearchCommand(bool replace, bool withDialog);
void FindDialog();
void ReplaceDialog();
void RunFind();
void RunReplace();

// The line holding the next match from column col of line on (forward: the match ends before
// the line's last position; backward: at col or before, and it may end on the last position),
// with col set to the match's first column; nullptr when there is none or Ctrl-U stopped the
// search. The keyboard is polled once per line passed.
LineRec* FindForward(LineRec* line, const std::string& pattern, int32_t& col);
LineRec* FindBackward(LineRec* line, const std::string& pattern, int32_t& col);

// Within one line only: the column of the first match from col on (ending before the line's
// last position), or of the last match at col or before; 0 when there is none.
// Search.MatchLength then holds the match's length.
int32_t NextInLine(const LineRec* line, const std::string& pattern, int32_t col);
int32_t PrevInLine(const LineRec* line, const std::string& pattern, int32_t col);
// The length of the match at the cursor that ReplaceAtCursor replaces: SearchText's (with R the
// last match's).
int32_t MatchAtCursorLength();
// What replaces the match last found in line: ReplaceText (with R its groups put in).
const std::string& MatchReplacement(const LineRec* line);

// Between two lines of a search, with more lines ahead: counts the line for the progress, polls
// the keyboard, and is true (message 37 reported) when Ctrl-U has stopped the search.
bool SearchInterrupted(const LineRec* line, bool backward);

// A replace through the text without asking (N): every match from the cursor on (backward: before
// it), at most `count` of them, in one pass over the lines and as one undo step; the screen is
// left to the caller. The cursor ends after the last replacement (backward: on its first
// character), or on the match that would make its line too long (message 35).
void ReplaceWithoutQuery(bool backward, int64_t count);

// Puts ReplaceText in place of the SearchText-long match at the cursor; false (message 35
// reported, the line unchanged) when the line cannot grow enough.
bool ReplaceAtCursor();
