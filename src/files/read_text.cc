// Reading a text file into the text of the current window.
//
// 0Dh is ignored, 0Ah ends a line, 09h marks the line as ended by word wrap, 1Ah or the end of
// the file ends the reading; every other byte is a character of the line. The lines read follow
// the cursor line (or fill an empty text from its top) and the cursor stays where it was.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>

#include "files/file_access.h"
#include "files/row_note.h"
#include "files/text_file.h"
#include "files/text_form.h"
#include "keys/keyboard.h"
#include "text/extra_chars.h"
#include "text/line_origins.h"
#include "text/window.h"
#include "ui/messages.h"
#include "ui/progress.h"

bool ReadStoppedEarly = false;

namespace {

constexpr int32_t kFirstLineSize = 1;
constexpr int32_t kScanPiece = 65536;
constexpr int32_t kPiecesPerPoll = 64;  // Ctrl-U is looked for every 32 KB

// Where a read stands: the column of the next character and the file's line being filled.
struct ReadPos {
  int32_t FillCol;
  int64_t FileLine;
  bool WholeLine = true;  // the line being filled holds the file's line alone (from column 1)
};

// A stop on a line beyond the limit names the file's line; any other is short memory.
void ReportStop(const ReadPos& pos) {
  if (pos.FillCol > kMaxLineChars) {
    EmptyKeyQueue();
    ShowMessageWith(kMsgLineTooLongToRead, std::to_string(pos.FileLine));
  } else {
    ReportError(kMsgNoMemoryToRead);
  }
}

constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  t[0x09] = t[0x0A] = t[0x0D] = t[0x1A] = true;
  return t;
}();

// Where the plain characters from i on end: at the next 09h, 0Ah, 0Dh or 1Ah, or the piece end.
int32_t RunEnd(const uint8_t* buf, int32_t i, int32_t n) {
  while (i < n && !kSpecial[buf[i]]) ++i;
  return i;
}

// Stores the plain characters buf[i..j) into the line from fillCol on: room for all of them at
// once, or one by one up to the line limit or the memory reserve.
bool StoreRun(LineRec* line, const uint8_t* buf, int32_t i, int32_t j, int32_t& fillCol) {
  int32_t run = j - i;
  if (int64_t{fillCol} + run - 1 <= kMaxLineChars && GrowLine(line, fillCol + run)) {
    std::memcpy(line->Text + fillCol, buf + i, static_cast<size_t>(run));
    fillCol += run;
    return true;
  }
  for (int32_t k = i; k < j; ++k) {
    if (fillCol > kMaxLineChars || !GrowLine(line, fillCol + 1)) return false;
    line->Text[fillCol++] = buf[k];
  }
  return true;
}

enum class Piece { More, End, Stop };

// Stores one piece of the file into the window's lines from column fillCol on.
Piece StorePiece(WindowRec* w, const uint8_t* buf, int32_t n, ReadPos& pos) {
  int32_t& fillCol = pos.FillCol;
  for (int32_t i = 0; i < n;) {
    uint8_t b = buf[i];
    if (b == 0x0D) {
      ++i;
    } else if (b == 0x0A) {
      // The new line is made as large as the characters that follow it in this piece (the
      // capacity it ends with is the one it would grow to character by character).
      int32_t j = RunEnd(buf, ++i, n);
      int32_t run = j - i;
      ++pos.FileLine;
      fillCol = 1;
      bool made = run > 0 && run < kMaxLineSize && InsertLineAfterCursor(run + 1);
      if (!made && !InsertLineAfterCursor(kFirstLineSize)) {
        ReportStop(pos);
        return Piece::Stop;
      }
      if (run > 0 && !StoreRun(w->CurLine, buf, i, j, fillCol)) {
        ReportStop(pos);
        return Piece::Stop;
      }
      i = j;
    } else if (b == 0x09) {
      w->CurLine->Flags |= kSoftBreak;
      ++i;
    } else if (b == 0x1A) {
      return Piece::End;
    } else {
      int32_t j = RunEnd(buf, i + 1, n);
      if (!StoreRun(w->CurLine, buf, i, j, fillCol)) {
        ReportStop(pos);
        return Piece::Stop;
      }
      i = j;
    }
  }
  return Piece::More;
}

// Stores a decoded piece of a UTF-8 file: the codes between line ends are characters, whatever
// their value. The lines the decoder kept the bytes of keep them.
Piece StoreUtf8Piece(WindowRec* w, const uint8_t* codes, Utf8PieceRec piece,
                     const int32_t* lineEnds, Utf8DecodeRec& d, ReadPos& pos) {
  int32_t& fillCol = pos.FillCol;
  int32_t from = 0;
  size_t kept = 0;
  for (int32_t k = 0; k <= piece.LineEnds; ++k) {
    int32_t to = k < piece.LineEnds ? lineEnds[k] : piece.Codes;
    if (to > from && !StoreRun(w->CurLine, codes, from, to, fillCol)) {
      ReportStop(pos);
      return Piece::Stop;
    }
    if (kept < d.Kept.size() && d.Kept[kept].first == k) {
      if (pos.WholeLine) KeepLineOrigin(w->CurLine, std::move(d.Kept[kept].second));
      ++kept;
    }
    if (k < piece.LineEnds) {
      pos.WholeLine = true;
      // The new line is made as large as the characters that follow it in this piece.
      int32_t next = (k + 1 < piece.LineEnds ? lineEnds[k + 1] : piece.Codes) - to;
      ++pos.FileLine;
      fillCol = 1;
      bool made = next > 0 && next < kMaxLineSize && InsertLineAfterCursor(next + 1);
      if (!made && !InsertLineAfterCursor(kFirstLineSize)) {
        ReportStop(pos);
        return Piece::Stop;
      }
    }
    from = to;
  }
  return Piece::More;
}

// Where a reading takes its bytes from: the file, or (for a file in a legacy encoding) its text
// recoded into UTF-8 in memory.
struct ReadSourceRec {
  DosHandle H = kNoHandle;
  bool InMemory = false;
  std::string Text;  // the recoded text, while InMemory
  size_t Pos = 0;    // the next byte of Text
};

int SourceRead(ReadSourceRec& s, uint8_t* buffer, int32_t want, int32_t& got) {
  if (!s.InMemory) return DosRead(s.H, buffer, want, got);
  const size_t n = std::min(static_cast<size_t>(want), s.Text.size() - s.Pos);
  std::memcpy(buffer, s.Text.data() + s.Pos, n);
  s.Pos += n;
  got = static_cast<int32_t>(n);
  return 0;
}

int SourceRewind(ReadSourceRec& s) {
  if (!s.InMemory) return DosSeek(s.H, 0);
  s.Pos = 0;
  return 0;
}

// A file in the legacy encoding the host was asked for: its text recoded into UTF-8, unless it
// carries the own form's end mark (then it is read as it is). False (the message shown) on a
// read error.
bool RecodeFile(ReadSourceRec& s, int64_t size) {
  std::string raw(static_cast<size_t>(size), '\0');
  int64_t done = 0;
  while (done < size) {
    int32_t want = size - done > kScanPiece ? kScanPiece : static_cast<int32_t>(size - done);
    int32_t got = 0;
    if (ShowMessage(DosRead(s.H, reinterpret_cast<uint8_t*>(raw.data()) + done, want, got))) return false;
    if (got <= 0) break;
    done += got;
  }
  raw.resize(static_cast<size_t>(done));
  if (!raw.empty() && raw.back() == 0x1A) return !ShowMessage(DosSeek(s.H, 0));
  int64_t lacking = 0;
  s.InMemory = Recode(DosFileEncoding(), "UTF-8", raw, s.Text, lacking);
  return s.InMemory || !ShowMessage(DosSeek(s.H, 0));
}

// Reads the file once, as far as it takes to tell its form; the file is left at its start.
// False (the message shown) on a read error, or when Ctrl-U stopped it with more to look at.
bool ScanFile(ReadSourceRec& src, FormScanRec& scan, int64_t size) {
  static uint8_t buffer[kScanPiece];
  int64_t done = 0;
  for (;;) {
    int32_t got = 0;
    if (ShowMessage(SourceRead(src, buffer, kScanPiece, got))) return false;
    if (got <= 0) break;
    ScanForm(scan, buffer, got);
    // A byte that is not UTF-8 decides the own form: the rest need not be seen.
    if (!scan.ValidUtf8) break;
    done += got;
    StepProgress(done, size);
    if (done < size) {
      PollKeyboard();
      if (Keyboard.AbortFlag) {
        ReportAbort();
        return false;
      }
    }
  }
  return !ShowMessage(SourceRewind(src));
}

// Takes the lines read after `before` out of the text again, up to `after` (the line that
// followed it before the reading).
void DropReadLines(LineRec* before, LineRec* after) {
  LineRec* line = before->Next;
  before->Next = after;
  if (after != nullptr) after->Prev = before;
  while (line != after) {
    LineRec* next = line->Next;
    UnlinkLineRefs(line);
    FreeLine(line);
    line = next;
  }
}

}  // namespace

namespace {

// The codes a text already uses, so that none of them is lent to an extra character.
void NoteCodesOfText(const LineRec* line, std::bitset<256>& used) {
  while (line != nullptr && line->Prev != nullptr) line = line->Prev;
  for (; line != nullptr; line = line->Next) {
    const int32_t n = LastNonBlank(line);
    for (int32_t i = 1; i <= n; ++i) used[line->Text[i]] = true;
  }
}

}  // namespace

namespace {

// One reading of the file's pieces into the text, from the window's cursor on.
struct PieceReadRec {
  ReadSourceRec* Source = nullptr;
  int64_t Size = 0;       // the bytes to read in all, for the progress
  int64_t Remaining = 0;  // the bytes still to read (the last line's end left out)
  bool Utf8 = false;
  Utf8DecodeRec* Decoder = nullptr;
  int32_t Skip = 0;       // bytes of the byte-order mark still to skip
  ReadPos Start{1, 1, true};  // where the reading starts
  bool TooLong = false;   // it stopped at a line beyond the limit
};

// Reads the pieces into the window's lines. ReadStoppedEarly stays set unless the end of the
// file is reached; a decoder that stops (a reading without a scan) stops the reading quietly.
void ReadPieces(WindowRec* w, PieceReadRec& r) {
  static uint8_t readBuffer[kUtf8ReadPiece];
  static uint8_t decoded[kUtf8ReadPiece * kTabStop];
  static int32_t lineEnds[kUtf8ReadPiece];
  Utf8DecodeRec& decoder = *r.Decoder;
  ReadPos pos = r.Start;  // a variable of its own, which the store loops keep in registers
  // The own form in the pieces it always took; UTF-8 in larger ones.
  const int32_t piece = r.Utf8 ? kUtf8ReadPiece : kReadPiece;
  const int32_t piecesPerPoll = r.Utf8 ? 1 : kPiecesPerPoll;
  // Memory the system refuses on the way (outside the text heap) stops the reading as a line
  // that cannot grow does.
  try {
    for (int32_t pieces = 1;; ++pieces) {
      int32_t want = r.Remaining > piece ? piece : static_cast<int32_t>(r.Remaining);
      int32_t got = 0;
      if (ShowMessage(SourceRead(*r.Source, readBuffer, want, got))) break;
      if (got <= 0) {
        if (r.Utf8) {
          // The last line: a CR still held, and its bytes when they are to be kept.
          int32_t n = FinishUtf8Decode(decoder, decoded);
          if (decoder.Stop != Utf8Stop::None) break;
          if (n > 0 && !StoreRun(w->CurLine, decoded, 0, n, pos.FillCol)) {
            ReportStop(pos);
            r.TooLong = pos.FillCol > kMaxLineChars;
            break;
          }
          if (decoder.KeepLines && pos.WholeLine && LineToKeep(decoder)) {
            KeepLineOrigin(w->CurLine, std::move(decoder.Line));
          }
        }
        ReadStoppedEarly = false;
        break;
      }
      r.Remaining -= got;
      StepProgress(r.Size - r.Remaining, r.Size);
      const uint8_t* bytes = readBuffer;
      if (r.Skip > 0) {
        int32_t n = r.Skip < got ? r.Skip : got;
        bytes += n;
        got -= n;
        r.Skip -= n;
      }
      Piece stored = Piece::More;
      if (r.Utf8) {
        const Utf8PieceRec codes = DecodeUtf8Piece(decoder, bytes, got, decoded, lineEnds);
        if (decoder.Stop != Utf8Stop::None) break;
        stored = StoreUtf8Piece(w, decoded, codes, lineEnds, decoder, pos);
      } else {
        stored = StorePiece(w, bytes, got, pos);
      }
      if (stored == Piece::End) ReadStoppedEarly = false;
      if (stored == Piece::Stop) r.TooLong = pos.FillCol > kMaxLineChars;
      if (stored != Piece::More) break;
      // Ctrl-U stops the reading while there is more to read (a file read whole is whole).
      if (r.Remaining > 0 && pieces % piecesPerPoll == 0) {
        PollKeyboard();
        if (Keyboard.AbortFlag) {
          ReportAbort();
          break;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    HeapReleaseReserve();
    ReportError(kMsgNoMemoryToRead);
  }
}

int SourceReadAt(ReadSourceRec& s, int64_t at, uint8_t* buffer, int32_t want, int32_t& got) {
  if (s.InMemory) {
    s.Pos = static_cast<size_t>(at);
  } else if (int rc = DosSeek(s.H, at)) {
    return rc;
  }
  return SourceRead(s, buffer, want, got);
}

// A file opened into an empty text may be read as UTF-8 without a scan, its bytes checked as
// they are decoded, when its first and last bytes show nothing against it: no end mark at its
// end, no TAB LF ending its first line. The layout is then what they tell: the byte-order mark,
// CR LF ends when the first line has one, the last line's end. False (the file left at its
// start) when the scan has to come first, or a read failed (the message shown).
bool DirectLayout(ReadSourceRec& s, int64_t size, Utf8LayoutRec& layout, uint8_t& last,
                  uint8_t& beforeLast) {
  constexpr int32_t kHead = 4096;
  uint8_t head[kHead], end[2] = {};
  int32_t got = 0, gotEnd = 0;
  const int32_t endBytes = size >= 2 ? 2 : 1;
  if (ShowMessage(SourceReadAt(s, 0, head, kHead, got)) ||
      ShowMessage(SourceReadAt(s, size - endBytes, end, endBytes, gotEnd)) || ShowMessage(SourceRewind(s))) {
    return false;
  }
  if (got <= 0 || gotEnd != endBytes) return false;
  last = end[endBytes - 1];
  beforeLast = endBytes == 2 ? end[0] : 0;
  if (last == 0x1A) return false;
  layout.Bom = got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
  const int32_t from = layout.Bom ? 3 : 0;
  const auto* lf = static_cast<const uint8_t*>(std::memchr(head + from, 0x0A, static_cast<size_t>(got - from)));
  if (lf != nullptr && lf > head + from && lf[-1] == 0x09) return false;
  // CR LF ends when the first line has one, or (a first line longer than the look) the last.
  layout.CrLf = lf != nullptr ? lf > head + from && lf[-1] == 0x0D : last == 0x0A && beforeLast == 0x0D;
  layout.LastLineEnded = last == 0x0A;
  layout.NoBytes = false;
  return true;
}

}  // namespace

void ReadTextFile(const std::string& name, ReadStop stop) {
  ReadStoppedEarly = false;
  if (name.empty()) return;
  TextChanged = true;
  ReadStoppedEarly = true;  // until the end of the file is reached
  DosHandle h = kNoHandle;
  if (ShowMessage(OpenExisting(name, h, true))) return;
  int64_t remaining = 0;
  if (ShowMessage(DosSize(h, remaining))) {
    DosClose(h);
    return;
  }
  ReadSourceRec source;
  source.H = h;
  if (!DosFileEncoding().empty()) {
    if (!RecodeFile(source, remaining)) {
      DosClose(h);
      return;
    }
    if (source.InMemory) remaining = static_cast<int64_t>(source.Text.size());
  }
  const int64_t size = remaining;
  WindowRec* w = CurrentWindow;
  const std::string windowName = w->FileName;

  // The cursor stays where it is: on its own line, with the lines read after it.
  LineRec* topLine = w->TopLine;
  LineRec* curLine = w->CurLine;
  int32_t cursorCol = w->CursorCol;
  int32_t cursorRow = w->CursorRow;
  bool emptyText = curLine->Prev == nullptr && curLine->Next == nullptr && IsBlankLine(curLine);
  LineRec* following = curLine->Next;  // the line the file's lines go before
  const uint16_t curFlags = curLine->Flags;
  // Opened, the text takes the file's form; read into a text, the file takes the text's.
  const bool opening = stop == ReadStop::KeepPart && emptyText;
  // A Ctrl-U taken before the reading began was for no reading (one typed during the save of
  // ^K D, say): the reading heeds those typed while it runs.
  Keyboard.AbortFlag = false;

  FormScanRec scan;
  Utf8DecodeRec decoder;
  PieceReadRec r;
  r.Source = &source;
  r.Size = size;
  r.Decoder = &decoder;
  // Opened, a file is first read as UTF-8 without a scan, checked as it is decoded. What the scan
  // would have had to see first (bytes that are no UTF-8, a line end against the layout taken, a
  // code the file uses lent already) takes the lines back, and the file is read again the long way.
  Utf8LayoutRec layout;
  uint8_t last = 0, beforeLast = 0;
  bool direct = opening && size > 0 && DirectLayout(source, size, layout, last, beforeLast);
  if (direct) {
    if (w->FileName == "NONAME") w->FileName = name;
    ClearExtraChars();
    decoder.Checking = true;
    decoder.CrLf = layout.CrLf;
    decoder.KeepLines = true;
    PrepareUtf8Decode(decoder);
    r.Remaining = size - (last == 0x0A ? 1 : 0) - (layout.CrLf && last == 0x0A && beforeLast == 0x0D ? 1 : 0);
    r.Utf8 = true;
    r.Skip = layout.Bom ? 3 : 0;
    decoder.Col = cursorCol;
    r.Start = ReadPos{cursorCol, 1, cursorCol == 1};
    ReadPieces(w, r);
    if (last == 0x0A && decoder.Stop == Utf8Stop::None && !ReadStoppedEarly) {
      NoteLineEnd(decoder, size == 1, beforeLast);
    }
    const bool ownMarks = decoder.TabLfEnds > 0 && decoder.PlainLfEnds == 0 && !ReadStoppedEarly;
    if (decoder.Stop != Utf8Stop::None || ownMarks) {
      // Back to the empty text the reading began with.
      DropReadLines(curLine, following);
      std::memset(curLine->Text + 1, ' ', static_cast<size_t>(curLine->Size));
      curLine->Flags = static_cast<uint16_t>((curFlags & ~kUndoMarkBits) | (curLine->Flags & kUndoMarkBits));
      ForgetLineOrigin(curLine);
      ClearExtraChars();
      w->FileName = windowName;
      w->TopLine = topLine;
      w->CurLine = curLine;
      w->CursorCol = cursorCol;
      w->CursorRow = cursorRow;
      ReadStoppedEarly = true;
      direct = false;
      decoder = Utf8DecodeRec{};
      r = PieceReadRec{};
      r.Source = &source;
      r.Size = size;
      r.Decoder = &decoder;
      if (ShowMessage(SourceRewind(source))) {
        DosClose(h);
        return;
      }
    }
  }
  bool utf8 = true;
  TextForm target = TextForm::Utf8;
  if (direct) {
    LastReadForm = TextForm::Utf8;
    LastReadLayout = layout;
    LastReadEmpty = false;
  } else {
    ProgressPart(0, 40);  // the scan is about two fifths of the work, storing the lines the rest
    const bool scanned = ScanFile(source, scan, size);
    ProgressPart(40, 100);
    if (!scanned) {
      DosClose(h);
      return;
    }
    utf8 = FormOf(scan) == TextForm::Utf8;
    layout = utf8 ? LayoutOf(scan) : Utf8LayoutRec{};
    LastReadForm = FormOf(scan);
    LastReadLayout = layout;
    LastReadEmpty = scan.Empty;
    if (w->FileName == "NONAME") w->FileName = name;
    target = opening ? LastReadForm : FileForm;
    remaining = size;
    if (utf8) {
      decoder.CrLf = layout.CrLf;
      decoder.Nearest = target == TextForm::Own;
      decoder.KeepLines = target == TextForm::Utf8;
      if (opening) ClearExtraChars();
      if (target == TextForm::Utf8 && !scan.Extras.empty()) {
        std::bitset<256> used = scan.Used;
        if (!opening) NoteCodesOfText(curLine, used);
        LendCodes(scan.Extras.data(), static_cast<int32_t>(scan.Extras.size()), used);
      }
      PrepareUtf8Decode(decoder);
      // The line ends the last line ends in do not start another line.
      if (scan.Last == 0x0A) --remaining;
      if (layout.CrLf && scan.Last == 0x0A && scan.BeforeLast == 0x0D) --remaining;
    }
    if (!emptyText && !InsertLineAfterCursor(kFirstLineSize)) {
      ReportError(kMsgNoMemoryToRead);
      DosClose(h);
      return;
    }
    r.Remaining = remaining;
    r.Utf8 = utf8;
    r.Skip = utf8 && layout.Bom ? 3 : 0;  // the byte-order mark is no character
    decoder.Col = cursorCol;
    r.Start = ReadPos{cursorCol, 1, cursorCol == 1};
    ReadPieces(w, r);
  }
  const bool tooLong = r.TooLong;
  const bool tabs = direct ? decoder.Tabs : scan.Tabs;

  DosClose(h);
  // Said once: characters shown as the substitute, tabs shown as blanks, stand-ins (a reading
  // that stopped has said why, and the text keeps no file).
  if (ReadStoppedEarly) {
  } else if (utf8 && decoder.Substituted > 0) {
    ShowMessage(kMsgUnshownCharacters);
  } else if (utf8 && target == TextForm::Utf8 && tabs) {
    // Only told, not asked: the lines left as they are keep their tabs when saved, so a text
    // opened to be written and left (a commit message under git's template) goes unstopped.
    const std::string said = MessageText(kMsgTabsAsBlanks);
    ShowRowNote(said.substr(std::min(said.find_first_not_of(' '), said.size())));
  } else if (decoder.Approximated > 0) {
    ShowMessage(kMsgNearestCharacters);
  }
  w->TopLine = topLine;
  w->CurLine = curLine;
  w->CursorCol = cursorCol;
  w->CursorRow = cursorRow;
  // A file is inserted whole or not at all when a line would grow beyond the limit or Ctrl-U
  // stopped it; only the open keeps the part read into an empty text.
  const bool takeBack = !emptyText || stop == ReadStop::TakeBack;
  if (ReadStoppedEarly && takeBack && (tooLong || Keyboard.AbortFlag)) {
    DropReadLines(curLine, following);
    if (emptyText) {
      // The file's first line went into the empty line itself: it is blank again.
      std::memset(curLine->Text + 1, ' ', static_cast<size_t>(curLine->Size));
      curLine->Flags = static_cast<uint16_t>((curFlags & ~kUndoMarkBits) | (curLine->Flags & kUndoMarkBits));
      ForgetLineOrigin(curLine);
      w->FileName = windowName;
    }
  }
  RecountCursorRows();
}
