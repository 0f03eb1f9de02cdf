// Undo and the files: a save in the middle of the history, TextChanged at the saved state, the
// quit question, a file read into the text, and the empty history of a text opened.
#include <gtest/gtest.h>

#include "files/files_fixture.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

class UndoFiles : public FilesDir {
 protected:
  void SetUp() override {
    Args = {"letter.txt"};
    FilesDir::SetUp();
    WriteHostFile(Host("letter.txt"), "Dear Ann,\r\n");
    Pc->Start();
    Pc->Enter();  // the title box
    Pc->Settle();
  }
  void Keys(const std::string& script) {
    for (size_t i = 0; i < script.size(); ++i) {
      if (script[i] == '^' && i + 1 < script.size()) {
        Pc->Ctrl(script[++i]);
      } else if (script[i] == '\r') {
        Pc->Enter();
      } else {
        Pc->Type(std::string(1, script[i]));
      }
    }
    Pc->Settle();
  }
  std::string Row(int r) const { return Pc->RowText(4 + r).substr(0, 20); }
  bool Shows(int row, const std::string& text) const {
    return Pc->RowText(row).find(text) != std::string::npos;
  }
  static std::string Padded(const std::string& s) { return s + std::string(20 - s.size(), ' '); }
};

// Undo goes back across a save and text changed follows the text.
TEST_F(UndoFiles, UndoGoesBackAcrossASave) {
  const Bytes saved = "xDear Ann,\r\n";
  Keys("x^Ks");
  ASSERT_EQ(ReadHostFile(Host("letter.txt")), saved);
  EXPECT_FALSE(TextChanged);
  Keys("^Qdy");
  EXPECT_TRUE(TextChanged);
  Keys("^_");
  EXPECT_EQ(Row(1), Padded("xDear Ann,"));
  EXPECT_FALSE(TextChanged);  // the state saved
  Keys("^_");
  EXPECT_EQ(Row(1), Padded("Dear Ann,"));
  EXPECT_TRUE(TextChanged);
  Keys("^^");
  EXPECT_FALSE(TextChanged);
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), saved);  // the file is left as it was saved
  Keys("^Kx");  // nothing to lose: no question
  EXPECT_TRUE(Pc->Ended());
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), saved);
}

TEST_F(UndoFiles, TheQuitQuestionComesBackWithAChangeRedone) {
  Keys("x^_");
  EXPECT_FALSE(TextChanged);  // back at the text as opened
  Keys("^^^Kx");
  EXPECT_TRUE(Shows(11, "Save Changes (Y/N)?"));
  Keys("n");
  EXPECT_TRUE(Pc->Ended());
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "Dear Ann,\r\n");
}

TEST_F(UndoFiles, AFileReadIntoTheTextIsOneStep) {
  WriteHostFile(Host("part.txt"), "the roses\r\nbloom");
  Keys("^Kr");
  Keys("part.txt\r");
  ASSERT_EQ(Row(3), Padded("bloom"));
  Keys("^_");
  EXPECT_EQ(Row(1), Padded("Dear Ann,"));
  EXPECT_EQ(Row(2), Padded(""));
  EXPECT_FALSE(TextChanged);
  Keys("^^");
  EXPECT_EQ(Row(2), Padded("the roses"));
  EXPECT_EQ(Row(3), Padded("bloom"));
}

TEST_F(UndoFiles, AnotherTextOpenedHasNoHistory) {
  WriteHostFile(Host("other.txt"), "other\r\n");
  Keys("x^Kq");
  ASSERT_TRUE(Shows(11, "Abandon changes (Y/N)? "));
  Keys("y");  // the change abandoned
  ASSERT_TRUE(Shows(10, "Open File:"));
  Keys("other.txt\r");
  ASSERT_EQ(Row(1), Padded("other"));
  const int beeps = Pc->Beeps();
  Keys("^_");
  EXPECT_EQ(Pc->Beeps(), beeps + 1);
  EXPECT_EQ(Row(1), Padded("other"));
  EXPECT_FALSE(TextChanged);
}

}  // namespace
