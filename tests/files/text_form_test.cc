// The two file forms: a Linux UTF-8 text stays UTF-8 with LF ends, the editor's own files stay
// byte for byte; what tells them apart, what a save gives back, and the batch conversions.
#include "files/file_commands.h"
#include "files/text_file.h"
#include "files/text_form.h"
#include "files_fixture.h"
#include "platform/charset.h"
#include "platform/dos_setup.h"
#include "ui/messages.h"

#include <cstring>

namespace {

// Drives the editor's open and save through a headless session and compares the bytes left on
// disk, the chosen form and the messages shown. The code given to StartProgram runs as the
// program: it sets CurrentFileName before OpenFile, and TextChanged before SaveFile where it
// saves. The test meanwhile answers messages with keys on Pc, then reads the results from the
// program's globals, such as FileForm and LastMessage. The last test needs no session and calls
// the two converters directly.
const Bytes kEnd = "\x1a\x1a";

struct FormCase {
  const char* What;
  Bytes File;       // the file as it is on disk
  // Only "x" and "Ё" are acted on by the test body; any other value here would insert nothing.
  std::string Typed;  // typed at the start of the text before the save ("" = a save unchanged)
  Bytes Saved;      // the file after ^K S
  TextForm Form;
};

// The Own rows show that CR LF, a 1Ah, another control byte, invalid UTF-8 or an empty file each
// rule out UTF-8. A save in that form turns a lone LF into CR LF and ends with kEnd, so "a\nb\x1a"
// becomes "a\r\nb\x1a\x1a". Literals are split after a hex escape because a following b would be
// read as another hex digit.
const FormCase kFormCases[] = {
    {"a Russian paragraph saved unchanged", "Привет, мир!\nВторая строка.\n", "",
     "Привет, мир!\nВторая строка.\n", TextForm::Utf8},
    {"an edit inside it", "Привет\nмир\n", "Ё", "ЁПривет\nмир\n", TextForm::Utf8},
    {"box drawing and signs", "╔═╗ №5 ±\n", "", "╔═╗ №5 ±\n", TextForm::Utf8},
    {"characters whose codes are the own form's line ends and marks", "a → b ◙ c ○ ♪\nend\n", "",
     "a → b ◙ c ○ ♪\nend\n", TextForm::Utf8},
    {"LF-only ASCII stays LF-only", "one\ntwo\n\nfour\n", "", "one\ntwo\n\nfour\n", TextForm::Utf8},
    {"a last line without LF gets one", "abc\ndef", "", "abc\ndef\n", TextForm::Utf8},
    {"CR LF keeps the own form", "a\r\nb", "", "a\r\nb" + kEnd, TextForm::Own},
    {"a 1Ah keeps the own form", "a\nb\x1a", "", "a\r\nb" + kEnd, TextForm::Own},
    {"a lone D0 is read as bytes", "a\xd0" "b\n", "", "a\xd0" "b\r\n" + kEnd, TextForm::Own},
    {"an overlong sequence is read as bytes", "x\xc0\xaf\n", "", "x\xc0\xaf\r\n" + kEnd,
     TextForm::Own},
    {"control bytes keep the own form", Bytes("a\x02" "b\n", 4), "", Bytes("a\x02" "b\r\n", 5) + kEnd,
     TextForm::Own},
    {"an empty file is written as a new one", "", "x", "x" + kEnd, TextForm::Own},
};

class FileForms : public FilesDir, public ::testing::WithParamInterface<FormCase> {};

// Puts the character at the start of the text's first line, as typing it in insert mode would.
void InsertAtStart(uint8_t code) {
  LineRec* line = FirstLine();
  int32_t n = LastNonBlank(line);
  // Text is used from index 1, so the longer line ends at n + 1. For "Привет" n is 6: codes 1 to 6
  // move to 2 to 7, and index 1 is free. The ranges overlap, hence memmove.
  ASSERT_TRUE(GrowLine(line, n + 2));
  std::memmove(line->Text + 2, line->Text + 1, static_cast<size_t>(n));
  line->Text[1] = code;
}

TEST_P(FileForms, AFileKeepsTheFormItCameIn) {
  const FormCase& c = GetParam();
  WriteHostFile(Host("text.txt"), c.File);
  std::string name = Dos("TEXT.TXT");
  bool saved = false;
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    if (c.Typed == "x") InsertAtStart('x');
    // The literal is two bytes of UTF-8, but a line holds one byte per character, so the
    // character's code is inserted.
    if (c.Typed == "Ё") InsertAtStart(static_cast<uint8_t>(CharsetCode(U'Ё')));
    TextChanged = true;
    saved = SaveFile();
  });
  EXPECT_EQ(Pc->Finish(), 0) << c.What;
  EXPECT_TRUE(saved) << c.What;
  EXPECT_EQ(LastMessage, 0) << c.What;
  EXPECT_EQ(FileForm, c.Form) << c.What;
  EXPECT_EQ(ReadHostFile(Host("text.txt")), c.Saved) << c.What;
}

INSTANTIATE_TEST_SUITE_P(Cases, FileForms, ::testing::ValuesIn(kFormCases));

TEST_F(FilesDir, TheHeaderShowsAUtf8Text) {
  WriteHostFile(Host("text.txt"), "abc\n");
  std::string name = Dos("TEXT.TXT");
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
  });
  EXPECT_EQ(Pc->Finish(), 0);
  // "File: " and " UTF-8" take 12 columns and blanks fill the rest up to 50: a name of 11
  // characters gets 27. The sum holds for names of up to 38 characters.
  EXPECT_EQ(Pc->RowText(1).substr(0, 50),
            ("File: " + name + " UTF-8").append(50 - 12 - name.size(), ' '));
}

TEST_F(FilesDir, CharactersTheSetLacksAreReadAsBytesAndTheSaveAsks) {
  const Bytes file = "café crème\n";
  WriteHostFile(Host("text.txt"), file);
  std::string name = Dos("TEXT.TXT");
  // Starts as true so that the false checked below can only come from SaveFile.
  bool saved = true;
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    TextChanged = true;
    saved = SaveFile();
  });
  EXPECT_EQ(LastMessage, 245);
  EXPECT_NE(Pc->RowText(1).find("Holds characters Yorla cannot show"), std::string::npos);
  // Esc ends the message from opening; only then does the save reach its question on row 11.
  Pc->Esc();
  Pc->Settle();
  EXPECT_NE(Pc->RowText(11).find("Characters will be lost. Save (Y/N)?"), std::string::npos);
  Pc->Type("n");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(TextChanged);
  EXPECT_EQ(ReadHostFile(Host("text.txt")), file);
  EXPECT_EQ(FileForm, TextForm::Own);
}

TEST_F(FilesDir, WordWrappedLinesOfAUtf8TextEndInPlainLf) {
  WriteHostFile(Host("text.txt"), "start\n");
  std::string name = Dos("TEXT.TXT");
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    // Replaces the lines but not the form, which stays as OpenFile found it from "start\n".
    SetText({{"a wrapped", true}, {"paragraph", true}, {"ends"}});
    TextChanged = true;
    SaveFile();
  });
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(ReadHostFile(Host("text.txt")), "a wrapped\nparagraph\nends\n");
}

TEST_F(FilesDir, ReadingAUtf8FileIntoAnOwnTextConvertsIt) {
  WriteHostFile(Host("own.txt"), "first\r\nsecond" + kEnd);
  WriteHostFile(Host("ru.txt"), "Мир\n");
  std::string own = Dos("OWN.TXT"), ru = Dos("RU.TXT");
  StartProgram([&] {
    CurrentFileName = own;
    OpenFile(false);
    ReadTextFile(ru);
    TextChanged = true;
    SaveFile();
  });
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(FileForm, TextForm::Own);
  Bytes mir = {static_cast<char>(CharsetCode(U'М')), static_cast<char>(CharsetCode(U'и')),
               static_cast<char>(CharsetCode(U'р'))};
  // The text read in lands between the two lines, one byte per letter, and the form of the open
  // text wins.
  EXPECT_EQ(ReadHostFile(Host("own.txt")), "first\r\n" + mir + "\r\nsecond" + kEnd);
}

TEST_F(FilesDir, TabsOfAUtf8FileBecomeBlanksAndTheSaveAsks) {
  WriteHostFile(Host("text.txt"), "a\tb\n");
  std::string name = Dos("TEXT.TXT");
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
  });
  Pc->Settle();
  EXPECT_EQ(LastMessage, 246);
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  // The tab fills up to column 8: "a" is in column 1, seven blanks follow, and "b" stands in
  // column 9.
  EXPECT_EQ(CurrentText(), (Text{{"a       b"}}));
  EXPECT_TRUE(FileLosesOnSave);
}

class NewFilesUtf8 : public FilesDir {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, so that the switch is already there for it.
    Args = {"--utf8"};
    FilesDir::SetUp();
  }
};

TEST_F(NewFilesUtf8, ANewTextIsSavedAsUtf8) {
  std::string name = Dos("NEW.TXT");
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
  });
  Pc->Type("y");  // "File is new"
  Pc->Settle();
  EXPECT_EQ(FileForm, TextForm::Utf8);
  EXPECT_EQ(Pc->Finish(), 0);
}

TEST(Conversions, BetweenTheFormsAndTheirErrors) {
  const Bytes ru = {static_cast<char>(CharsetCode(U'Д')), static_cast<char>(CharsetCode(U'а'))};
  // The text ends at the first 1Ah, the tab before a line end is dropped, and the last line gains
  // an LF.
  EXPECT_EQ(OwnToUtf8(ru + "\r\nb\t\nc" + kEnd + "ignored"), "Да\nb\nc\n");
  EXPECT_EQ(OwnToUtf8(kEnd), "");
  std::string own;
  int32_t line = 0, col = 0;
  // CR LF and LF may be mixed here, though a CR LF makes OpenFile choose the own form.
  ASSERT_TRUE(Utf8ToOwn("Да\r\nb\n\tc\n", own, line, col));
  EXPECT_EQ(own, ru + "\r\nb\r\n        c" + kEnd);
  const struct {
    Bytes In;
    int32_t Line, Col;
  } bad[] = {{"ok\nnaïve\n", 2, 3}, {"a\xd0", 1, 2}, {"\xc0\xaf", 1, 1}, {"x\x1a", 1, 2}};
  for (const auto& b : bad) {
    EXPECT_FALSE(Utf8ToOwn(b.In, own, line, col)) << b.In;
    EXPECT_EQ(line, b.Line) << b.In;
    EXPECT_EQ(col, b.Col) << b.In;
    // The earlier successful conversion left text in own, so this also proves that a failure
    // empties it.
    EXPECT_TRUE(own.empty());
  }
}

}  // namespace
