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
// UTF-8, one word a line. Only a regular file counts as the list, opened without waiting (a
// FIFO in its place holds nothing up); a symbolic link on the way to it is followed only when
// the running user made it.
std::string HostWordListPath();
constexpr size_t kMaxWordListBytes = 4 << 20;  // read at most; a longer list is read in part
// The list's own results beside the DOS codes.
constexpr int kWordListNotAFile = 1001;  // not a regular file, or reached through another's link
constexpr int kWordListTooLong = 1002;   // its first kMaxWordListBytes read, to a line's end
// Reading a list that does not exist yields no words and 0; one cut at the limit yields its
// words and kWordListTooLong. Else 0 or a DOS result code.
int HostReadWordList(std::vector<std::string>& words);
// Appends one word at the list's end under a lock, so two sessions adding at the same moment
// both keep their word; the list keeps its owner, group and mode, and a new one made by root
// in another user's place belongs to that user. A word not written whole is taken out again,
// so a failed write leaves the old list whole. 0 or a DOS result code.
int HostAppendWordList(const std::string& word);
