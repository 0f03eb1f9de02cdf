// The spelling checker: Russian and English words against the dictionaries the host has.
// Words are in the editor's own codes; the dictionaries, their encodings and the engine behind
// them stay inside.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t kMostSuggestions = 9;

// Forgets the dictionaries, the verdicts and the ignored words: each run of the program starts
// without them and loads them at its first spelling command.
void InitSpelling();

// Loads the dictionaries and the personal word list the first time. Yields a message a
// spelling command shows before it goes on, one a call until it yields 0: each said once (a
// language without a dictionary, a word list that is no plain file or too long to read
// whole), or every time when there is no dictionary at all (kMsgNoDictionaries): the command then
// does nothing else.
int StartSpelling();

// Whether a word is spelt correctly: a word of Cyrillic letters is asked of the Russian
// dictionaries, one of Latin letters of the others; a word mixing the two is misspelt. A word
// whose language has no dictionary counts as known.
bool WordKnown(const std::string& word);
// Corrections, best first, at most `most`; those the editor's characters cannot show are left
// out.
std::vector<std::string> WordSuggestions(const std::string& word, size_t most = kMostSuggestions);
// The word counts as known until the program ends.
void IgnoreWord(const std::string& word);
// Adds the word to the personal list on the host and to the dictionaries: 0, or the message
// number of the host's failure (the word is then ignored for the run).
int AddPersonalWord(const std::string& word);
