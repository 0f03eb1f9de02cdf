// Several texts at once, in the whole program: files from the command line and ^K E each in a
// window of their own, switching with ^K N, F6 and Alt-1 .. Alt-9, closing, quitting and the
// ending of the session with every text.
#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include "files/open_texts.h"
#include "block/block.h"
#include "files_fixture.h"
#include "text/line_numbers.h"
#include "platform/charset.h"
#include "platform/journal_store.h"
#include "platform/scan_codes.h"
#include "screen/bands.h"
#include "ui/messages.h"

namespace {

class Texts : public FilesDir {
 protected:
  // A fresh machine on these command-line names; the title box is taken away.
  void StartWith(const std::vector<std::string>& args) {
    HeadlessConfig config;
    config.StartDir = Dir;
    config.Args = args;
    Pc.reset();  // the machine made at set-up gives back what it took first (its state directory)
    Pc = std::make_unique<Headless>(config);
    Pc->Start();
    Pc->Enter();
    Pc->Settle();
  }
  void CtrlK(char key) {
    Pc->Ctrl('K');
    Pc->Type(std::string(1, key));
    Pc->Settle();
  }
  void Keys(const std::string& typed) {
    Pc->Type(typed);
    Pc->Settle();
  }
  void Answer(const std::string& typed) {
    Pc->Type(typed);
    Pc->Enter();
    Pc->Settle();
  }
  void F6() {
    Pc->Extended(kScanF6);
    Pc->Settle();
  }
  void Alt(int digit) {
    Pc->Extended(static_cast<uint8_t>(kScanAlt1 + digit - 1));
    Pc->Settle();
  }
  std::string Row(int row) const { return Pc->RowText(row); }
  bool Shows(int row, const std::string& text) const {
    return Pc->RowText(row).find(text) != std::string::npos;
  }
  // The text rows 5.. as they stand, trailing blanks cut, up to the first blank row.
  std::vector<std::string> Lines(int from = 5) const {
    std::vector<std::string> lines;
    for (int row = from; row <= 25; ++row) {
      std::string s = Pc->RowText(row);
      s.erase(s.find_last_not_of(' ') + 1);
      if (s.empty()) break;
      lines.push_back(s);
    }
    return lines;
  }
  std::string Console() const {
    std::string all;
    for (auto& l : Pc->ConsoleLines()) all += l + "\n";
    return all;
  }
};

TEST_F(Texts, ThreeFilesFromTheCommandLineEachInAWindow) {
  WriteHostFile(Host("a.txt"), "alpha\n");
  WriteHostFile(Host("b.txt"), "beta\n");
  WriteHostFile(Host("c.txt"), "gamma\n");
  StartWith({"a.txt", "b.txt", "c.txt"});
  // The first is shown; row 1 says which text of how many.
  EXPECT_EQ(Lines(), std::vector<std::string>{"alpha"});
  EXPECT_TRUE(Shows(1, "File: a.txt")) << Row(1);
  EXPECT_TRUE(Shows(1, "[1/3]")) << Row(1);
  const struct {
    const char* Name;
    std::function<void()> Key;
    const char* Shown;
    const char* Place;
  } steps[] = {
      {"F6", [this] { F6(); }, "beta", "[2/3]"},
      {"^K N", [this] { CtrlK('n'); }, "gamma", "[3/3]"},
      {"round the ring", [this] { F6(); }, "alpha", "[1/3]"},
      {"Alt-3", [this] { Alt(3); }, "gamma", "[3/3]"},
      {"Alt-2", [this] { Alt(2); }, "beta", "[2/3]"},
      {"Alt-1", [this] { Alt(1); }, "alpha", "[1/3]"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Name);
    s.Key();
    EXPECT_EQ(Lines(), std::vector<std::string>{s.Shown});
    EXPECT_TRUE(Shows(1, s.Place)) << Row(1);
  }
  const int beeps = Pc->Beeps();
  Alt(4);  // no fourth text: a beep, nothing moves
  EXPECT_EQ(Pc->Beeps(), beeps + 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"alpha"});
  CtrlK('x');  // nothing changed: no question
  EXPECT_EQ(Pc->Finish(), 0);
}

TEST_F(Texts, OpeningAFileThatIsOpenGoesToItsWindow) {
  WriteHostFile(Host("a.txt"), "alpha\n");
  WriteHostFile(Host("b.txt"), "beta\n");
  std::filesystem::create_symlink(Host("b.txt"), Host("link.txt"));
  StartWith({"a.txt", "b.txt"});
  for (const char* name : {"b.txt", "link.txt", "a.txt"}) {
    SCOPED_TRACE(name);
    Alt(1);
    Keys("x");  // a change that must not be lost by reading the file again
    CtrlK('e');
    EXPECT_TRUE(Shows(10, "Open File:"));
    Answer(name);
    const bool a = std::string(name) == "a.txt";
    EXPECT_EQ(Lines(), std::vector<std::string>{a ? "xalpha" : "beta"});
    EXPECT_TRUE(Shows(1, a ? "[1/2]" : "[2/2]")) << Row(1);
    Alt(1);
    Pc->Ctrl('H');  // the change taken back again
    Pc->Settle();
  }
  CtrlK('x');
  Keys("n");
  EXPECT_EQ(Pc->Finish(), 0);
}

TEST_F(Texts, OpenInANewWindowAndEscClosesIt) {
  WriteHostFile(Host("a.txt"), "alpha\n");
  WriteHostFile(Host("b.txt"), "beta\n");
  StartWith({"a.txt"});
  EXPECT_FALSE(Shows(1, "[1/1]")) << Row(1);  // one text: the header as it always was
  CtrlK('e');
  Answer("b.txt");  // typed over the name offered
  EXPECT_EQ(Lines(), std::vector<std::string>{"beta"});
  EXPECT_TRUE(Shows(1, "File: b.txt")) << Row(1);
  EXPECT_TRUE(Shows(1, "[2/2]")) << Row(1);
  // ESC at the prompt of ^K E: the new window closes, the one shown before is back.
  CtrlK('e');
  Pc->Esc();
  Pc->Settle();
  EXPECT_EQ(Lines(), std::vector<std::string>{"beta"});
  EXPECT_TRUE(Shows(1, "[2/2]")) << Row(1);
  // ^K Q with two texts: ESC at its prompt closes the window and shows the previous one.
  CtrlK('q');
  EXPECT_TRUE(Shows(10, "Open File:"));
  Pc->Esc();
  Pc->Settle();
  EXPECT_EQ(Lines(), std::vector<std::string>{"alpha"});
  EXPECT_TRUE(Shows(1, "File: a.txt")) << Row(1);
  EXPECT_FALSE(Shows(1, "[")) << Row(1);
  // With one text left, ESC at the prompt leaves it empty as it always did.
  CtrlK('q');
  Pc->Esc();
  Pc->Settle();
  EXPECT_TRUE(Shows(1, "File: <None>")) << Row(1);
  CtrlK('x');
  EXPECT_EQ(Pc->Finish(), 0);
}

TEST_F(Texts, EachWindowKeepsItsCursorViewMarginsAndSwitches) {
  std::string many;
  for (int i = 1; i <= 60; ++i) many += "line " + std::to_string(i) + "\n";
  WriteHostFile(Host("a.txt"), many);
  WriteHostFile(Host("b.txt"), "beta\n");
  StartWith({"a.txt", "b.txt"});
  auto switches = [this] { return Row(2).substr(50, 5) + Row(3).substr(50, 5); };
  const std::string started = switches();  // insert and word wrap as the settings give them
  const int32_t startLeft = CurrentWindow->LeftMargin, startRight = CurrentWindow->RightMargin;
  // In a: down a page and a half, to column 4, insert and word wrap switched, margins 5 and 40.
  Pc->Ctrl('C');
  Pc->Ctrl('X');
  Pc->Ctrl('X');
  Pc->Ctrl('D');
  Pc->Ctrl('D');
  Pc->Ctrl('D');
  Pc->Ctrl('V');
  Pc->Ctrl('O');
  Keys("w");
  Pc->Ctrl('O');
  Keys("l");
  Answer("5");
  Pc->Ctrl('O');
  Keys("r");
  Answer("40");
  const std::vector<std::string> aView = Lines();
  const int aCol = Pc->CursorCol(), aRow = Pc->CursorRow();
  const std::string aStatus = Row(2).substr(50) + Row(3).substr(50);
  ASSERT_NE(aView.front(), "line 1");
  ASSERT_NE(switches(), started);
  // b keeps its own: the cursor at the start, its switches and margins as it began.
  F6();
  EXPECT_EQ(Lines(), std::vector<std::string>{"beta"});
  EXPECT_EQ(Pc->CursorCol(), 0);
  EXPECT_EQ(Pc->CursorRow(), 4);
  EXPECT_EQ(switches(), started);
  EXPECT_TRUE(Shows(2, "Line:    1 Col:    1")) << Row(2);
  EXPECT_EQ(CurrentWindow->LeftMargin, startLeft);
  EXPECT_EQ(CurrentWindow->RightMargin, startRight);
  // The Options menu's switches are the current window's.
  auto insertItem = [this] {
    Pc->Esc();
    Keys("o");
    std::string item;
    for (int row = 2; row <= 25 && item.empty(); ++row) {
      const std::string r = Row(row);
      const size_t at = r.find("Insert");
      if (at != std::string::npos) item = r.substr(at, 24);
    }
    Pc->Esc();
    Pc->Settle();
    Pc->Esc();
    Pc->Settle();
    return item;
  };
  const std::string bItem = insertItem();
  ASSERT_FALSE(bItem.empty());
  F6();
  EXPECT_NE(insertItem(), bItem);
  F6();
  EXPECT_EQ(insertItem(), bItem);
  // Back in a, everything as it was left.
  F6();
  EXPECT_EQ(Lines(), aView);
  EXPECT_EQ(Pc->CursorCol(), aCol);
  EXPECT_EQ(Pc->CursorRow(), aRow);
  EXPECT_EQ(Row(2).substr(50) + Row(3).substr(50), aStatus);
  EXPECT_EQ(CurrentWindow->LeftMargin, 5);
  EXPECT_EQ(CurrentWindow->RightMargin, 40);
  CtrlK('x');
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(ReadHostFile(Host("a.txt")), many);
  EXPECT_EQ(ReadHostFile(Host("b.txt")), "beta\n");
}

TEST_F(Texts, QuitAsksForEachChangedTextAndEscKeepsBoth) {
  WriteHostFile(Host("a.txt"), "alpha\n");
  WriteHostFile(Host("b.txt"), "beta\n");
  WriteHostFile(Host("c.txt"), "gamma\n");
  StartWith({"a.txt", "b.txt", "c.txt"});
  Keys("1");
  Alt(3);
  Keys("3");
  Alt(2);  // b unchanged and current
  CtrlK('x');
  // c first (the next changed text from b), shown before it is asked about.
  EXPECT_TRUE(Shows(11, "Save Changes (Y/N)?")) << Row(11);
  EXPECT_EQ(Lines(), std::vector<std::string>{"3gamma"});
  EXPECT_TRUE(Shows(1, "[3/3]")) << Row(1);
  Keys("n");
  EXPECT_TRUE(Shows(11, "Save Changes (Y/N)?")) << Row(11);
  EXPECT_EQ(Lines(), std::vector<std::string>{"1alpha"});
  EXPECT_TRUE(Shows(1, "[1/3]")) << Row(1);
  Pc->Esc();  // the quit stops: both changes are kept
  Pc->Settle();
  EXPECT_FALSE(Pc->Ended());
  EXPECT_EQ(Lines(), std::vector<std::string>{"1alpha"});
  Alt(3);
  EXPECT_EQ(Lines(), std::vector<std::string>{"3gamma"});
  // Again: Y saves the text shown, N leaves the other.
  CtrlK('x');
  Keys("y");
  EXPECT_EQ(Lines(), std::vector<std::string>{"1alpha"});
  Keys("n");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(ReadHostFile(Host("a.txt")), "alpha\n");
  EXPECT_EQ(ReadHostFile(Host("b.txt")), "beta\n");
  EXPECT_EQ(ReadHostFile(Host("c.txt")), "3gamma\n");
}

TEST_F(Texts, AnEndingWritesAnEmergencyCopyOfEveryChangedText) {
  WriteHostFile(Host("a.txt"), "alpha\n");
  WriteHostFile(Host("b.txt"), "beta\n");
  WriteHostFile(Host("c.txt"), "gamma\n");
  StartWith({"a.txt", "b.txt", "c.txt"});
  Keys("1");
  Alt(3);
  Keys("3");
  Alt(2);  // the current text has no changes
  Pc->EndSession(1);
  EXPECT_EQ(Pc->Finish(), 1);
  EXPECT_EQ(ReadHostFile(Host("a.sav")), "1alpha\n");
  EXPECT_EQ(ReadHostFile(Host("c.sav")), "3gamma\n");
  EXPECT_FALSE(std::filesystem::exists(Host("b.sav")));
  EXPECT_NE(Console().find("written to " + Host("a.sav")), std::string::npos) << Console();
  EXPECT_NE(Console().find("written to " + Host("c.sav")), std::string::npos) << Console();
  // The files themselves are as they were.
  EXPECT_EQ(ReadHostFile(Host("a.txt")), "alpha\n");
  EXPECT_EQ(ReadHostFile(Host("c.txt")), "gamma\n");
}

TEST_F(Texts, NineAtMostATenthIsRefused) {
  std::vector<std::string> nine;
  for (int i = 1; i <= 9; ++i) {
    nine.push_back("t" + std::to_string(i) + ".txt");
    WriteHostFile(Host(nine.back()), "text " + std::to_string(i) + "\n");
  }
  WriteHostFile(Host("ten.txt"), "ten\n");
  StartWith(nine);
  EXPECT_TRUE(Shows(1, "[1/9]")) << Row(1);
  Alt(9);
  EXPECT_EQ(Lines(), std::vector<std::string>{"text 9"});
  CtrlK('e');  // no prompt: the message of its own
  EXPECT_EQ(Messages.LastMessage, kMsgNineTexts);
  EXPECT_TRUE(Shows(1, "Nine texts are open")) << Row(1);
  EXPECT_FALSE(Shows(10, "Open File:"));
  Pc->Esc();
  Pc->Settle();
  EXPECT_EQ(Lines(), std::vector<std::string>{"text 9"});
  EXPECT_TRUE(Shows(1, "[9/9]")) << Row(1);
  CtrlK('x');
  EXPECT_EQ(Pc->Finish(), 0);
}

TEST_F(Texts, TwoBandsNeedTwoTexts) {
  WriteHostFile(Host("a.txt"), "alpha\n");
  StartWith({"a.txt"});
  CtrlK('o');
  EXPECT_EQ(Messages.LastMessage, kMsgOneText);
  Pc->Esc();
  Pc->Settle();
  EXPECT_EQ(Lines(), std::vector<std::string>{"alpha"});
  CtrlK('x');
  EXPECT_EQ(Pc->Finish(), 0);
}

// Each text has its own table of extra characters: a UTF-8 text lends a code to "é" that a text
// in the own form holds as its box-drawing character. The screen shows each text's own, and
// each is saved as it came.
TEST_F(Texts, EachTextKeepsItsOwnExtraCharacters) {
  WriteHostFile(Host("a.txt"), "caf\xc3\xa9\n");
  WriteHostFile(Host("b.txt"), "\xb3 box\r\n\x1a\x1a");
  StartWith({"a.txt", "b.txt"});
  const uint8_t lent = static_cast<uint8_t>(Row(5)[3]);
  ASSERT_EQ(lent, 179);  // the first code lent
  EXPECT_EQ(PcScreenCharset()[lent], U'\u00e9');
  F6();
  EXPECT_EQ(static_cast<uint8_t>(Row(5)[0]), 179);
  EXPECT_EQ(PcScreenCharset()[179], kCharsetUnicode[179]);
  Keys("x");
  Alt(1);
  EXPECT_EQ(PcScreenCharset()[lent], U'\u00e9');
  Keys("x");
  CtrlK('x');
  Keys("y");
  Keys("y");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(ReadHostFile(Host("a.txt")), "xcaf\xc3\xa9\n");
  EXPECT_EQ(ReadHostFile(Host("b.txt")), "x\xb3 box\r\n\x1a\x1a");
}

// The journals of unsaved changes: each changed text has one of its own, and a text's save
// removes only its own.
TEST_F(Texts, EachChangedTextHasAJournalOfItsOwn) {
  const std::string state = Dir + "/state";
  Pc.reset();  // the machine of the set-up puts back the state directory it found
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  auto journals = [&state] {
    JournalStoreDrain();
    std::vector<std::string> all;
    std::error_code ec;
    // The machine keeps its state in a directory of its own below the one it was given.
    for (auto& e : std::filesystem::recursive_directory_iterator(state, ec)) {
      if (e.is_regular_file() && e.path().parent_path().filename() == "yorla") {
        all.push_back(ReadHostFile(e.path().string()));
      }
    }
    return all;
  };
  WriteHostFile(Host("a.txt"), "alpha\n");
  WriteHostFile(Host("b.txt"), "beta\n");
  StartWith({"a.txt", "b.txt"});
  Keys("1");
  ASSERT_EQ(journals().size(), 1u);
  EXPECT_NE(journals()[0].find("a.txt"), std::string::npos);
  F6();
  Keys("2");
  std::vector<std::string> both = journals();
  ASSERT_EQ(both.size(), 2u);  // a's changes are still unsaved, b's are journaled at once
  std::sort(both.begin(), both.end(), [](const std::string& x, const std::string& y) {
    return x.find("a.txt") != std::string::npos && y.find("a.txt") == std::string::npos;
  });
  EXPECT_NE(both[0].find("a.txt"), std::string::npos);
  EXPECT_NE(both[1].find("b.txt"), std::string::npos);
  CtrlK('s');  // b saved: a's journal stays
  ASSERT_EQ(journals().size(), 1u);
  EXPECT_NE(journals()[0].find("a.txt"), std::string::npos);
  F6();
  CtrlK('s');
  EXPECT_TRUE(journals().empty());
  F6();
  Keys("2");
  ASSERT_EQ(journals().size(), 1u);
  EXPECT_NE(journals()[0].find("b.txt"), std::string::npos);
  EXPECT_NE(journals()[0].find("22beta"), std::string::npos);  // the whole text
  CtrlK('x');
  Keys("n");
  EXPECT_EQ(Pc->Finish(), 0);
  unsetenv("XDG_STATE_HOME");
}

// The one block between two texts: copied and moved from one into the other, each undone, the
// marks on the lines they belong to; a character goes as the character it is, whatever code
// each text gives it.
TEST_F(Texts, ABlockIsCopiedAndMovedBetweenTextsAndUndone) {
  WriteHostFile(Host("a.txt"), "caf\xc3\xa9\ntea\n");       // UTF-8: "é" is lent code 179
  WriteHostFile(Host("b.txt"), "\xb3 box\r\n\x1a\x1a");      // the own form: 179 is "│"
  StartWith({"a.txt", "b.txt"});
  CtrlK('b');  // the block: a's first line
  CtrlK('k');
  F6();
  CtrlK('c');  // copied below b's cursor line; b has no "é": its nearest, "e"
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\xb3 box", "cafe"}));
  Pc->Ctrl('_');
  Pc->Settle();
  EXPECT_EQ(Lines(), std::vector<std::string>{"\xb3 box"});
  CtrlK('v');  // moved: a keeps its second line only
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\xb3 box", "cafe"}));
  Alt(1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"tea"});
  F6();
  Pc->Ctrl('_');  // the move undone: the step's text is shown, and the other is whole again
  Pc->Settle();
  EXPECT_EQ(Lines(), std::vector<std::string>{"\xb3 box"});
  Alt(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"caf\xb3", "tea"}));
  EXPECT_EQ(PcScreenCharset()[179], U'\u00e9');
  // The other way: b's box line into a, where 179 is "é": "│" is lent a code of its own.
  F6();
  CtrlK('b');
  CtrlK('k');
  Alt(1);
  CtrlK('c');
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  const auto box = static_cast<uint8_t>(lines[1][0]);
  EXPECT_NE(box, 179);
  EXPECT_EQ(PcScreenCharset()[box], U'\u2502');
  EXPECT_EQ(lines[1].substr(1), " box");
  // Undone from the other text: the step's text is shown first.
  F6();
  Pc->Ctrl('_');
  Pc->Settle();
  EXPECT_TRUE(Shows(1, "[1/2]")) << Row(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"caf\xb3", "tea"}));
  Pc->Ctrl('^');  // and done again, to be saved
  Pc->Settle();
  CtrlK('x');
  Keys("y");
  Keys("n");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(ReadHostFile(Host("a.txt")), "caf\xc3\xa9\n\xe2\x94\x82 box\ntea\n");
  EXPECT_EQ(ReadHostFile(Host("b.txt")), "\xb3 box\r\n\x1a\x1a");
}

// A block moved or deleted out of another text changes that text: the quit asks about it, and
// what left it is saved; the current text, which a deletion elsewhere leaves alone, is not asked.
TEST_F(Texts, ABlockTakenOutOfAnotherTextChangesThatText) {
  WriteHostFile(Host("a.txt"), "a1\na2\na3\n");
  WriteHostFile(Host("b.txt"), "b1\nb2\n");
  StartWith({"a.txt", "b.txt"});
  CtrlK('b');  // the block: a's first line
  CtrlK('k');
  F6();
  CtrlK('v');  // moved below b's cursor line
  Alt(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a2", "a3"}));
  CtrlK('b');  // the block: a's new first line, deleted from b
  CtrlK('k');
  F6();
  Pc->Ctrl('K');
  Pc->Type("y");
  Pc->Settle();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"b1", "a1", "b2"}));
  CtrlK('x');  // b (current, changed by the move), then a
  EXPECT_TRUE(Shows(11, "Save Changes (Y/N)?")) << Row(11);
  Keys("y");
  EXPECT_TRUE(Shows(11, "Save Changes (Y/N)?")) << Row(11);
  EXPECT_EQ(Lines(), std::vector<std::string>{"a3"});
  Keys("y");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(ReadHostFile(Host("a.txt")), "a3\n");
  EXPECT_EQ(ReadHostFile(Host("b.txt")), "b1\na1\nb2\n");
}

// ^K O: two bands, each with its header line; ^K N and F6 go between them; the keyboard chart
// takes its rows from the lower band; ^K O again leaves the current window alone on the screen.
TEST_F(Texts, TwoBandsEachWithItsHeaderLine) {
  WriteHostFile(Host("a.txt"), "alpha 1\nalpha 2\n");
  WriteHostFile(Host("b.txt"), "beta 1\n");
  WriteHostFile(Host("c.txt"), "gamma 1\n");
  StartWith({"a.txt", "b.txt", "c.txt"});
  CtrlK('o');
  EXPECT_TRUE(Shows(5, "[1/3]")) << Row(5);
  EXPECT_TRUE(Shows(5, "] a.txt")) << Row(5);
  EXPECT_EQ(Lines(6), (std::vector<std::string>{"alpha 1", "alpha 2"}));
  EXPECT_TRUE(Shows(15, "[2/3]")) << Row(15);
  EXPECT_TRUE(Shows(15, "] b.txt")) << Row(15);
  EXPECT_EQ(Lines(16), std::vector<std::string>{"beta 1"});
  EXPECT_EQ(Pc->CursorRow(), 5);  // in the upper band's first text row
  // The current band's header stands out.
  const uint8_t current = Pc->Attr(5, 5), other = Pc->Attr(5, 15);
  EXPECT_NE(current, other);
  F6();  // to the lower band; both stay on the screen
  EXPECT_EQ(Pc->CursorRow(), 15);
  EXPECT_EQ(Pc->Attr(5, 15), current);
  EXPECT_TRUE(Shows(1, "[2/3]")) << Row(1);
  Keys("x");
  EXPECT_EQ(Lines(16), std::vector<std::string>{"xbeta 1"});
  EXPECT_EQ(Lines(6), (std::vector<std::string>{"alpha 1", "alpha 2"}));
  EXPECT_TRUE(Shows(15, "] b.txt*")) << Row(15);
  CtrlK('n');
  EXPECT_EQ(Pc->CursorRow(), 5);
  // Alt-3: the third text takes the current band's place.
  Alt(3);
  EXPECT_EQ(Lines(6), std::vector<std::string>{"gamma 1"});
  EXPECT_TRUE(Shows(5, "[3/3]")) << Row(5);
  EXPECT_EQ(Lines(16), std::vector<std::string>{"xbeta 1"});
  // The keyboard chart takes its rows from the lower band, and gives them back.
  const bool chart = Shows(20, "\xc9\xcd\xcd");
  for (bool shown : {!chart, chart}) {
    Pc->Esc();
    Keys("ok");
    EXPECT_EQ(Shows(20, "\xc9\xcd\xcd"), shown) << Row(20);
    EXPECT_EQ(Lines(6), std::vector<std::string>{"gamma 1"});
    EXPECT_EQ(Lines(16), std::vector<std::string>{"xbeta 1"});
    EXPECT_TRUE(Shows(15, "] b.txt*")) << Row(15);
  }
  // One band again: the current window over the whole area.
  CtrlK('o');
  EXPECT_EQ(Lines(), std::vector<std::string>{"gamma 1"});
  EXPECT_FALSE(Shows(15, "] b.txt")) << Row(15);
  CtrlK('x');
  Keys("n");
  EXPECT_EQ(Pc->Finish(), 0);
}

// Two bands of texts whose tables differ: the screen's characters follow the current text, and
// the other band shows its characters through them (the nearest one where the screen has none),
// never another text's character in place of its own.
TEST_F(Texts, TheOtherBandShowsItsOwnCharacters) {
  WriteHostFile(Host("a.txt"), "caf\xc3\xa9\n");       // 179 lent to "é"
  WriteHostFile(Host("b.txt"), "\xb3 box\r\n\x1a\x1a");  // 179 is "│"
  StartWith({"a.txt", "b.txt"});
  CtrlK('o');
  auto shown = [this](int col, int row) { return PcScreenCharset()[Pc->Char(col, row)]; };
  EXPECT_EQ(shown(4, 6), U'\u00e9');  // the current band: a's own
  EXPECT_EQ(Pc->Char(1, 16), '|');  // b's box line is no "é": a line stands in for it
  EXPECT_EQ(Row(16).substr(1, 4), " box");
  F6();
  EXPECT_EQ(shown(1, 16), U'\u2502');
  EXPECT_EQ(Pc->Char(4, 6), 'e');  // a's "é" as its nearest, the screen has no "é" now
  CtrlK('x');
  EXPECT_EQ(Pc->Finish(), 0);
}

// Long random runs of editing, block and undo keys among the window keys over three texts, one
// band or two: after every key each text is a well-formed list, each window's view of it is
// consistent, the block's marks lie in one text, the line numbers kept agree with a count, and
// the current window's rows show its text.
class TextsRandom : public Texts, public ::testing::WithParamInterface<unsigned> {};

TEST_P(TextsRandom, KeepEveryTextAndWindowConsistent) {
  const std::vector<std::string> scripts = {
      "a", "xy", " ", "\r", "^H", "^G", "^Y", "^X", "^E", "^C", "^R", "^Qc", "^Qr", "^N", "^T",
      "^Kb", "^Kk", "^Kc", "^Kv", "^Ky", "^Kh", "^Qb", "^Qk", "^K1", "^Q1", "^_", "^_", "^^",
      "<F6>", "<F6>", "^Kn", "<A1>", "<A2>", "<A3>", "^Ko", "^B",
  };
  std::string many;
  for (int i = 1; i <= 40; ++i) many += "line " + std::to_string(i) + " of the first text\n";
  WriteHostFile(Host("a.txt"), many);
  WriteHostFile(Host("b.txt"), "caf\xc3\xa9 one\ntwo\n");
  WriteHostFile(Host("c.txt"), "\xb3 box\r\nrow\r\n\x1a\x1a");
  StartWith({"a.txt", "b.txt", "c.txt"});
  std::mt19937 random(GetParam());
  std::uniform_int_distribution<size_t> pick(0, scripts.size() - 1);
  CheckLineNumbers = true;
  LineNumberFaults = 0;
  std::set<int32_t> current;  // the texts that were current at some key
  bool two = false;            // two bands were shown at some key
  for (int step = 1; step <= 1500; ++step) {
    const std::string& k = scripts[pick(random)];
    if (k == "<F6>") {
      Pc->Extended(kScanF6);
    } else if (k.size() == 4 && k[1] == 'A') {
      Pc->Extended(static_cast<uint8_t>(kScanAlt1 + (k[2] - '1')));
    } else {
      for (size_t i = 0; i < k.size(); ++i) {
        if (k[i] == '^') {
          Pc->Ctrl(k[++i]);
        } else if (k[i] == '\r') {
          Pc->Enter();
        } else {
          Pc->Type(std::string(1, k[i]));
        }
      }
    }
    Pc->Settle();
    for (int i = 0; i < 5 && Shows(1, " - Press ESC"); ++i) {
      Pc->Esc();
      Pc->Settle();
    }
    SCOPED_TRACE("after key " + std::to_string(step) + " (" + k + ")");
    ASSERT_EQ(LineNumberFaults, 0);
    ASSERT_EQ(TextCount(), 3);
    int blockTexts = 0;
    for (WindowRec* w = WindowRing->Next; w != WindowRing; w = w->Next) {
      const LineRec* first = w->TopLine;
      while (first->Prev != nullptr) first = first->Prev;
      int32_t n = 0, top = 0, cur = 0, lines = 0;
      bool begin = false, end = false;
      for (const LineRec* l = first; l != nullptr; l = l->Next) {
        ++n;
        ASSERT_TRUE(l->Next == nullptr || l->Next->Prev == l);
        if (l == w->TopLine) top = n;
        if (l == w->CurLine) cur = n;
        begin |= l == Block.BlockBegin;
        end |= l == Block.BlockEnd;
        lines = n;
      }
      ASSERT_GT(top, 0);
      ASSERT_GE(cur, top);
      ASSERT_EQ(cur - top + 1, w->CursorRow) << "window " << TextNumber(w);
      ASSERT_LE(w->CursorRow, w->BottomRow - w->TopRow);
      if (w->LineNoKept) {
        ASSERT_EQ(w->LineNo, cur);
      }
      if (w->EndsKept) {
        ASSERT_EQ(w->LineCount, lines);
      }
      if (Block.BlockBegin != nullptr && Block.BlockEnd != nullptr) {
        ASSERT_EQ(begin, end);
      }
      blockTexts += begin ? 1 : 0;
    }
    ASSERT_LE(blockTexts, 1);
    const WindowRec* w = CurrentWindow;
    ASSERT_TRUE(w->Shown);
    current.insert(TextNumber(w));
    two |= Bands.Two;
    const LineRec* line = w->TopLine;
    for (int32_t r = 1; r <= w->BottomRow - w->TopRow && line != nullptr; ++r, line = line->Next) {
      std::string shown(80, ' ');
      for (int32_t i = 0; i < 80 && w->FirstCol + i <= line->Size; ++i) {
        shown[static_cast<size_t>(i)] = static_cast<char>(line->Text[w->FirstCol + i]);
      }
      ASSERT_EQ(Row(w->TopRow + r), shown) << "row " << w->TopRow + r;
    }
  }
  EXPECT_EQ(current.size(), 3u);
  EXPECT_TRUE(two);
  CtrlK('x');
  for (int i = 0; i < 3 && !Pc->Ended(); ++i) Keys("n");
  EXPECT_EQ(Pc->Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TextsRandom, ::testing::Values(1u, 2u, 3u));

}  // namespace
