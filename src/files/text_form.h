// The two forms a text file can have on disk. The editor's own form holds its character codes
// byte for byte (CR LF line ends, TAB LF after a word-wrapped line, 1A 1A at the end). The UTF-8
// form is a Linux or Windows text file: UTF-8 characters, LF or CR LF line ends, perhaps a
// byte-order mark. A file that is valid UTF-8 is a UTF-8 text whatever it holds (control
// characters, tabs, characters the editor's set lacks); only a file that is not valid UTF-8 or
// that carries the own form's marks is read in the own form. A file keeps the form it came in,
// and a UTF-8 text is saved as it was read: its line ends, its mark, whether its last line had
// an end, and every line the user did not change, byte for byte.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

enum class TextForm : uint8_t { Own, Utf8 };

extern TextForm FileForm;      // the form the current text is saved in

// How the current UTF-8 text's file was laid out, so that a save gives it back.
struct Utf8LayoutRec {
  bool Bom = false;            // it started with a byte-order mark (EF BB BF)
  bool CrLf = false;           // every line ended in CR LF (else LF)
  bool LastLineEnded = true;   // its last line had a line end
  bool NoBytes = true;         // it was empty (or the text is new): a blank text writes nothing
};
extern Utf8LayoutRec FileLayout;

// What the last ReadTextFile found: the file's form and layout, whether it was empty, and what
// the open tells the user once (tabs shown as blanks, characters shown as the substitute).
extern TextForm LastReadForm;
extern Utf8LayoutRec LastReadLayout;
extern bool LastReadEmpty;

constexpr int32_t kTabStop = 8;  // tabs of a UTF-8 file are shown as blanks up to the next stop
constexpr int32_t kMaxFileExtras = 256;  // distinct extra characters a scan keeps apart

// The form a new text is saved in: UTF-8, or the own form when the host was asked for it.
TextForm NewFileForm();

// What a scan of a whole file found out about its form.
struct FormScanRec {
  bool ValidUtf8 = true;   // every byte sequence so far is valid UTF-8
  bool Empty = true;       // no byte yet
  bool Bom = false;        // it starts with EF BB BF
  uint8_t Last = 0;        // the last byte
  uint8_t BeforeLast = 0;  // the byte before it
  uint8_t Carry[4] = {};   // the start of a character the last piece cut short
  uint8_t CarryLen = 0;    // its bytes
  int64_t Bytes = 0;       // bytes scanned
  int64_t CrLfEnds = 0;    // line ends CR LF
  int64_t TabLfEnds = 0;   // line ends TAB LF (the own form's word-wrap mark)
  int64_t PlainLfEnds = 0;  // line ends LF after anything else
  bool Tabs = false;       // a tab character
  std::bitset<256> Used;   // codes whose own character the file holds (for lending codes)
  std::vector<char32_t> Extras;  // the characters the set lacks, in the order first met
  bool ExtrasPastLimit = false;  // more distinct ones than kMaxFileExtras
};

void ScanForm(FormScanRec& scan, const uint8_t* bytes, int32_t n);

// The form a scanned file is read in: the own form when it is not valid UTF-8, or when it
// carries the own form's marks (it ends in 1Ah, or its lines end in TAB LF and CR LF only);
// UTF-8 otherwise. An empty file is read as a new one would be.
TextForm FormOf(const FormScanRec& scan);
// The layout a UTF-8 file was scanned with.
Utf8LayoutRec LayoutOf(const FormScanRec& scan);

// Turns a piece of a UTF-8 file into the editor's codes: a tab becomes blanks up to the next tab
// stop, every other character its code through the text's table of extra characters (or, for a
// text in the own form and for printing, its nearest characters), and each LF ends a line:
// lineEnds[k] is the count of codes before the k-th line end of the piece. A sequence cut by
// the piece's end is kept for the next piece. `out` must have room for kTabStop codes per byte
// of input, lineEnds for one per byte.
//
// A file scanned whole (ScanForm) is valid UTF-8 and its extra characters have their codes. One
// read without a scan is checked as it is decoded (Checking): its extra characters are lent
// codes as they come, and the decoding stops (Stop) at the first thing the scan would have had
// to know first.
enum class Utf8Stop : uint8_t {
  None,
  NotUtf8,  // bytes that are no UTF-8: the file is in the own form
  Rescan,   // a line end against the layout taken, a lent code the file uses, too few codes
};
struct Utf8DecodeRec {
  uint8_t Carry[4] = {};
  int32_t CarryLen = 0;
  int32_t Col = 1;           // column of the next character, for the tab stops
  bool Nearest = false;      // characters the set lacks become their nearest characters
  bool CrLf = false;         // a CR just before LF belongs to the line end
  bool HeldCr = false;       // a CR at the end of a piece, waiting for what follows
  bool KeepLines = false;    // note the bytes of lines a save would not give back as read
  bool LineKeep = false;     // the line being read holds a tab, a substitute or a stand-in
  bool LineEndsBlank = false;  // its last character so far is a blank or a tab
  bool Tabs = false;         // a tab was read
  std::string Line;          // its bytes so far (while KeepLines)
  // The bytes of the piece's lines to keep: (index into lineEnds, bytes).
  std::vector<std::pair<int32_t, std::string>> Kept;
  int64_t Substituted = 0;   // characters read as the substitute
  int64_t Approximated = 0;  // characters read as their nearest characters
  // The codes of the characters below U+0800 that take one code without further ado (-1: the
  // character goes the long way), set by PrepareUtf8Decode; nullptr: every one goes that way.
  const int16_t* Fast = nullptr;
  // While Checking: the bytes have not been scanned.
  bool Checking = false;
  Utf8Stop Stop = Utf8Stop::None;
  uint8_t Prev = 0;          // the byte before the piece
  bool AnyBytes = false;     // a byte came before the piece
  std::bitset<256> Used;     // the lendable codes whose own characters were read
  int64_t CrLfEnds = 0, TabLfEnds = 0, PlainLfEnds = 0;  // the line ends, as the scan counts them
};
// Counts a line end of a file read without a scan (`first`: at the file's first byte; `before`:
// the byte before it), stopping the decoder where it goes against the layout taken. The
// decoder counts those it reads; the file's last one, which it is not given, comes this way.
void NoteLineEnd(Utf8DecodeRec& d, bool first, uint8_t before);
// Gives the decoder its table of fast codes, once its Nearest is set (the table holds none of
// the codes a text may lend, so it stands whatever the text lends).
void PrepareUtf8Decode(Utf8DecodeRec& d);
struct Utf8PieceRec {
  int32_t Codes = 0;     // codes in out
  int32_t LineEnds = 0;  // entries in lineEnds
};
Utf8PieceRec DecodeUtf8Piece(Utf8DecodeRec& d, const uint8_t* in, int32_t n, uint8_t* out,
                             int32_t* lineEnds);
// The end of the file: a CR still held becomes a character of the last line (into out, which
// has room for one code); yields the codes put there. The last line's bytes are then in d.Line
// and d.LineKeep or d.LineEndsBlank tell whether to keep them.
int32_t FinishUtf8Decode(Utf8DecodeRec& d, uint8_t* out);
inline bool LineToKeep(const Utf8DecodeRec& d) { return d.LineKeep || d.LineEndsBlank; }

// The codes one line's bytes (without their line end) give in a UTF-8 text, as a read gives
// them; trailing blanks left off.
std::string DecodeUtf8Line(const std::string& bytes);

// The UTF-8 bytes of one of the editor's codes in a UTF-8 text (1 to 4 bytes) into out; yields
// the count. Control codes are the control bytes, lent codes their extra characters.
int32_t EncodeUtf8(uint8_t code, uint8_t* out);

// Whole files converted between the forms, for batch work. Utf8ToOwn fails (false) on invalid
// UTF-8 or a character the set lacks, naming its line and column (1-based, in characters).
std::string OwnToUtf8(const std::string& own);
bool Utf8ToOwn(const std::string& utf8, std::string& own, int32_t& badLine, int32_t& badCol);
