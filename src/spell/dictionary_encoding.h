// The encodings a dictionary may be written in (its SET line), and the conversion of words
// between them and the editor's own codes through the character set's Unicode table.
#pragma once

#include <string>

struct DictionaryEncodingRec {
  const char* Name;       // as a SET line writes it, compared without regard to case
  const char32_t* Upper;  // the characters of bytes 128-255 (0: none); nullptr for UTF-8
};

// The encoding a SET line names ("" stands for ISO8859-1, the dictionaries' default); nullptr
// for one the checker does not know.
const DictionaryEncodingRec* FindDictionaryEncoding(const std::string& setName);

// The word in the editor's codes as the dictionary's bytes; false when it holds a character the
// dictionary's encoding has not.
bool EncodeForDictionary(const DictionaryEncodingRec& enc, const std::string& word,
                         std::string& bytes);
// The dictionary's bytes as the editor's codes; false when a character is not in the editor's
// character set (or the bytes are not valid in the encoding).
bool DecodeFromDictionary(const DictionaryEncodingRec& enc, const std::string& bytes,
                          std::string& word);

// The same for UTF-8 (the personal word list).
bool EditorFromUtf8(const std::string& utf8, std::string& word);
std::string EditorToUtf8(const std::string& word);
