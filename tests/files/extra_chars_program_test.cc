// A UTF-8 text's characters the editor's set lacks ("…", "©"), in the whole program: found by
// ^Q F, reformatted and saved, undone and redone, written as a block and read into a text in the
// own form (there as the nearest characters, said so), shown in the spelling box.
#include "files/file_commands.h"
#include "files_fixture.h"
#include "platform/charset.h"
#include "text/extra_chars.h"

#include <string_view>
#include "ui/messages.h"

namespace {

using ExtraChars = LetterProgram;

constexpr const char* kLetter = "Итак… дальше © 2024 Ann\nконец\n";

std::string CodeOf(char32_t ch) { return std::string(1, static_cast<char>(ExtraCodeOf(ch))); }

// ^Q F with the text typed, no options.
void Find(Headless& pc, const std::string& text) {
  pc.Ctrl('Q');
  pc.Type("f");
  pc.Type(text);
  pc.Enter();
  pc.Enter();  // no options
  pc.Settle();
}

TEST_F(ExtraChars, AreFoundByFind) {
  WriteHostFile(Host("letter.txt"), kLetter);
  Pc->Start();
  Pc->Enter();  // the title box
  Pc->Settle();
  ASSERT_GE(ExtraCodeOf(U'…'), 0);
  ASSERT_GE(ExtraCodeOf(U'©'), 0);
  Find(*Pc, CodeOf(U'©'));
  EXPECT_EQ(CurrentWindow->CursorCol, 15) << "after ©";
  Pc->Ctrl('Q');
  Pc->Type("s");  // the line's start
  Find(*Pc, CodeOf(U'…'));
  EXPECT_EQ(CurrentWindow->CursorCol, 6) << "after …";
  EXPECT_EQ(Pc->Finish(), kStillRunning);
}

TEST_F(ExtraChars, SurviveAReformatAndTheSave) {
  WriteHostFile(Host("letter.txt"), "one … two\n© three\n");
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Pc->Ctrl('B');  // the paragraph joined into one line
  Pc->Settle();
  CtrlK('s');
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "one … two © three\n");
  EXPECT_EQ(Pc->Finish(), kStillRunning);
}

TEST_F(ExtraChars, AnUndoAcrossThemGivesTheLineBack) {
  WriteHostFile(Host("letter.txt"), kLetter);
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  Pc->Ctrl('Y');  // the line with … and © goes
  Pc->Settle();
  Pc->Ctrl('_');  // and comes back
  Pc->Settle();
  Pc->Type("x");
  Pc->Ctrl('_');  // the x undone
  Pc->Settle();
  CtrlK('s');
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), kLetter);
  EXPECT_EQ(Pc->Finish(), kStillRunning);
}

// ^K W of a block holding them, read with ^K R into a text in the own form: the nearest
// characters, said once.
TEST_F(ExtraChars, BecomeTheNearestInAnOwnFormText) {
  WriteHostFile(Host("letter.txt"), kLetter);
  WriteHostFile(Host("own.txt"), "first\r\n\x1a\x1a");
  Pc->Start();
  Pc->Enter();
  Pc->Settle();
  CtrlK('b');
  CtrlK('k');
  CtrlK('w');
  Answer("block.txt");
  EXPECT_EQ(ReadHostFile(Host("block.txt")), "Итак… дальше © 2024 Ann\n");
  CtrlK('q');  // another file, the own form
  Pc->Settle();
  EXPECT_TRUE(Shows(10, "Open File:"));
  Answer("own.txt");
  CtrlK('r');
  Answer("block.txt");
  EXPECT_EQ(Messages.LastMessage, kMsgNearestCharacters);
  EXPECT_TRUE(Shows(1, "Characters Yorla lacks became the nearest ones")) << Pc->RowText(1);
  Pc->Esc();
  Pc->Settle();
  CtrlK('s');
  Bytes itak, dalshe;
  for (char32_t ch : std::u32string_view(U"Итак")) itak += static_cast<char>(CharsetCode(ch));
  for (char32_t ch : std::u32string_view(U"дальше")) dalshe += static_cast<char>(CharsetCode(ch));
  EXPECT_EQ(ReadHostFile(Host("own.txt")),
            "first\r\n" + itak + "... " + dalshe + " (c) 2024 Ann\r\n\x1a\x1a");
  EXPECT_EQ(Pc->Finish(), kStillRunning);
}

// A pasted character the text lacks: a UTF-8 text lends it a code none of its characters uses,
// a text in the own form none.
TEST_F(FilesDir, APastedCharacterIsLentACodeInAUtf8TextOnly) {
  WriteHostFile(Host("letter.txt"), kLetter);
  WriteHostFile(Host("own.txt"), "first\r\n\x1a\x1a");
  int inUtf8 = -1, again = -1, inOwn = 0, ellipsis = -1;
  StartProgram([&] {
    CurrentFileName = Dos("LETTER.TXT");
    OpenFile(false);
    ellipsis = ExtraCodeOf(U'…');
    inUtf8 = PcLendCode(U'☃');
    again = PcLendCode(U'☃');
    ClearText();
    CurrentFileName = Dos("OWN.TXT");
    OpenFile(false);
    inOwn = PcLendCode(U'☃');
  });
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_GE(inUtf8, 128);
  EXPECT_NE(inUtf8, ellipsis);
  EXPECT_EQ(again, inUtf8);
  EXPECT_EQ(inOwn, -1);
}

}  // namespace
