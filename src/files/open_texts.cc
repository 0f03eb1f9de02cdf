// The open texts: each window's record of its text's file state, the exchange of that state on
// a switch of windows, finding a file among the texts, making and closing the texts' windows.
#include "files/open_texts.h"
#include "files/row_note.h"

#include <bitset>
#include <cstring>

#include "block/block.h"
#include "files/disk_check.h"
#include "files/file_access.h"
#include "files/file_commands.h"
#include "files/text_form.h"
#include "platform/pc.h"
#include "screen/bands.h"
#include "screen/edit_area.h"
#include "screen/output.h"
#include "screen/status.h"
#include "screen/window_draw.h"
#include "platform/charset.h"
#include "text/extra_chars.h"
#include "text/line_numbers.h"
#include "text/nearest_chars.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {


// The file state of a text that is not the current one.
struct TextFileRec {
  std::string FileName;         // CurrentFileName
  bool OnDisk = false;          // FileOnDisk
  bool NoFile = true;           // NoFile
  bool Changed = false;         // TextChanged
  bool StoppedEarly = false;    // ReadStoppedEarly
  TextForm Form = TextForm::Own;  // FileForm
  Utf8LayoutRec Layout;         // FileLayout
  DosFileStamp Disk;            // DiskStamp
  ExtraCharsRec Extras;         // TextExtras
};

// One open text: its window and, while it is not the current text, its file state.
struct OpenTextRec {
  WindowRec* Window = nullptr;  // nullptr: the entry is free
  TextFileRec Saved;
};

struct OpenTextsRec {
  OpenTextRec Texts[kMaxTexts];
  WindowRec* Live = nullptr;      // the window whose text's state the globals hold
  WindowRec* ShownBefore = nullptr;  // the window current before the last switch
};

OpenTextsRec Open;

OpenTextRec* EntryOf(const WindowRec* w) {
  for (OpenTextRec& t : Open.Texts) {
    if (t.Window == w && w != nullptr) return &t;
  }
  return nullptr;
}

OpenTextRec* AddEntry(WindowRec* w) {
  for (OpenTextRec& t : Open.Texts) {
    if (t.Window == nullptr) {
      t = OpenTextRec{};
      t.Window = w;
      t.Saved.Form = NewFileForm();
      return &t;
    }
  }
  return nullptr;
}

void SaveGlobals(TextFileRec& s) {
  s.FileName = CurrentFileName;
  s.OnDisk = FileOnDisk;
  s.NoFile = NoFile;
  s.Changed = TextChanged;
  s.StoppedEarly = ReadStoppedEarly;
  s.Form = FileForm;
  s.Layout = FileLayout;
  s.Disk = DiskStamp;
  s.Extras = TextExtras;
}

// The globals take a text's state; the screen's codes follow its table of extra characters.
void LoadGlobals(const TextFileRec& s) {
  for (int code = 0; code < 256; ++code) {
    if (TextExtras.Char[code] != s.Extras.Char[code]) {
      PcSetCodeChar(static_cast<uint8_t>(code), s.Extras.Char[code]);
    }
  }
  CurrentFileName = s.FileName;
  FileOnDisk = s.OnDisk;
  NoFile = s.NoFile;
  TextChanged = s.Changed;
  ReadStoppedEarly = s.StoppedEarly;
  FileForm = s.Form;
  FileLayout = s.Layout;
  DiskStamp = s.Disk;
  TextExtras = s.Extras;
}

bool InRing(const WindowRec* w) { return w != nullptr && TextNumber(w) > 0; }

// The switcher of the windows: the text's state, the band, the header and the status box
// follow the window made current.
void SwitchTo(WindowRec* w) {
  if (w == CurrentWindow) return;
  if (w == WindowRing || !InRing(w)) {
    CurrentWindow = w;
    return;
  }
  if (CurrentWindow != nullptr && CurrentWindow != WindowRing) Open.ShownBefore = CurrentWindow;
  BindText(w);
  CurrentWindow = w;
  if (!InBand(w)) ShowInBand(w);
  LayOutBands();
  CursorDirty = true;
  if (TextCount() < 2) return;  // start-up selecting the editing window: nothing to show yet
  ShowFileHeader();
  DrawBandHeaders();
  ShowStatus(w);
}

// The code the current text gives a character copied from another: its own lent code, the
// character set's code when the text has not lent that code, a newly lent code in a UTF-8 text;
// else (a text in the own form, or no code left) the nearest characters.
struct CodeMapRec {
  bool Done[256] = {};
  std::string Codes[256];     // what each code of the source becomes
  std::bitset<256> Used;      // the codes the current text holds, once needed
  bool UsedKnown = false;
};

void NoteCodesOfCurrentText(std::bitset<256>& used) {
  for (const LineRec* l = FirstLineOf(CurrentWindow); l != nullptr; l = l->Next) {
    const int32_t n = LastNonBlank(l);
    for (int32_t i = 1; i <= n; ++i) used[l->Text[i]] = true;
  }
}

const std::string& MapCode(CodeMapRec& m, const TextFileRec& from, uint8_t code) {
  std::string& out = m.Codes[code];
  if (m.Done[code]) return out;
  m.Done[code] = true;
  const char32_t lent = from.Extras.Char[code];
  // Control codes (the printing markers) and the set's own characters nobody lent stay.
  if (lent == 0 && (code < 32 || code == 127 || TextExtras.Char[code] == 0)) {
    out.assign(1, static_cast<char>(code));
    return out;
  }
  const char32_t ch = lent != 0 ? lent : kCharsetUnicode[code];
  int to = ch == kSubstituteChar && code == from.Extras.Substitute ? TextExtras.Substitute
                                                                     : ExtraCodeOf(ch);
  if (to < 0) {
    const int own = SetCodeOf(ch);
    if (own >= 0 && TextExtras.Char[own] == 0) to = own;
  }
  if (to < 0 && FileForm == TextForm::Utf8) {
    if (!m.UsedKnown) NoteCodesOfCurrentText(m.Used);
    m.UsedKnown = true;
    to = LendCode(ch, m.Used);
    if (to >= 0) m.Used[static_cast<size_t>(to)] = true;
  }
  if (to >= 0) {
    out.assign(1, static_cast<char>(to));
  } else {
    AppendNearest(out, ch);
  }
  return out;
}

// The block's copies from another text into the current one (see ConvertCopiedLines).
void ConvertLines(LineRec* first, LineRec* last, const LineRec* source) {
  const LineRec* top = source;
  while (top->Prev != nullptr) top = top->Prev;
  WindowRec* from = nullptr;
  for (WindowRec* w = WindowRing->Next; w != WindowRing && w != nullptr; w = w->Next) {
    if (FirstLineOf(w) == top) from = w;
  }
  if (from == nullptr || from->TextId == CurrentWindow->TextId || from == Open.Live) return;
  const OpenTextRec* t = EntryOf(from);
  if (t == nullptr) return;
  const TextFileRec& s = t->Saved;
  if (s.Form == FileForm &&
      std::memcmp(s.Extras.Char, TextExtras.Char, sizeof TextExtras.Char) == 0) {
    return;  // the same codes stand for the same characters
  }
  CodeMapRec map;
  for (LineRec* line = first; line != nullptr; line = line == last ? nullptr : line->Next) {
    const int32_t n = LastNonBlank(line);
    std::string codes;
    for (int32_t i = 1; i <= n; ++i) codes += MapCode(map, s, line->Text[i]);
    const auto length = static_cast<int32_t>(codes.size());
    if (length > n && !GrowLine(line, length)) codes.resize(static_cast<size_t>(line->Size));
    std::memset(line->Text + 1, ' ', static_cast<size_t>(line->Size));
    std::memcpy(line->Text + 1, codes.data(), codes.size());
  }
}

// The text holding `line` is marked changed (see MarkTextOfLineChanged).
void MarkChanged(const LineRec* line) {
  const LineRec* top = line;
  while (top->Prev != nullptr) top = top->Prev;
  for (WindowRec* w = WindowRing->Next; w != WindowRing && w != nullptr; w = w->Next) {
    if (FirstLineOf(w) != top) continue;
    OpenTextRec* t = EntryOf(w);
    if (w == Open.Live || t == nullptr) {
      TextChanged = true;
    } else {
      t->Saved.Changed = true;
    }
    return;
  }
  TextChanged = true;  // not found in any window: the current text, as before
}

// The map of the other band (see BandCodeMap): each code of w's text to the code the screen
// shows its character at now, the nearest character's when the screen has none. Made again when
// the screen's characters or the window change.
struct BandMapRec {
  const WindowRec* Window = nullptr;
  uint32_t Stamp = 0;
  bool Identity = true;
  uint8_t Codes[256] = {};
};
BandMapRec BandMap;

// An ASCII stand-in for a character of the set whose code the current text has lent: the
// box-drawing lines as lines and corners, the rest a question mark.
uint8_t StandIn(char32_t ch) {
  if (ch == U'\u2502' || ch == U'\u2503' || ch == U'\u2551') return '|';
  if (ch == U'\u2500' || ch == U'\u2501' || ch == U'\u2550') return '-';
  if (ch >= U'\u2500' && ch <= U'\u257f') return '+';
  return '?';
}

const uint8_t* MapOfBand(const WindowRec* w) {
  const OpenTextRec* t = EntryOf(w);
  if (w == Open.Live || t == nullptr) return nullptr;
  if (BandMap.Window == w && BandMap.Stamp == PcScreenCharsetStamp()) {
    return BandMap.Identity ? nullptr : BandMap.Codes;
  }
  const char32_t* shown = PcScreenCharset();
  BandMap = BandMapRec{w, PcScreenCharsetStamp(), true, {}};
  for (int code = 0; code < 256; ++code) {
    const char32_t own = t->Saved.Extras.Char[code];
    const char32_t want = own != 0 ? own : kCharsetUnicode[code];
    int to = code;
    if (code >= 32 && code != 127 && shown[code] != want) {
      to = ExtraCodeOf(want);
      if (to < 0) {
        const int set = SetCodeOf(want);
        to = set >= 0 && shown[set] == want ? set : -1;
      }
      if (to < 0) {
        std::string nearest;
        AppendNearest(nearest, want);
        to = nearest.empty() ? '?' : static_cast<uint8_t>(nearest[0]);
        if (shown[to] != kCharsetUnicode[to]) to = StandIn(want);  // that code is lent too
      }
    }
    BandMap.Codes[code] = static_cast<uint8_t>(to);
    BandMap.Identity &= to == code;
  }
  return BandMap.Identity ? nullptr : BandMap.Codes;
}

}  // namespace

void InitOpenTexts() {
  Open = OpenTextsRec{};
  InitBands();
  WindowSwitcher = SwitchTo;
  ConvertCopiedLines = ConvertLines;
  MarkTextOfLineChanged = MarkChanged;
  BandCodeMap = MapOfBand;
  BandMap = BandMapRec{};
  BandTitle = TextTitle;
}

void BindText(WindowRec* w) {
  if (w == nullptr || w == Open.Live) return;
  OpenTextRec* to = EntryOf(w);
  if (to == nullptr) to = AddEntry(w);  // the first text: its state is the globals already
  if (Open.Live == nullptr) {
    Open.Live = w;
    return;
  }
  if (OpenTextRec* from = EntryOf(Open.Live)) SaveGlobals(from->Saved);
  if (to != nullptr) LoadGlobals(to->Saved);
  Open.Live = w;
}

bool TextOfWindowChanged(const WindowRec* w) {
  if (w == Open.Live || (Open.Live == nullptr && w == CurrentWindow)) return TextChanged;
  const OpenTextRec* t = EntryOf(w);
  return t != nullptr && t->Saved.Changed;
}

WindowRec* WindowOfFile(const std::string& name, const WindowRec* except) {
  if (name.empty() || WindowRing == nullptr) return nullptr;
  DosFileStamp there;
  const bool exists = DosGetStamp(name, there) == 0 && there.Exists;
  for (WindowRec* w = WindowRing->Next; w != WindowRing && w != nullptr; w = w->Next) {
    if (w == except) continue;
    const OpenTextRec* t = EntryOf(w);
    const bool live = w == Open.Live || t == nullptr;
    const bool noFile = live ? NoFile : t->Saved.NoFile;
    const std::string& its = live ? CurrentFileName : t->Saved.FileName;
    if (noFile || its.empty()) continue;
    if (its == name) return w;
    DosFileStamp stamp;
    if (exists && DosGetStamp(its, stamp) == 0 && stamp.Exists && stamp.Dev == there.Dev &&
        stamp.Ino == there.Ino) {
      return w;
    }
  }
  return nullptr;
}

WindowRec* NewTextWindow(const std::string& offered) {
  if (TextCount() >= kMaxTexts) {
    ReportError(kMsgNineTexts);
    return nullptr;
  }
  WindowRec* w = NewWindow(kEditAreaTop, EditAreaHeight(), "NONAME", 1, 1);
  if (w == nullptr) {
    ReportError(kMsgNoMemory);
    return nullptr;
  }
  if (Open.Live == nullptr) BindText(CurrentWindow);  // the first text's state has its entry
  AppendWindow(w);
  OpenTextRec* t = AddEntry(w);
  t->Saved.FileName = offered;
  w->LineNo = 1;
  w->LineNoKept = true;
  w->EndsKept = true;
  w->FirstLine = w->LastLine = w->TopLine;
  w->LineCount = 1;
  GiveSavedSwitches(w);
  MakeCurrent(w);
  return w;
}

void CloseTextWindow(WindowRec* to) {
  WindowRec* w = CurrentWindow;
  if (!InRing(w) || TextCount() < 2) return;
  if (!InRing(to) || to == w) to = InRing(Open.ShownBefore) && Open.ShownBefore != w ? Open.ShownBefore : PrevTextWindow(w);
  // The text is empty by now (never read, or cleared); its lines go unless another window
  // shows them.
  bool shared = false;
  for (WindowRec* v = WindowRing->Next; v != WindowRing; v = v->Next) {
    shared |= v != w && v->TextId == w->TextId;
  }
  if (!shared) {
    LineRec* line = w->TopLine;
    while (line->Prev != nullptr) line = line->Prev;
    while (line != nullptr) {
      LineRec* next = line->Next;
      UnlinkLineRefs(line);
      FreeLine(line);
      line = next;
    }
  }
  if (Bands.Two && InBand(w)) Bands.Two = false;
  if (Bands.Upper == w) Bands.Upper = nullptr;
  if (Bands.Lower == w) Bands.Lower = nullptr;
  // The globals hold the closing text's state: they take the new current one's directly.
  OpenTextRec* gone = EntryOf(w);
  if (OpenTextRec* next = EntryOf(to)) LoadGlobals(next->Saved);
  if (gone != nullptr) *gone = OpenTextRec{};
  Open.Live = to;
  Open.ShownBefore = nullptr;
  DropWindow(w);
  CurrentWindow = to;
  if (!InBand(to)) ShowInBand(to);
  LayOutBands();
  ShowFileHeader();
  RefreshWindows();
  ShowStatus(to);
  CursorDirty = true;
}

void EndOpenInWindow(OpenEnd end, WindowRec* other) {
  if (end == OpenEnd::Stay) return;
  CloseTextWindow(end == OpenEnd::GoToOther ? other : nullptr);
}

std::string TextTitle(const WindowRec* w) {
  const OpenTextRec* t = EntryOf(w);
  const bool live = w == Open.Live || t == nullptr;
  const bool noFile = live ? NoFile : t->Saved.NoFile;
  const bool changed = live ? TextChanged : t->Saved.Changed;
  const std::string& name = live ? CurrentFileName : t->Saved.FileName;
  std::string title = "[" + std::to_string(TextNumber(w)) + "/" + std::to_string(TextCount()) + "] ";
  title += noFile ? "<None>" : ShownPath(name, 60);
  if (changed) title += "*";
  return title;
}
