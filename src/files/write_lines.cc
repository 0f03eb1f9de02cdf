// Writing a range of lines as a text file.
//
// The lines go to a new file beside the target, and only when every byte was written and that
// file was closed does it take the target's place. Whatever fails on the way - a write error, a
// full disk - leaves the target as it was and removes the new file. A save is all or nothing,
// so Ctrl-U does not stop it.
#include <algorithm>
#include <bitset>
#include <cstring>
#include <new>

#include "files/file_access.h"
#include "files/text_file.h"
#include "files/text_form.h"
#include "platform/utf8.h"
#include "text/extra_chars.h"
#include "text/line_origins.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace {

constexpr uint8_t kHardEnd[2] = {0x0D, 0x0A};
constexpr uint8_t kSoftEnd[2] = {0x09, 0x0A};
constexpr uint8_t kEndMarks[2] = {0x1A, 0x1A};

// While a text in a legacy encoding is written: its UTF-8 bytes, recoded once they are all there.
std::string* RecodeSink = nullptr;

// A save's bytes, gathered into pieces that go to DOS one write each.
constexpr int32_t kWritePiece = 65536;
struct WriteBufferRec {
  int32_t Used = 0;                // bytes gathered
  uint8_t Bytes[kWritePiece];
};
WriteBufferRec Out;

// 0 when the bytes gathered went out, else the message for the failure.
int FlushWrites(DosHandle h) {
  const int32_t n = Out.Used;
  Out.Used = 0;
  if (n == 0) return 0;
  if (RecodeSink != nullptr) {
    RecodeSink->append(reinterpret_cast<const char*>(Out.Bytes), static_cast<size_t>(n));
    return 0;
  }
  int32_t done = 0;
  if (DosWrite(h, Out.Bytes, n, done) != 0) return kMsgWriteFailed;
  return done < n ? kMsgDiskFull : 0;
}

// Gathers n bytes; 0, or the message for a failure of the writes it took.
int WriteAll(DosHandle h, const void* bytes, int32_t n) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (n > 0) {
    if (Out.Used == kWritePiece) {
      if (int msg = FlushWrites(h)) return msg;
    }
    const int32_t part = std::min(n, kWritePiece - Out.Used);
    std::memcpy(Out.Bytes + Out.Used, p, static_cast<size_t>(part));
    Out.Used += part;
    p += part;
    n -= part;
  }
  return 0;
}

// The UTF-8 bytes of every code of the text being written (its lent codes' characters among
// them), made once a save.
struct Utf8CodesRec {
  uint8_t Bytes[256][kUtf8MaxBytes];
  uint8_t Length[256];
};

void MakeUtf8Codes(Utf8CodesRec& t) {
  for (int code = 0; code < 256; ++code) {
    t.Length[code] = static_cast<uint8_t>(EncodeUtf8(static_cast<uint8_t>(code), t.Bytes[code]));
  }
}

// A line's characters in UTF-8, through the table, straight into the pieces.
int WriteUtf8Chars(DosHandle h, const LineRec* line, int32_t n, const Utf8CodesRec& codes) {
  for (int32_t i = 1; i <= n; ++i) {
    if (Out.Used > kWritePiece - kUtf8MaxBytes) {
      if (int msg = FlushWrites(h)) return msg;
    }
    const uint8_t code = line->Text[i];
    std::memcpy(Out.Bytes + Out.Used, codes.Bytes[code], kUtf8MaxBytes);
    Out.Used += codes.Length[code];
  }
  return 0;
}

// How far a write has come, for its progress: lines written, and the lines in all, counted
// once the write runs long (a short save never walks its lines twice).
struct WriteProgressRec {
  bool On = false;
  int64_t Done = 0;
  int64_t Total = -1;
};

void StepWrite(WriteProgressRec& p, const LineRec* line, const LineRec* last) {
  if (!p.On) return;
  ++p.Done;
  if (p.Total < 0 && ProgressDue()) {
    p.Total = p.Done;
    for (const LineRec* q = line; q != nullptr && q != last; q = q->Next) ++p.Total;
  }
  StepProgress(p.Done, p.Total);  // the keyboard looks go on before the count
}

// A text of one blank line is an empty file, when it came from one or is new.
bool EmptyText(const LineRec* first) {
  return FileLayout.NoBytes && first->Prev == nullptr && first->Next == nullptr && IsBlankLine(first) &&
         LineOrigin(first) == nullptr;
}

// The line as a UTF-8 text's file holds it: its bytes as read while it holds what they give,
// else its characters.
int WriteUtf8Line(DosHandle h, const LineRec* line, const Utf8CodesRec& codes) {
  int32_t n = LastNonBlank(line);
  if (const std::string* origin = LineOrigin(line); origin != nullptr && LineIsAsRead(line, *origin)) {
    return WriteAll(h, origin->data(), static_cast<int32_t>(origin->size()));
  }
  return n > 0 ? WriteUtf8Chars(h, line, n, codes) : 0;
}

// The UTF-8 form: each line, word-wrapped ones too, ends as the file's lines did (LF or CR LF;
// the text's last line only when the file's had an end); the byte-order mark when it had one;
// no end marks.
int WriteUtf8Body(DosHandle h, LineRec* first, LineRec* last, WriteProgressRec& progress) {
  static constexpr uint8_t kLf[1] = {0x0A};
  static constexpr uint8_t kBom[3] = {0xEF, 0xBB, 0xBF};
  const uint8_t* end = FileLayout.CrLf ? kHardEnd : kLf;
  const int32_t endBytes = FileLayout.CrLf ? 2 : 1;
  if (FileLayout.Bom && first->Prev == nullptr) {
    if (int msg = WriteAll(h, kBom, 3)) return msg;
  }
  if (EmptyText(first)) return 0;
  static Utf8CodesRec codes;
  MakeUtf8Codes(codes);
  for (LineRec* line = first; line != nullptr;) {
    StepWrite(progress, line, last);
    if (int msg = WriteUtf8Line(h, line, codes)) return msg;
    const bool textEnd = line->Next == nullptr;
    if (!textEnd || FileLayout.LastLineEnded) {
      if (int msg = WriteAll(h, end, endBytes)) return msg;
    }
    LineRec* next = line == last ? nullptr : line->Next;
    line = next;
  }
  return 0;
}

// A UTF-8 text in the legacy encoding the host was asked for: its UTF-8 bytes recoded.
int WriteRecodedBody(DosHandle h, LineRec* first, LineRec* last, WriteProgressRec& progress) {
  std::string utf8;
  RecodeSink = &utf8;
  int msg = WriteUtf8Body(h, first, last, progress);
  if (msg == 0) msg = FlushWrites(h);
  RecodeSink = nullptr;
  if (msg != 0) return msg;
  std::string bytes;
  int64_t lacking = 0;
  if (!Recode("UTF-8", DosFileEncoding(), utf8, bytes, lacking)) return kMsgWriteFailed;
  constexpr size_t kChunk = 1 << 20;
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    const size_t n = std::min(kChunk, bytes.size() - at);
    if (int m = WriteAll(h, bytes.data() + at, static_cast<int32_t>(n))) return m;
  }
  return 0;
}

int WriteBodyPieces(DosHandle h, LineRec* first, LineRec* last, bool showProgress) {
  WriteProgressRec progress;
  progress.On = showProgress;
  if (FileForm == TextForm::Utf8 && !DosFileEncoding().empty()) {
    return WriteRecodedBody(h, first, last, progress);
  }
  if (FileForm == TextForm::Utf8) return WriteUtf8Body(h, first, last, progress);
  for (LineRec* line = first; line != nullptr;) {
    StepWrite(progress, line, last);
    int32_t n = LastNonBlank(line);
    if (n > 0) {
      if (int msg = WriteAll(h, line->Text + 1, n)) return msg;
    }
    LineRec* next = line == last ? nullptr : line->Next;
    if (next != nullptr) {
      const uint8_t* end = (line->Flags & kSoftBreak) ? kSoftEnd : kHardEnd;
      if (int msg = WriteAll(h, end, 2)) return msg;
    }
    line = next;
  }
  return WriteAll(h, kEndMarks, 2);
}

// The body of the file, its last piece written too; what is gathered never outlives a write.
int WriteBody(DosHandle h, LineRec* first, LineRec* last, bool showProgress) {
  Out.Used = 0;
  int msg = WriteBodyPieces(h, first, last, showProgress);
  if (msg == 0) msg = FlushWrites(h);
  Out.Used = 0;
  return msg;
}

}  // namespace

bool LineIsAsRead(const LineRec* line, const std::string& origin) {
  const std::string codes = DecodeUtf8Line(origin);
  const int32_t n = LastNonBlank(line);
  return static_cast<int32_t>(codes.size()) == n &&
         (n == 0 || std::memcmp(codes.data(), line->Text + 1, static_cast<size_t>(n)) == 0);
}

namespace {

// Whether a line holds a code whose character the legacy encoding of the host lacks.
bool EncodingLacks(const LineRec* first, const LineRec* last) {
  std::bitset<256> used;
  for (const LineRec* line = first; line != nullptr; line = line == last ? nullptr : line->Next) {
    const int32_t n = LastNonBlank(line);
    for (int32_t i = 1; i <= n; ++i) used[line->Text[i]] = true;
  }
  for (int code = 0x80; code < 256; ++code) {
    if (!used[static_cast<size_t>(code)]) continue;
    uint8_t bytes[4];
    const int32_t n = EncodeUtf8(static_cast<uint8_t>(code), bytes);
    std::string out;
    int64_t lacking = 0;
    Recode("UTF-8", DosFileEncoding(), std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(n)),
           out, lacking);
    if (lacking > 0) return true;
  }
  return false;
}

}  // namespace

bool SaveWouldLose(const LineRec* first, const LineRec* last) {
  if (FileForm != TextForm::Utf8) return false;
  if (!DosFileEncoding().empty() && EncodingLacks(first, last)) return true;
  if (TextExtras.Substitute < 0) return false;
  const auto substitute = static_cast<uint8_t>(TextExtras.Substitute);
  for (const LineRec* line = first; line != nullptr; line = line == last ? nullptr : line->Next) {
    const int32_t n = LastNonBlank(line);
    if (std::memchr(line->Text + 1, substitute, static_cast<size_t>(n)) == nullptr) continue;
    const std::string* origin = LineOrigin(line);
    if (origin == nullptr || !LineIsAsRead(line, *origin)) return true;
  }
  return false;
}

int WriteLinesBeside(const std::string& name, LineRec* first, LineRec* last,
                     const std::string& model, std::string& temp, bool progress) {
  DosHandle h = kNoHandle;
  temp.clear();
  bool open = false;
  try {
    // A target that exists but may not be written is refused before anything is made.
    int rc = DosOpen(name, kOpenWrite, h);
    if (rc == 0) {
      DosClose(h);
    } else if (rc != kDosFileNotFound) {
      return rc;
    }
    rc = DosCreateBeside(name, h, temp, model);
    if (rc != 0) return rc;
    open = true;
    int msg = WriteBody(h, first, last, progress);
    // Bytes buffered beneath may meet a full disk only when the file is closed.
    open = false;
    int closed = DosClose(h);
    if (msg == 0 && closed != 0) msg = closed == kMsgDiskFull ? kMsgDiskFull : kMsgWriteFailed;
    if (msg != 0) DosDelete(temp);
    return msg;
  } catch (const std::bad_alloc&) {
    // Memory the system refused on the way: the target stays as it was, the new file goes.
    HeapReleaseReserve();
    if (open) DosClose(h);
    if (!temp.empty()) {
      try {
        DosDelete(temp);
      } catch (const std::bad_alloc&) {
      }
    }
    return kMsgNoMemory;
  }
}

namespace {

int WriteAndPlace(const std::string& name, LineRec* first, LineRec* last, bool replace,
                  bool progress) {
  std::string temp;
  int msg = WriteLinesBeside(name, first, last, "", temp, progress);
  if (msg != 0) return msg;
  try {
    msg = replace ? DosReplace(temp, name) : DosPlaceNew(temp, name);
    if (msg != 0) DosDelete(temp);
  } catch (const std::bad_alloc&) {
    HeapReleaseReserve();
    try {
      DosDelete(temp);
    } catch (const std::bad_alloc&) {
    }
    msg = kMsgNoMemory;
  }
  return msg;
}

}  // namespace

int WriteLinesQuiet(const std::string& name, LineRec* first, LineRec* last) {
  return WriteAndPlace(name, first, last, true, false);
}

bool WriteLines(const std::string& name, LineRec* first, LineRec* last, bool replace) {
  if (name.empty()) return false;
  if (first == nullptr) {
    ReportError(kMsgNoBlock);
    return false;
  }
  int msg = WriteAndPlace(name, first, last, replace, true);
  if (msg != 0) ReportError(static_cast<uint8_t>(msg));
  return msg == 0;
}
