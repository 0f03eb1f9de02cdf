// Any bytes read as a text file, then written back. A file in the own form: the text must be
// consistent and hold exactly what the form makes of the bytes, the file written must be the
// form's bytes for that text, and reading and writing it again must change nothing. A file in
// the UTF-8 form, opened and saved unchanged, comes back byte for byte, whatever it holds, and so
// does it behind filler lines that put it across the end of the reading's first piece.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "files/file_manager.h"
#include "files/text_file.h"
#include "files/text_form.h"
#include "frame/main_loop.h"
#include "fuzz_machine.h"
#include "platform/headless/headless.h"
#include "text/line.h"
#include "text/window.h"
#include "ui/messages.h"

namespace {

std::string dir;     // host directory of the files
std::string dosDir;  // the same as the program names it

struct Line {
  std::string Chars;
  bool Soft = false;
};

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// What the format makes of the bytes, read into an empty text.
std::vector<Line> Model(const uint8_t* data, size_t size, bool& tooLong) {
  std::vector<Line> lines(1);
  tooLong = false;
  for (size_t i = 0; i < size; ++i) {
    uint8_t b = data[i];
    if (b == 0x1A) break;
    if (b == 0x0D) continue;
    if (b == 0x0A) {
      lines.emplace_back();
    } else if (b == 0x09) {
      lines.back().Soft = true;
    } else if (static_cast<int32_t>(lines.back().Chars.size()) == kMaxReadLine) {
      tooLong = true;
      break;
    } else {
      lines.back().Chars += static_cast<char>(b);
    }
  }
  for (Line& l : lines) {
    size_t end = l.Chars.find_last_not_of(' ');
    l.Chars.resize(end == std::string::npos ? 0 : end + 1);
  }
  return lines;
}

std::string Written(const std::vector<Line>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i].Chars;
    if (i + 1 < lines.size()) out += lines[i].Soft ? "\t\n" : "\r\n";
  }
  return out + "\x1a\x1a";
}

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHost(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The current text must be a sound list of lines holding the model's lines.
void CheckText(const std::vector<Line>& expected) {
  WindowRec* w = CurrentWindow;
  LineRec* first = w->TopLine;
  Check(first->Prev == nullptr, "the top line of a text read from the top is its first line");
  Check(w->CurLine == first && w->CursorRow == 1 && w->CursorCol == 1, "the cursor stays");
  size_t n = 0;
  for (LineRec* l = first; l != nullptr; l = l->Next, ++n) {
    Check(n < expected.size(), "no more lines than the model");
    Check(l->Next == nullptr || l->Next->Prev == l, "links agree");
    Check(l->Size % 16 == 15 && l->Size <= kMaxLineSize, "capacity");
    int32_t last = LastNonBlank(l);
    std::string chars(reinterpret_cast<const char*>(l->Text + 1), static_cast<size_t>(last));
    Check(chars == expected[n].Chars, "line characters");
    Check(((l->Flags & kSoftBreak) != 0) == expected[n].Soft, "soft break flag");
  }
  Check(n == expected.size(), "as many lines as the model");
}

void StartText(Headless& pc) {
  pc.Install();
  DosGetCurDir(0, LoggedDir);
  InitGlobals();
  SplitWindow(22, 1);
  SelectWindow(2);
}

// A UTF-8 text: opened (without a scan, as an open reads it) in the form the scan tells, and saved
// unchanged, it is the same bytes. A file the reading looks at the keyboard in (beyond 32 KB)
// takes the key typed for a message there: `quiet` reads such a one, for which the open says
// nothing. Yields whether the open said something.
bool SavedUnchanged(const uint8_t* data, size_t size, bool quiet = false) {
  WriteHost(dir + "/in.txt", data, size);
  Headless& pc = fuzz::Machine();
  StartText(pc);
  if (!quiet) pc.Esc();  // for what the open says (a line too long, tabs, substitutes)
  Messages.LastMessage = 0;
  ReadTextFile(dosDir + "\\IN.TXT");
  const bool said = Messages.LastMessage != 0;
  Check(LastReadForm == TextForm::Utf8, "the form the scan told");
  Check(TextChanged, "reading counts as a change");
  if (ReadStoppedEarly) return said;  // a line beyond the limit: the text holds a part
  FileForm = LastReadForm;
  FileLayout = LastReadLayout;
  LineRec* first = CurrentWindow->TopLine;
  Check(first->Prev == nullptr, "the top line of a text read from the top is its first line");
  Check(WriteLines(dosDir + "\\OUT.TXT", first, nullptr), "written");
  Check(ReadHost(dir + "/out.txt") == std::string(reinterpret_cast<const char*>(data), size),
        "a UTF-8 text saved unchanged is the same bytes");
  return said;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fuzz::Dirs& d = fuzz::MakeDirs();
  dir = d.Work;
  dosDir = d.DosWork;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Within one look of the reading at the keyboard: the messages' Esc keys wait in the queue.
  if (size > 16384) return 0;
  bool tooLong = false;
  FormScanRec scan;
  ScanForm(scan, data, static_cast<int32_t>(size));
  const bool utf8 = FormOf(scan) == TextForm::Utf8;
  if (utf8) {
    // The same bytes behind lines of filler, so that they cross the end of the reading's first
    // piece (its fast paths' edges there), when the open says nothing of them.
    if (SavedUnchanged(data, size)) return 0;
    std::string padded;
    const size_t filler = static_cast<size_t>(kUtf8ReadPiece) - size / 2;
    while (padded.size() + 64 < filler) padded += std::string(63, 'a') + "\n";
    padded += std::string(filler - 1 - padded.size(), 'b') + "\n";
    padded.append(reinterpret_cast<const char*>(data), size);
    FormScanRec paddedScan;
    ScanForm(paddedScan, reinterpret_cast<const uint8_t*>(padded.data()), static_cast<int32_t>(padded.size()));
    if (FormOf(paddedScan) == TextForm::Utf8) {
      SavedUnchanged(reinterpret_cast<const uint8_t*>(padded.data()), padded.size(), true);
    }
    return 0;
  }
  WriteHost(dir + "/in.txt", data, size);
  std::vector<Line> model = Model(data, size, tooLong);
  std::string bytes = Written(model);
  // The text is written in the form the file came in.
  FileForm = TextForm::Own;
  {
    Headless& pc = fuzz::Machine();
    StartText(pc);
    if (tooLong) pc.Esc();  // for the line-too-long message
    ReadTextFile(dosDir + "\\IN.TXT");
    Check(LastReadForm == TextForm::Own, "the form the scan told");
    FileForm = TextForm::Own;
    Check(Messages.LastMessage == (tooLong ? kMsgLineTooLongToRead : 0),
          "message 237 exactly for a line beyond the limit");
    Check(TextChanged, "reading counts as a change");
    CheckText(model);
    LineRec* first = CurrentWindow->TopLine;
    Check(WriteLines(dosDir + "\\OUT.TXT", first, nullptr), "written");
    Check(ReadHost(dir + "/out.txt") == bytes, "the format's bytes");
  }
  // The last line's soft break has no line end to be written with.
  model.back().Soft = false;
  {
    Headless& pc = fuzz::Machine();
    StartText(pc);
    ReadTextFile(dosDir + "\\OUT.TXT");
    FileForm = TextForm::Own;
    CheckText(model);
    Check(WriteLines(dosDir + "\\AGAIN.TXT", CurrentWindow->TopLine, nullptr), "written again");
    Check(ReadHost(dir + "/again.txt") == bytes, "a round trip changes nothing");
  }
  return 0;
}
