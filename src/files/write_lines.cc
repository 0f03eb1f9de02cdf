// Writing a range of lines as a text file.
//
// The lines go to a new file beside the target, and only when every byte was written and that
// file was closed does it take the target's place. Whatever fails on the way - a write error, a
// full disk - leaves the target as it was and removes the new file. A save is all or nothing,
// so Ctrl-U does not stop it.
#include <new>

#include "files/file_access.h"
#include "files/text_file.h"
#include "files/text_form.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace {

constexpr uint8_t kHardEnd[2] = {0x0D, 0x0A};
constexpr uint8_t kSoftEnd[2] = {0x09, 0x0A};
constexpr uint8_t kEndMarks[2] = {0x1A, 0x1A};

constexpr int kMsgWriteFailed = 6;
constexpr int kMsgDiskFull = 39;
constexpr int kMsgNoMemory = 35;
constexpr int kDosFileNotFound = 2;

// 0 when all n bytes went out, else the message for the failure.
int WriteAll(DosHandle h, const void* bytes, int32_t n) {
  int32_t done = 0;
  if (DosWrite(h, bytes, n, done) != 0) return kMsgWriteFailed;
  return done < n ? kMsgDiskFull : 0;
}

// A line's characters in UTF-8, through a buffer of a few kilobytes.
int WriteUtf8Chars(DosHandle h, const LineRec* line, int32_t n) {
  constexpr int32_t kChunk = 4096;
  uint8_t out[kChunk * 3];
  for (int32_t i = 1; i <= n;) {
    int32_t o = 0;
    for (int32_t end = i + kChunk; i <= n && i < end; ++i) o += EncodeUtf8(line->Text[i], out + o);
    if (int msg = WriteAll(h, out, o)) return msg;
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

// The UTF-8 form: every line, word-wrapped ones too, ends in LF; no end marks.
int WriteUtf8Body(DosHandle h, LineRec* first, LineRec* last, WriteProgressRec& progress) {
  static constexpr uint8_t kLf[1] = {0x0A};
  for (LineRec* line = first; line != nullptr;) {
    StepWrite(progress, line, last);
    int32_t n = LastNonBlank(line);
    if (n > 0) {
      if (int msg = WriteUtf8Chars(h, line, n)) return msg;
    }
    if (int msg = WriteAll(h, kLf, 1)) return msg;
    LineRec* next = line == last ? nullptr : line->Next;
    line = next;
  }
  return 0;
}

int WriteBody(DosHandle h, LineRec* first, LineRec* last, bool showProgress) {
  WriteProgressRec progress;
  progress.On = showProgress;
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

}  // namespace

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
    ReportError(26);
    return false;
  }
  int msg = WriteAndPlace(name, first, last, replace, true);
  if (msg != 0) ReportError(static_cast<uint8_t>(msg));
  return msg == 0;
}
