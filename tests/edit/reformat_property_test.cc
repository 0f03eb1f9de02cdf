// Random paragraphs of Russian and English words between random margins, with random blanks and
// indentation, reformatted from their first line: the words stay, in order, every line starts
// at the left margin and ends by the right one, no line could have taken the next line's first
// word, the text around the paragraph is untouched, and a second ^B changes nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "edit/reformat.h"
#include "fixture.h"
#include "reflow_model.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace edit_test {
namespace {

using Lines = std::vector<std::string>;

class RandomParagraphs : public DirectEditTest {
 protected:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // A word of 1..longest letters, now and then exactly as long as the margins allow.
  std::string Word(int longest) {
    const int n = Pick(0, 9) == 0 ? longest : Pick(1, std::min(longest, 12));
    const bool russian = Pick(0, 1) == 0;
    std::string word;
    for (int i = 0; i < n; ++i) {
      int ch;
      if (russian) {
        ch = Pick(0, 1) == 0 ? Pick(128, 175) : Pick(224, 241);
      } else {
        ch = Pick(0, 1) == 0 ? Pick('a', 'z') : Pick('A', 'Z');
      }
      word += static_cast<char>(ch);
    }
    if (n > 1 && Pick(0, 5) == 0) word.back() = ',';
    return word;
  }

  std::string Blanks(int low, int high) { return std::string(static_cast<size_t>(Pick(low, high)), ' '); }

  Lines Paragraph(int longest) {
    Lines lines(static_cast<size_t>(Pick(1, 10)));
    for (std::string& line : lines) {
      line = Blanks(0, 6);
      const int words = Pick(1, 12);
      for (int i = 0; i < words; ++i) line += (i > 0 ? Blanks(1, 3) : "") + Word(longest);
      line += Blanks(0, 2);
    }
    return lines;
  }

  std::mt19937 random_{20261222};
};

std::string FirstWord(const std::string& line) {
  const size_t a = line.find_first_not_of(' ');
  return line.substr(a, line.find(' ', a) - a);
}

TEST_F(RandomParagraphs, KeepTheirWordsAndFillEveryLine) {
  for (int round = 1; round <= 400; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int left = Pick(1, 30);
    const int right = left + Pick(1, 60);
    const Lines above = Pick(0, 1) == 0 ? Lines{} : Lines{"Above  the", "  paragraph", ""};
    const Lines paragraph = Paragraph(right - left + 1);
    const bool atEnd = Pick(0, 2) == 0;
    const Lines below = atEnd ? Lines{} : Lines{"", "  below   it"};
    Lines text = above;
    text.insert(text.end(), paragraph.begin(), paragraph.end());
    text.insert(text.end(), below.begin(), below.end());
    SetText(text);
    CurrentWindow->LeftMargin = left;
    CurrentWindow->RightMargin = right;
    const int first = static_cast<int>(above.size()) + 1;
    Cursor(first, Pick(1, 90));
    Messages.LastMessage = 0;
    ReformatParagraph();
    ASSERT_EQ(Messages.LastMessage, 0);

    const Lines after = TextLines();
    ASSERT_GE(after.size(), above.size() + below.size() + 1);
    const Lines result(after.begin() + static_cast<long>(above.size()),
                       after.end() - static_cast<long>(below.size()));
    EXPECT_EQ(Lines(after.begin(), after.begin() + static_cast<long>(above.size())), above);
    EXPECT_EQ(Lines(after.end() - static_cast<long>(below.size()), after.end()), below);
    EXPECT_EQ(Words(result), Words(paragraph));
    const std::string indent(static_cast<size_t>(left - 1), ' ');
    for (size_t i = 0; i < result.size(); ++i) {
      const std::string& line = result[i];
      SCOPED_TRACE("line " + line);
      EXPECT_EQ(line.substr(0, indent.size()), indent);
      ASSERT_GT(line.size(), indent.size());
      EXPECT_NE(line[indent.size()], ' ');
      EXPECT_LE(line.size(), static_cast<size_t>(right));
      EXPECT_EQ(line.find("  ", indent.size()), std::string::npos);
      if (i + 1 < result.size()) {
        EXPECT_GT(line.size() + 1 + FirstWord(result[i + 1]).size(), static_cast<size_t>(right));
      }
      const LineRec* rec = Line(first + static_cast<int>(i));
      EXPECT_EQ((rec->Flags & kSoftBreak) != 0, i + 1 < result.size());
    }
    // The cursor: on the blank line after the paragraph, or behind the end of the text.
    WindowRec* w = CurrentWindow;
    const int end = first + static_cast<int>(result.size()) - 1;
    if (atEnd) {
      EXPECT_EQ(LineNumberOf(w->CurLine), end);
      EXPECT_EQ(w->CursorCol, static_cast<int>(result.back().size()) + 1);
    } else {
      EXPECT_EQ(LineNumberOf(w->CurLine), end + 1);
      EXPECT_EQ(w->CursorCol, 1);
    }
    EXPECT_EQ(LineNumberOf(w->CurLine) - LineNumberOf(w->TopLine) + 1, w->CursorRow);
    EXPECT_LE(w->CursorRow, w->BottomRow - w->TopRow);

    // Once more from the paragraph's first line: nothing changes.
    CurrentWindow->TopLine = FirstLine();
    Cursor(first, 1);
    ReformatParagraph();
    EXPECT_EQ(TextLines(), after);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace edit_test
