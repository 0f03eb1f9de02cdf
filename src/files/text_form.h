// The two forms a text file can have on disk. The editor's own form holds its character codes
// byte for byte (CR LF line ends, TAB LF after a word-wrapped line, 1A 1A at the end); the UTF-8
// form is a Linux text file: UTF-8 characters and LF line ends, every line ended, no end marks.
// A file keeps the form it came in.
#pragma once

#include <cstdint>
#include <string>

enum class TextForm : uint8_t { Own, Utf8 };

extern TextForm FileForm;      // the form the current text is saved in
extern bool FileLosesOnSave;   // saving would not give back what the file held: asked first

// What the last ReadTextFile found: the file's form, whether it was empty, and whether the
// text does not hold the file exactly (characters the set lacks read as bytes, tabs as blanks).
extern TextForm LastReadForm;
extern bool LastReadEmpty;
extern bool LastReadLossy;

constexpr int32_t kTabStop = 8;  // tabs of a UTF-8 file become blanks up to the next stop

// The form a new text is saved in: the own form, or UTF-8 when the host was asked for it.
TextForm NewFileForm();

// What a scan of a whole file found out about its form.
struct FormScanRec {
  bool ValidUtf8 = true;   // every byte sequence so far is valid UTF-8
  bool Forbidden = false;  // a CR or a 1Ah byte: the own form
  bool Foreign = false;    // a valid character the editor's character set lacks
  bool Tabs = false;       // a tab character
  bool Empty = true;       // no byte yet
  uint8_t Last = 0;        // the last byte
  uint8_t Pending = 0;     // continuation bytes still expected
  uint32_t Char = 0;       // the character being put together
  uint32_t Min = 0;        // the least value the sequence may have (no overlong forms)
};

void ScanForm(FormScanRec& scan, const uint8_t* bytes, int32_t n);

// The form a scanned file is read in: UTF-8 when it is valid throughout, holds no CR and no 1Ah
// and every character is one the character set has (a pure ASCII file with LF ends too); the own
// form otherwise, and for an empty file.
TextForm FormOf(const FormScanRec& scan);

// Turns a piece of a UTF-8 file into the editor's codes: a tab becomes blanks up to the next tab
// stop, every other character its code (which may be any code, 0Ah among them: ◙ is one), and
// each LF ends a line: lineEnds[k] is the count of codes before the k-th line end of the piece.
// A sequence cut by the piece's end is kept for the next piece. `out` must have room for
// kTabStop codes per byte of input, lineEnds for one per byte.
struct Utf8DecodeRec {
  uint8_t Carry[4] = {};
  int32_t CarryLen = 0;
  int32_t Col = 1;  // column of the next character, for the tab stops
};
struct Utf8PieceRec {
  int32_t Codes = 0;     // codes in out
  int32_t LineEnds = 0;  // entries in lineEnds
};
Utf8PieceRec DecodeUtf8Piece(Utf8DecodeRec& d, const uint8_t* in, int32_t n, uint8_t* out,
                             int32_t* lineEnds);

// The UTF-8 bytes of one of the editor's codes (1 to 3 bytes) into out; yields the count.
int32_t EncodeUtf8(uint8_t code, uint8_t* out);

// Whole files converted between the forms, for batch work. Utf8ToOwn fails (false) on invalid
// UTF-8 or a character the set lacks, naming its line and column (1-based, in characters).
std::string OwnToUtf8(const std::string& own);
bool Utf8ToOwn(const std::string& utf8, std::string& own, int32_t& badLine, int32_t& badCol);
