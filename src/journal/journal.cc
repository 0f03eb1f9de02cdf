// The journal's records as the commands end, and their way to the store.
#include "journal/journal.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "files/file_commands.h"
#include "files/open_texts.h"
#include "journal/journal_form.h"
#include "platform/journal_store.h"
#include "platform/pc.h"
#include "text/window.h"

namespace {

// The journal of the open file's text.
struct JournalRec {
  bool Kept = false;     // the text is journaled (a file is open)
  bool Started = false;  // the store holds a journal for it
  bool Refused = false;  // none could be made, or another is there: none until the next begin
  bool Whole = false;    // the next record takes the whole text
  int32_t TextId = 0;    // the journaled text
  uint32_t Lines = 0;    // its line count as the records so far leave it
  JournalBase Base;
  // The records of the step being noted, not yet ended, with their places in the text after it.
  struct StepRecord {
    uint32_t Pos, Removed;
    std::vector<const LineRec*> Lines;  // the lines now in their place (valid until the step ends)
  };
  std::vector<StepRecord> Step;
  std::string Pending;  // whole records not yet handed to the store
};

JournalRec Journal;

// The first line of the journaled text; nullptr when no window shows it.
LineRec* TextFirstLine() {
  WindowRec* w = WindowRing;
  if (w == nullptr) return nullptr;
  do {
    if (w->TextId == Journal.TextId && w->TopLine != nullptr) {
      LineRec* line = w->TopLine;
      while (line->Prev != nullptr) line = line->Prev;
      return line;
    }
    w = w->Next;
  } while (w != WindowRing && w != nullptr);
  return nullptr;
}

uint32_t CountLines(const LineRec* line) {
  uint32_t n = 0;
  for (; line != nullptr; line = line->Next) ++n;
  return n;
}

void AddLine(JournalRecordBuilder& b, const LineRec* line) {
  JournalRecordLine(b, line->Text + 1, static_cast<uint32_t>(LastNonBlank(line)),
                    (line->Flags & kSoftBreak) != 0);
}

// A record of the whole text in place of everything the journal held so far.
void TakeWholeText() {
  Journal.Whole = false;
  Journal.Step.clear();
  Journal.Pending.clear();
  LineRec* first = TextFirstLine();
  if (first == nullptr) return;
  JournalRecordBuilder b;
  JournalRecordBegin(b);
  JournalRecordPart(b, 0, kJournalAllLines);
  for (const LineRec* l = first; l != nullptr; l = l->Next) AddLine(b, l);
  JournalRecordEnd(b, b.Added);
  Journal.Lines = b.Added;
  Journal.Pending = std::move(b.Bytes);
}

bool Recording() { return Journal.Kept && !Journal.Refused; }

// With several texts open there is one journal: it is kept for a text with unsaved changes
// until that text is saved or closed, whatever another text does meanwhile.
bool KeepsAnotherChangedText() {
  if (!Journal.Kept || CurrentWindow == nullptr || Journal.TextId == CurrentWindow->TextId) {
    return false;
  }
  for (WindowRec* w = WindowRing->Next; w != WindowRing && w != nullptr; w = w->Next) {
    if (w->TextId == Journal.TextId) return TextOfWindowChanged(w);
  }
  return false;
}

}  // namespace


void JournalBeginText() {
  if (KeepsAnotherChangedText()) return;  // the one journal stays with the text it protects
  JournalStoreRemove();
  Journal = JournalRec{};
  if (NoFile || CurrentWindow == nullptr) return;
  Journal.Kept = true;
  Journal.TextId = CurrentWindow->TextId;
  Journal.Base.DosPath = CurrentFileName;
  Journal.Base.StartSeconds = static_cast<int64_t>(std::time(nullptr));
  DosFileStamp stamp;
  if (DosGetStamp(CurrentFileName, stamp) == 0 && stamp.Exists) {
    Journal.Base.FileExisted = true;
    Journal.Base.FileSize = stamp.Size;
    Journal.Base.FileMtimeNs = stamp.MtimeNs;
  }
  Journal.Lines = CountLines(TextFirstLine());
  Journal.Base.Lines = Journal.Lines;
  // A text that already differs from its file (a read stopped part-way) starts whole.
  Journal.Whole = TextChanged;
}

void InitJournal() {
  JournalStoreLetGo();
  Journal = JournalRec{};
}

void JournalEndText() {
  if (Journal.Kept && CurrentWindow != nullptr && Journal.TextId != CurrentWindow->TextId) return;
  JournalStoreRemove();
  Journal = JournalRec{};
}

void JournalDiscard() { JournalEndText(); }

namespace {

void NoteRegion(LineRec* above, LineRec* below, int32_t removed, LineRec* any) {
  if (!Recording() || Journal.Whole) return;
  if (any == nullptr) {
    Journal.Whole = true;
    return;
  }
  // Where the region starts: the lines up to `above`; the walk also finds the region's text.
  uint32_t pos = 0;
  LineRec* start = above != nullptr ? above : any;
  for (; start->Prev != nullptr; start = start->Prev) ++pos;
  if (above != nullptr) ++pos;
  if (start != TextFirstLine()) return;  // a text of no file
  if (removed < 0) {
    Journal.Whole = true;
    return;
  }
  JournalRec::StepRecord r{pos, static_cast<uint32_t>(removed), {}};
  for (LineRec* l = above != nullptr ? above->Next : start; l != below && l != nullptr; l = l->Next) {
    r.Lines.push_back(l);
  }
  Journal.Step.push_back(std::move(r));
}

void EndStep() {
  // The regions of a step never share lines: in the order of their places in the text after
  // it, each record finds the lines before it as the text has them.
  std::stable_sort(Journal.Step.begin(), Journal.Step.end(),
                   [](const auto& a, const auto& b) { return a.Pos < b.Pos; });
  // One record for the whole step: a journal cut anywhere gives a text the editor had.
  JournalRecordBuilder b;
  JournalRecordBegin(b);
  uint32_t lines = Journal.Lines;
  for (const auto& r : Journal.Step) {
    if (Journal.Whole || r.Pos > lines || r.Removed > lines - r.Pos) {
      Journal.Whole = true;  // the records so far do not describe the text: it is taken anew
      break;
    }
    JournalRecordPart(b, r.Pos, r.Removed);
    for (const LineRec* l : r.Lines) AddLine(b, l);
    lines = lines - r.Removed + static_cast<uint32_t>(r.Lines.size());
  }
  const bool any = !Journal.Step.empty();
  Journal.Step.clear();
  if (Journal.Whole || !any) return;
  JournalRecordEnd(b, lines);
  Journal.Lines = lines;
  Journal.Pending += b.Bytes;
}

void Idle() {
  if (!Recording()) return;
  if (Journal.Whole) TakeWholeText();
  if (Journal.Pending.empty()) return;
  if (!Journal.Started) {
    if (!JournalStoreOpen(Journal.Base.DosPath, JournalHeader(Journal.Base))) {
      Journal.Refused = true;
      Journal.Pending.clear();
      return;
    }
    Journal.Started = true;
  }
  JournalStoreAppend(Journal.Pending);
  Journal.Pending.clear();
}

// Memory the journal cannot have ends it for the text (the text itself and its commands never
// pay for the journal); the file made so far stays as it stands.
void GiveUp() {
  Journal.Refused = true;
  Journal.Step = {};
  Journal.Pending = std::string();
}

}  // namespace

void JournalNoteRegion(LineRec* above, LineRec* below, int32_t removed, LineRec* any) {
  try {
    NoteRegion(above, below, removed, any);
  } catch (const std::bad_alloc&) {
    GiveUp();
  }
}

void JournalEndStep() {
  try {
    EndStep();
  } catch (const std::bad_alloc&) {
    GiveUp();
  }
}

void JournalIdle() {
  // The current text has changes the journal does not keep, and the text it keeps has none
  // left: the journal goes over to the current text (whole, since it differs from its file).
  if (TextChanged && CurrentWindow != nullptr && Journal.TextId != CurrentWindow->TextId &&
      !KeepsAnotherChangedText() && !NoFile) {
    JournalBeginText();
  }
  try {
    Idle();
  } catch (const std::bad_alloc&) {
    GiveUp();
  }
}

void JournalLost() {
  if (Recording()) Journal.Whole = true;
}

