// The title box of start-up. The credit lines are kept scrambled (every byte above 64 raised by
// kCreditScramble) and turned back into text only just before they are shown.
#include "frame/title_box.h"

#include <cstddef>

#include "keys/keyboard.h"
#include "screen/output.h"
#include "ui/dialogs.h"

namespace {

constexpr int32_t kBoxCol = 1, kBoxRow = 1, kBoxWidth = 37, kBoxHeight = 10;
constexpr int32_t kTextCol = 3, kTitleRow = 2, kFirstCreditRow = 3;
constexpr int32_t kHiddenCursorCol = 80, kHiddenCursorRow = 25;  // 0-based: off the screen
constexpr uint8_t kScrambleFloor = 64;

const char* const kTitle = "Yorla  1.05";
constexpr uint8_t kExtendedPair = 0;  // first code of an extended key left as a pair

// The key that ends the title box. One typed before the box showed (the screen's first drawing
// looks at the keyboard and queues what it finds) is taken from the queue, and the keys behind
// it stay there for the editor.
void TakeTitleKey() {
  if (KeyQueueEmpty()) {
    WaitKey();
    return;
  }
  if (TakeCode() == kExtendedPair && !KeyQueueEmpty()) TakeCode();
}

// A credit line in the form it is kept in, made when the program is compiled.
template <size_t N>
struct Scrambled {
  char Text[N];
  consteval explicit Scrambled(const char (&plain)[N]) : Text{} {
    for (size_t i = 0; i < N; ++i) {
      unsigned char c = static_cast<unsigned char>(plain[i]);
      Text[i] = static_cast<char>(c > kScrambleFloor ? c + kCreditScramble : c);
    }
  }
};

// How to work the editor, for a newcomer's first screen.
constexpr Scrambled kCredit1("Russian and English text editor");
constexpr Scrambled kCredit2("ESC menus   ^K S save   ^K X quit");
constexpr Scrambled kCredit3("F12 Russian/English   ^K Q open");
constexpr Scrambled kCredit4("F7/F8 block  ^Q F find  ^B reflow");
constexpr Scrambled kCredit5("^Q N ^Q L spelling  ^O S marks");
constexpr Scrambled kCredit6("^U stops   F1 help: all the keys");
constexpr Scrambled kCredit7("Press any key to begin.");

}  // namespace

const std::array<std::string, kCreditLines>& ScrambledCredits() {
  static const std::array<std::string, kCreditLines> lines = {
      kCredit1.Text, kCredit2.Text, kCredit3.Text, kCredit4.Text,
      kCredit5.Text, kCredit6.Text, kCredit7.Text};
  return lines;
}

std::string UnscrambleCredit(const std::string& scrambled) {
  std::string text = scrambled;
  for (char& ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c > kScrambleFloor) ch = static_cast<char>(c - kCreditScramble);
  }
  return text;
}

void ShowTitleBox() {
  ClearScreen();
  SetCursorPos(kHiddenCursorCol, kHiddenCursorRow);
  DrawBox(kBoxCol, kBoxRow, kBoxWidth, kBoxHeight);
  SetWritePos(kTextCol, kTitleRow);
  CellWriter.WriteAttr = CellWriter.DialogAttr;
  PutString(kTitle);
  for (int i = 0; i < kCreditLines; ++i) {
    SetWritePos(kTextCol, kFirstCreditRow + i);
    CellWriter.WriteAttr = CellWriter.DialogAttr;
    PutString(UnscrambleCredit(ScrambledCredits()[i]));
  }
  TakeTitleKey();
  ClearScreen();
}
