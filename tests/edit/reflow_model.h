// What a reformatted paragraph should hold, worked out independently of the editor: its words,
// and the lines a greedy fill between two margins gives.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace edit_test {

inline std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
  }
  return words;
}

// Each line starts at column `left` and takes words while they end by column `right`.
inline std::vector<std::string> GreedyLines(const std::vector<std::string>& words, int left,
                                            int right) {
  const std::string indent(static_cast<size_t>(left - 1), ' ');
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty() && line.size() + 1 + word.size() <= static_cast<size_t>(right)) {
      line += " " + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line = indent + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace edit_test
