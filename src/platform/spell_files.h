// Where the spelling dictionaries and the personal word list live on the host. The spelling
// room (src/spell/) asks here and never reads the environment or host paths itself.
#pragma once

#include <string>
#include <vector>

// The dictionaries asked for: the names in YORLA_DICTS (comma-separated, "ru_RU,en_GB"), else
// ru_RU and en_US. A name that could step out of a dictionary directory is left out.
std::vector<std::string> HostDictionaryNames();

// The .aff and .dic files of dictionary `name`, looked for in each directory of DICPATH, then
// in /usr/share/hunspell, then in /usr/share/myspell/dicts. False when no directory has both.
bool HostFindDictionary(const std::string& name, std::string& affPath, std::string& dicPath);

// The personal word list, $XDG_DATA_HOME/yorla/words (~/.local/share/yorla/words by default):
// UTF-8, one word a line. Reading a list that does not exist yields no words and 0.
std::string HostWordListPath();
int HostReadWordList(std::vector<std::string>& words);  // 0 or a DOS result code
// Appends one word: the whole list is written into a new file beside it, which then takes the
// list's place in one step, so a failed write leaves the old list whole. 0 or a DOS result code.
int HostAppendWordList(const std::string& word);
