// A typist of random keys for the journal's tests: typing, new lines, deletes, cursor moves,
// block moves and copies, reformat, undo and redo.
#pragma once

#include <random>
#include <utility>
#include <vector>

namespace {

// One random action of a typist, as keys.
struct Action {
  std::vector<std::pair<bool, char>> Keys;  // (Ctrl, key)
};

Action RandomAction(std::mt19937& rng) {
  Action a;
  auto ctrl = [&a](char c) { a.Keys.push_back({true, c}); };
  auto key = [&a](char c) { a.Keys.push_back({false, c}); };
  const int roll = static_cast<int>(rng() % 100);
  if (roll < 55) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz     ,.";
    key(kChars[rng() % (sizeof kChars - 1)]);
  } else if (roll < 62) {
    key('\r');
  } else if (roll < 70) {
    static const char kDeletes[] = {'G', 'H', 'T', 'Y'};
    ctrl(kDeletes[rng() % 4]);
  } else if (roll < 82) {
    static const char kMoves[] = {'E', 'X', 'S', 'D', 'F', 'A', 'X', 'X', 'C', 'R'};
    ctrl(kMoves[rng() % 10]);
  } else if (roll < 87) {
    // A block of a few lines moved or copied a little further down.
    ctrl('K'), key('B');
    for (int i = 1 + static_cast<int>(rng() % 4); i > 0; --i) ctrl('X');
    ctrl('K'), key('K');
    for (int i = 1 + static_cast<int>(rng() % 6); i > 0; --i) ctrl('X');
    ctrl('K'), key(rng() % 2 ? 'V' : 'C');
  } else if (roll < 90) {
    ctrl('B');  // reformat the paragraph
  } else if (roll < 97) {
    ctrl('_');  // undo
  } else {
    ctrl('^');  // redo
  }
  return a;
}

}  // namespace
