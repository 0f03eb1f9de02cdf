// The two file forms: a Linux UTF-8 text stays UTF-8 with LF ends, the editor's own files stay
// byte for byte; what tells them apart, what a save gives back, and the batch conversions.
#include "files/file_commands.h"
#include "files/row_note.h"
#include "files/text_file.h"
#include "files/text_form.h"
#include "files_fixture.h"
#include "platform/charset.h"
#include "platform/dos_setup.h"
#include "text/extra_chars.h"
#include "ui/messages.h"

#include <cstring>
#include <string_view>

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

// Lines of 50 distinct CJK characters, one a line: more extra characters than there are codes
// to lend.
Bytes ManyExtras() {
  Bytes out;
  for (char32_t ch = 0x4E00; ch < 0x4E00 + 50; ++ch) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
    out += "\n";
  }
  return out;
}

// A file whose `bytes` start `before` bytes ahead of the end of the reading's first piece: lines
// of 99 letters up to there, the bytes, a line end and a last line.
Bytes AcrossFirstPiece(int32_t before, const Bytes& bytes) {
  Bytes out;
  while (static_cast<int32_t>(out.size()) + 100 + before < kUtf8ReadPiece) out += std::string(99, 'a') + "\n";
  out += std::string(static_cast<size_t>(kUtf8ReadPiece - before) - out.size(), 'c');
  return out + bytes + "\nend\n";
}

const FormCase kFormCases[] = {
    {"a Russian paragraph saved unchanged", "Привет, мир!\nВторая строка.\n", "",
     "Привет, мир!\nВторая строка.\n", TextForm::Utf8},
    {"an edit inside it", "Привет\nмир\n", "Ё", "ЁПривет\nмир\n", TextForm::Utf8},
    {"box drawing and signs", "╔═╗ №5 ±\n", "", "╔═╗ №5 ±\n", TextForm::Utf8},
    {"characters whose codes are the own form's line ends and marks", "a → b ◙ c ○ ♪\nend\n", "",
     "a → b ◙ c ○ ♪\nend\n", TextForm::Utf8},
    {"LF-only ASCII stays LF-only", "one\ntwo\n\nfour\n", "", "one\ntwo\n\nfour\n", TextForm::Utf8},
    {"a last line without LF stays without", "abc\ndef", "", "abc\ndef", TextForm::Utf8},
    {"an edit in a file whose last line has no LF", "abc\ndef", "x", "xabc\ndef", TextForm::Utf8},
    {"CR LF ASCII is a Windows text", "a\r\nb", "", "a\r\nb", TextForm::Utf8},
    {"CR LF Russian with an edit", "Привет\r\nмир\r\n", "Ё", "ЁПривет\r\nмир\r\n", TextForm::Utf8},
    {"mixed line ends keep their CRs", "a\r\nb\nc\r\n", "", "a\r\nb\nc\r\n", TextForm::Utf8},
    {"a byte-order mark stays", "\xEF\xBB\xBFПривет\n", "", "\xEF\xBB\xBFПривет\n", TextForm::Utf8},
    {"a byte-order mark with an edit", "\xEF\xBB\xBF" "ab\r\n", "x", "\xEF\xBB\xBFxab\r\n",
     TextForm::Utf8},
    {"a 1Ah end keeps the own form", "a\nb\x1a", "", "a\r\nb" + kEnd, TextForm::Own},
    {"word-wrap marks among CR LF ends are the own form", "a\t\nb\r\nc", "", "a\t\nb\r\nc" + kEnd,
     TextForm::Own},
    {"a tab before LF in a Linux text is no mark", "a\t\nb\n", "", "a\t\nb\n", TextForm::Utf8},
    {"a lone D0 is read as bytes", "a\xd0" "b\n", "", "a\xd0" "b\r\n" + kEnd, TextForm::Own},
    {"an overlong sequence is read as bytes", "x\xc0\xaf\n", "", "x\xc0\xaf\r\n" + kEnd,
     TextForm::Own},
    {"a byte FF is read as bytes", "Да\xff\n", "", "Да\xff\r\n" + kEnd, TextForm::Own},
    {"control characters stay themselves", Bytes("a\x02" "b\x07\x1b[1m\n\x08_\n", 12), "",
     Bytes("a\x02" "b\x07\x1b[1m\n\x08_\n", 12), TextForm::Utf8},
    {"a NUL and a DEL stay", Bytes("a\0b\x7f\n", 5), "", Bytes("a\0b\x7f\n", 5), TextForm::Utf8},
    {"form feeds and tabs of a NEWS file", "NEWS\n\f\nItem:\n\tfirst\tpoint\n", "",
     "NEWS\n\f\nItem:\n\tfirst\tpoint\n", TextForm::Utf8},
    {"a changed line with tabs gets blanks, the others stay", "a\tb\n\tc\n", "x",
     "xa       b\n\tc\n", TextForm::Utf8},
    {"trailing blanks of unchanged lines stay", "abc   \n\t\n  \nd\n", "",
     "abc   \n\t\n  \nd\n", TextForm::Utf8},
    {"characters the set lacks stay", "café … © – “q” ‘q’ „q“ і є ї ł č š ß ⟨⟩ \u2010\n", "",
     "café … © – “q” ‘q’ „q“ і є ї ł č š ß ⟨⟩ \u2010\n", TextForm::Utf8},
    {"characters the set lacks with an edit", "Мир … ©\n", "Ё", "ЁМир … ©\n", TextForm::Utf8},
    {"a replacement character and a smiley", "\uFFFD ☺ ☻\n", "", "\uFFFD ☺ ☻\n", TextForm::Utf8},
    {"more extra characters than codes, saved unchanged", ManyExtras(), "", ManyExtras(),
     TextForm::Utf8},
    {"an empty file is written as a new one", "", "x", "x\n", TextForm::Utf8},
    // What a reading without a scan meets late, and the scan would have told first.
    {"CR LF ends first, then an LF end", "a\r\nb\nc\r\n", "x", "xa\r\nb\nc\r\n", TextForm::Utf8},
    {"LF first, then CR LF ends", "a\nb\r\nc\r\n", "x", "xa\nb\r\nc\r\n", TextForm::Utf8},
    {"a word-wrap mark ending the last line is the own form", "a\r\nb\t\n", "",
     "a\r\nb\t\n" + kEnd, TextForm::Own},
    {"a first line longer than the look, with CR LF", std::string(5000, 'a') + "\r\nb\r\n", "x",
     "x" + std::string(5000, 'a') + "\r\nb\r\n", TextForm::Utf8},
    {"a first line longer than the look, then CR LF and LF", std::string(5000, 'a') + "\r\nb\n", "x",
     "x" + std::string(5000, 'a') + "\r\nb\n", TextForm::Utf8},
    {"bytes that are no UTF-8 late in the file", AcrossFirstPiece(-200, "\xff"), "",
     [] {
       Bytes own = AcrossFirstPiece(-200, "\xff");
       Bytes out;
       for (char c : own) out += c == '\n' ? Bytes("\r\n") : Bytes(1, c);
       return out + kEnd;
     }(),
     TextForm::Own},
    // "…" takes the code of "│" while the reading has not met one; the line after it has.
    {"an extra character, then the one whose code it took", "… a\n│ b\n", "x", "x… a\n│ b\n",
     TextForm::Utf8},
    // The reading's pieces: a character or a run of ASCII cut by the end of the first.
    {"a Russian letter across the end of a piece", AcrossFirstPiece(1, "д"), "",
     AcrossFirstPiece(1, "д"), TextForm::Utf8},
    {"a three-byte character across it, one byte before", AcrossFirstPiece(1, "…"), "",
     AcrossFirstPiece(1, "…"), TextForm::Utf8},
    {"a three-byte character across it, two bytes before", AcrossFirstPiece(2, "…"), "",
     AcrossFirstPiece(2, "…"), TextForm::Utf8},
    {"a four-byte character across it", AcrossFirstPiece(3, "\U0001F600"), "",
     AcrossFirstPiece(3, "\U0001F600"), TextForm::Utf8},
    {"an ASCII run ending at the end of a piece", AcrossFirstPiece(8, "abcdefghдж"), "",
     AcrossFirstPiece(8, "abcdefghдж"), TextForm::Utf8},
    {"a line end at the end of a piece", AcrossFirstPiece(1, "\nд"), "", AcrossFirstPiece(1, "\nд"),
     TextForm::Utf8},
    {"CR LF across the end of a piece", AcrossFirstPiece(1, "\r\nд") + "x\r\n", "",
     AcrossFirstPiece(1, "\r\nд") + "x\r\n", TextForm::Utf8},
    {"a tab across the end of a piece", AcrossFirstPiece(1, "\tд  "), "", AcrossFirstPiece(1, "\tд  "),
     TextForm::Utf8},
    {"a huge line of Russian letters over several pieces", [] {
       Bytes line;
       for (int i = 0; i < 32000; ++i) line += i % 7 == 6 ? "a" : "ж";
       return "first\n" + line + "\nlast\n";
     }(), "", [] {
       Bytes line;
       for (int i = 0; i < 32000; ++i) line += i % 7 == 6 ? "a" : "ж";
       return "first\n" + line + "\nlast\n";
     }(), TextForm::Utf8},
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
    if (c.Typed == "Ё") InsertAtStart(static_cast<uint8_t>(CharsetCode(U'Ё')));
    TextChanged = true;
    saved = SaveFile();
  });
  // The open says once what the text shows otherwise than the file holds.
  while (Messages.LastMessage == kMsgUnshownCharacters ||
         Messages.LastMessage == kMsgTabsAsBlanks) {
    Messages.LastMessage = 0;
    Pc->Esc();
    Pc->Settle();
  }
  EXPECT_EQ(Pc->Finish(), 0) << c.What;
  EXPECT_TRUE(saved) << c.What;
  EXPECT_EQ(Messages.LastMessage, 0) << c.What;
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
  // The DOS path inside, the Linux name (relative to the start directory) in the header.
  EXPECT_EQ(Pc->RowText(1).substr(0, 50), std::string("File: text.txt UTF-8").append(30, ' '));
}

// Past the codes there are to lend, the rest show as the substitute: said at the open, and a
// save that would write the substitute for them asks first; refused, the file stays.
TEST_F(FilesDir, SubstitutesAreSaidOnceAndTheirLossAsked) {
  const Bytes file = ManyExtras();
  WriteHostFile(Host("text.txt"), file);
  std::string name = Dos("TEXT.TXT");
  bool saved = true;
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    LineRec* last = FirstLine();
    while (last->Next != nullptr) last = last->Next;
    ASSERT_EQ(last->Text[1], TextExtras.Substitute);
    ASSERT_TRUE(GrowLine(last, 2));
    last->Text[2] = 'x';  // the last line changed: its character would be lost
    TextChanged = true;
    saved = SaveFile();
  });
  EXPECT_EQ(Messages.LastMessage, kMsgUnshownCharacters);
  EXPECT_NE(Pc->RowText(1).find("Holds characters Yorla cannot show"), std::string::npos);
  Pc->Esc();
  Pc->Settle();
  EXPECT_NE(Pc->RowText(11).find("Characters will be lost. Save (Y/N)?"), std::string::npos);
  Pc->Type("n");
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(TextChanged);
  EXPECT_EQ(ReadHostFile(Host("text.txt")), file);
  EXPECT_EQ(FileForm, TextForm::Utf8);
}

// A UTF-8 line beyond the limit, read without a scan and over several of the reading's pieces,
// stops the open there as it does in the own form: said with its line, the part read kept,
// without the file.
TEST_F(FilesDir, AUtf8LineTooLongStopsTheOpenAtIt) {
  Bytes longLine;
  for (int32_t i = 0; i <= kMaxLineChars; ++i) longLine += "д";
  const Bytes file = "first\n" + longLine + "\nlast\n";
  WriteHostFile(Host("text.txt"), file);
  std::string name = Dos("TEXT.TXT");
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
  });
  EXPECT_EQ(Messages.LastMessage, kMsgLineTooLongToRead);
  EXPECT_NE(Pc->RowText(1).find("Line too long to read, line 2"), std::string::npos) << Pc->RowText(1);
  Pc->Esc();
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_TRUE(NoFile);
  EXPECT_EQ(LastReadForm, TextForm::Utf8);
  EXPECT_EQ(ReadHostFile(Host("text.txt")), file);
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

// Tabs show as blanks, said once at the open by a note on row 1 that asks for no key; the save
// asks nothing and gives the tabs back.
TEST_F(FilesDir, TabsShowAsBlanksAndComeBackUnasked) {
  WriteHostFile(Host("text.txt"), "a\tb\n");
  std::string name = Dos("TEXT.TXT");
  bool saved = false;
  std::string note;  // row 1 after the open
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    note = Pc->RowText(1).substr(0, 26);
    TextChanged = true;
    saved = SaveFile();
  });
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(note, " Tabs were read as blanks ");
  EXPECT_EQ(CurrentText(), (Text{{"a       b"}}));
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadHostFile(Host("text.txt")), "a\tb\n");
}

struct NewFileCase {
  const char* What;
  std::vector<std::string> Args;
  TextForm Form;
  Bytes Saved;  // "Да" typed into the new text and saved
};

const NewFileCase kNewFileCases[] = {
    {"without options a Linux text", {}, TextForm::Utf8, "Да\n"},
    {"--utf8 as before", {"--utf8"}, TextForm::Utf8, "Да\n"},
    {"--dos the own form", {"--dos"}, TextForm::Own, "\x84\xa1\x1a\x1a"},
};

class NewFiles : public FilesDir, public ::testing::WithParamInterface<NewFileCase> {
 protected:
  void SetUp() override {
    Args = GetParam().Args;
    FilesDir::SetUp();
  }
};

TEST_P(NewFiles, TakeTheFormTheOptionsGive) {
  const NewFileCase& c = GetParam();
  std::string name = Dos("NEW.TXT");
  bool saved = false;
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    LineRec* line = FirstLine();
    line->Text[1] = static_cast<uint8_t>(CharsetCode(U'Д'));
    line->Text[2] = static_cast<uint8_t>(CharsetCode(U'а'));
    TextChanged = true;
    saved = SaveFile();
  });
  Pc->Type("y");  // "File is new"
  EXPECT_EQ(Pc->Finish(), 0) << c.What;
  EXPECT_TRUE(saved) << c.What;
  EXPECT_EQ(FileForm, c.Form) << c.What;
  EXPECT_EQ(ReadHostFile(Host("new.txt")), c.Saved) << c.What;
}

INSTANTIATE_TEST_SUITE_P(Options, NewFiles, ::testing::ValuesIn(kNewFileCases));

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

namespace {

// Files in a legacy encoding (--encoding NAME): read as their characters, saved back in it.
struct EncodedCase {
  const char* What;
  const char* Encoding;
  Bytes File;
  bool TypeYo;  // Ё typed at the start before the save
  Bytes Saved;
};

const EncodedCase kEncodedCases[] = {
    {"KOI8-R unchanged", "KOI8-R", "\xf0\xd2\xc9\xd7\xc5\xd4, \xcd\xc9\xd2!\n", false,
     "\xf0\xd2\xc9\xd7\xc5\xd4, \xcd\xc9\xd2!\n"},
    {"KOI8-R with an edit", "KOI8-R", "\xf0\xd2\xc9\xd7\xc5\xd4\n", true, "\xb3\xf0\xd2\xc9\xd7\xc5\xd4\n"},
    {"CP1251 with CR LF and an ellipsis", "CP1251", "\xcf\xf0\xe8\xe2\xe5\xf2\x85\r\n", false,
     "\xcf\xf0\xe8\xe2\xe5\xf2\x85\r\n"},
    {"CP1251 with an edit", "CP1251", "\xcf\xf0\xe8\xe2\xe5\xf2\x85\r\n", true,
     "\xa8\xcf\xf0\xe8\xe2\xe5\xf2\x85\r\n"},
    {"CP866 unchanged", "CP866", "\x8f\xe0\xa8\xa2\xa5\xe2\n", false, "\x8f\xe0\xa8\xa2\xa5\xe2\n"},
    {"CP866 with an edit", "CP866", "\x8f\xe0\xa8\xa2\xa5\xe2\n", true, "\xf0\x8f\xe0\xa8\xa2\xa5\xe2\n"},
};

void PrintTo(const EncodedCase& c, std::ostream* os) { *os << c.What; }

class EncodedFiles : public FilesDir, public ::testing::WithParamInterface<EncodedCase> {
 protected:
  void SetUp() override {
    Args = {"--encoding", GetParam().Encoding};
    FilesDir::SetUp();
  }
};

TEST_P(EncodedFiles, AreReadAndWrittenInTheirEncoding) {
  const EncodedCase& c = GetParam();
  WriteHostFile(Host("text.txt"), c.File);
  std::string name = Dos("TEXT.TXT");
  bool saved = false;
  Text text;
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    text = CurrentText();
    if (c.TypeYo) InsertAtStart(static_cast<uint8_t>(CharsetCode(U'Ё')));
    TextChanged = true;
    saved = SaveFile();
    ClearRowNote();  // as the next key does: the header shows again
  });
  EXPECT_EQ(Pc->Finish(), 0) << c.What;
  EXPECT_TRUE(saved) << c.What;
  ASSERT_FALSE(text.empty());
  Bytes privet;
  for (char32_t ch : std::u32string_view(U"Привет")) privet += static_cast<char>(CharsetCode(ch));
  EXPECT_EQ(text[0].Chars.substr(0, 6), privet) << c.What;
  EXPECT_NE(Pc->RowText(1).find(std::string(" ") + c.Encoding), std::string::npos) << Pc->RowText(1);
  EXPECT_EQ(ReadHostFile(Host("text.txt")), c.Saved) << c.What;
}

INSTANTIATE_TEST_SUITE_P(Samples, EncodedFiles, ::testing::ValuesIn(kEncodedCases));

// A character the encoding lacks (№ in KOI8-R) is asked about before the save: N keeps the file,
// Y writes "?" for it.
class Koi8File : public FilesDir, public ::testing::WithParamInterface<char> {
 protected:
  void SetUp() override {
    Args = {"--encoding=KOI8-R"};
    FilesDir::SetUp();
  }
};

TEST_P(Koi8File, ACharacterItLacksIsAskedAbout) {
  const char answer = GetParam();
  const Bytes file = "\xf0\xd2\xc9\xd7\xc5\xd4\n";
  WriteHostFile(Host("text.txt"), file);
  std::string name = Dos("TEXT.TXT");
  bool saved = false;
  StartProgram([&] {
    CurrentFileName = name;
    OpenFile(false);
    InsertAtStart(static_cast<uint8_t>(CharsetCode(U'№')));
    TextChanged = true;
    saved = SaveFile();
  });
  EXPECT_NE(Pc->RowText(11).find("Characters will be lost. Save (Y/N)?"), std::string::npos);
  Pc->Type(std::string(1, answer));
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(saved, answer == 'y');
  EXPECT_EQ(ReadHostFile(Host("text.txt")), answer == 'y' ? "?" + file : file);
}

INSTANTIATE_TEST_SUITE_P(Answers, Koi8File, ::testing::Values('n', 'y'));

}  // namespace
