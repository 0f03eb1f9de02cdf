// The journal's records as the commands end, and their way to the store.
#include "journal/journal.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "files/file_commands.h"
#include "files/text_form.h"
#include "keys/keyboard.h"
#include "journal/journal_form.h"
#include "platform/journal_store.h"
#include "platform/pc.h"
#include "text/window.h"

namespace {

using Clock = std::chrono::steady_clock;

// A text of a file up to this size starts its journal with the whole text, so that the journal
// needs nothing of the file (the file may change on disk meanwhile); a larger one starts from
// the file as it stood, and the records hold only what was typed.
constexpr int64_t kSelfContainedBytes = int64_t{4} << 20;
// A journal is written anew, compactly, once what it holds since its last whole text is more
// than this and twice the text.
constexpr int64_t kCompactFloor = int64_t{1} << 20;
// The whole text of a large text is taken when no key waits, and a key that arrives stops the
// walk (it is taken again later); one needed this long is taken whatever waits.
constexpr auto kWholeWait = std::chrono::seconds(1);
// After the store failed (a full disk), it is tried again no sooner than this.
constexpr auto kRetryPause = std::chrono::seconds(5);
// The most lines walked each way from a step's region looking for the anchor.
constexpr uint32_t kAnchorWalk = 65536;
// Lines walked between looks at the keyboard while the whole text is taken.
constexpr uint32_t kLinesPerLook = 4096;

// The journal of one open text with a file.
struct JournalRec {
  bool Kept = false;     // the text is journaled (a file is open)
  bool Started = false;  // the store holds a journal for it
  bool Refused = false;  // none could be made, or another is there: none until the next begin
  bool Whole = false;    // the next record takes the whole text
  bool WholeFirst = false;  // the journal's first record is to be the whole text
  bool Compact = false;     // the journal is to be written anew from the whole text
  Clock::time_point WholeSince{};  // when Whole was set
  Clock::time_point Retry{};       // the store failed: not tried again before this
  int32_t TextId = 0;    // the journaled text
  uint32_t Lines = 0;    // its line count as the records so far leave it
  int64_t TextBytes = 0;  // its size as last known (the file's, or the last whole record's)
  int64_t Handed = 0;     // bytes handed to the store since the journal's last whole text
  JournalBase Base;
  std::string Adopt;       // a recovered journal at this text's journal name, replaced by its own
  std::string Supersedes;  // a recovered journal of another name, removed once its own is made
  // The regions of the step being noted, not yet ended, with their places in the text after it
  // (found when the step ends). The lines are valid until then.
  struct StepRecord {
    uint32_t Pos, Removed;
    LineRec* Above;  // the line before the region (nullptr: it starts the text)
    LineRec* Below;  // the line after it (nullptr: it ends the text)
    LineRec* Any;    // a line of the step's text
    std::vector<const LineRec*> Lines;  // the lines now in its place
  };
  std::vector<StepRecord> Step;
  // Lines of the text as the records leave it, and their places: a step of one region finds its
  // place by walking from its ends to one of them (lines the step did not change are the same
  // records in the same order), not to the text's start. The first is where the last step
  // began; the others lie beside the cursor line as the last command left it (see
  // JournalCommandEnded). None after a change not recorded.
  struct AnchorRec {
    const LineRec* Line = nullptr;  // nullptr: none
    uint32_t Pos = 0;               // its place, 0 for the text's first line
  };
  AnchorRec Anchors[3];
  uint64_t Walked = 0;  // lines walked so far placing steps (for the tests and benchmarks)
  std::string Pending;  // whole records not yet handed to the store
};

// The journals of the open texts, one per text with a file (found by TextId); a journal's
// place here is its slot in the store.
JournalRec Journals[kMaxTexts];
static_assert(kMaxTexts <= kJournalStoreSlots, "every text's journal has a slot in the store");

int Slot(const JournalRec& j) { return static_cast<int>(&j - Journals); }

// The journal kept for the text `textId`; nullptr when none is.
JournalRec* JournalOf(int32_t textId) {
  for (JournalRec& j : Journals) {
    if (j.Kept && j.TextId == textId) return &j;
  }
  return nullptr;
}

// The current text's journal; nullptr when none is kept for it.
JournalRec* CurrentJournal() {
  return CurrentWindow != nullptr ? JournalOf(CurrentWindow->TextId) : nullptr;
}


// The first line of the journaled text; nullptr when no window shows it.
LineRec* TextFirstLine(const JournalRec& j) {
  WindowRec* w = WindowRing;
  if (w == nullptr) return nullptr;
  do {
    if (w->TextId == j.TextId && w->TopLine != nullptr) {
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

void SetWhole(JournalRec& j) {
  if (!j.Whole) j.WholeSince = Clock::now();
  j.Whole = true;
  for (auto& a : j.Anchors) a = {};
}

// A record of the whole text, into `out`. With `mayStop`, a key that arrives meanwhile stops the
// walk: false, and nothing taken.
bool WholeRecord(const JournalRec& j, bool mayStop, std::string& out, uint32_t& lines) {
  LineRec* first = TextFirstLine(j);
  if (first == nullptr) return false;
  JournalRecordBuilder b;
  JournalRecordBegin(b);
  JournalRecordPart(b, 0, kJournalAllLines);
  uint32_t walked = 0;
  for (const LineRec* l = first; l != nullptr; l = l->Next) {
    AddLine(b, l);
    if (mayStop && ++walked % kLinesPerLook == 0 && PollKeyboard()) return false;
  }
  JournalRecordEnd(b, b.Added);
  lines = b.Added;
  out = std::move(b.Bytes);
  return true;
}

// The whole text in place of everything the journal held so far: a journal not yet made
// starts with it, one made is written anew from it.
bool TakeWholeText(JournalRec& j, bool mayStop) {
  std::string record;
  uint32_t lines = 0;
  if (!WholeRecord(j, mayStop, record, lines)) return false;
  j.Whole = false;
  j.Compact = false;
  j.Step.clear();
  j.Lines = lines;
  j.TextBytes = static_cast<int64_t>(record.size());
  j.Handed = 0;
  if (j.Started) {
    JournalStoreRestart(Slot(j), JournalHeader(j.Base) + record);
    j.Pending.clear();
    j.Handed = static_cast<int64_t>(record.size());
  } else {
    j.Pending = std::move(record);
  }
  return true;
}

bool Recording(const JournalRec& j) { return j.Kept && !j.Refused; }

// The journal kept and the recovered ones it stood for are removed; none is kept from now on
// (the slot is free).
void RemoveJournal(JournalRec& j) {
  JournalStoreRemove(Slot(j));
  // A recovered journal this text never replaced (none could be made) holds nothing the file
  // does not hold now.
  for (const std::string& left : {j.Adopt, j.Supersedes}) {
    if (!left.empty()) JournalStoreDelete(left);
  }
  j = JournalRec{};
}

}  // namespace

void JournalBeginText() {
  if (CurrentWindow == nullptr) return;
  if (JournalRec* kept = CurrentJournal()) RemoveJournal(*kept);
  if (NoFile) return;
  JournalRec* free = nullptr;
  for (JournalRec& j : Journals) {
    if (!j.Kept) {
      free = &j;
      break;
    }
  }
  if (free == nullptr) return;  // never: a slot for each text
  JournalRec& j = *free;
  j.Kept = true;
  j.TextId = CurrentWindow->TextId;
  j.Base.DosPath = CurrentFileName;
  j.Base.StartSeconds = static_cast<int64_t>(std::time(nullptr));
  j.Base.Pid = JournalStoreProcess();
  j.Base.Host = JournalStoreMachine();
  j.Base.OwnForm = FileForm == TextForm::Own;
  DosFileStamp stamp;
  if (DosGetStamp(CurrentFileName, stamp) == 0 && stamp.Exists) {
    j.Base.FileExisted = true;
    j.Base.FileSize = stamp.Size;
    j.Base.FileMtimeNs = stamp.MtimeNs;
  }
  j.Lines = CountLines(TextFirstLine(j));
  j.Base.Lines = j.Lines;
  j.TextBytes = j.Base.FileSize;
  j.WholeFirst = j.TextBytes <= kSelfContainedBytes;
  // A text that already differs from its file (a read stopped part-way, a text recovered)
  // starts whole.
  if (TextChanged) SetWhole(j);
}

void JournalAdopt(const std::string& path, bool sameName) {
  JournalRec* j = CurrentJournal();
  if (j == nullptr) return;
  (sameName ? j->Adopt : j->Supersedes) = path;
}

void InitJournal() {
  JournalStoreLetGo();
  for (JournalRec& j : Journals) j = JournalRec{};
}

void JournalEndText() {
  if (JournalRec* j = CurrentJournal()) RemoveJournal(*j);
}

// On the way out every text was saved or abandoned: every journal goes.
void JournalDiscard() {
  for (JournalRec& j : Journals) {
    if (j.Kept) RemoveJournal(j);
  }
}

namespace {

void NoteRegion(JournalRec& j, LineRec* above, LineRec* below, int32_t removed, LineRec* any) {
  if (!Recording(j) || j.Whole) return;
  if (any == nullptr || removed < 0) {
    SetWhole(j);
    return;
  }
  JournalRec::StepRecord r{0, static_cast<uint32_t>(removed), above, below, any, {}};
  LineRec* first = above != nullptr ? above->Next : any;
  if (above == nullptr) {
    while (first->Prev != nullptr) first = first->Prev;
  }
  for (LineRec* l = first; l != below && l != nullptr; l = l->Next) r.Lines.push_back(l);
  j.Step.push_back(std::move(r));
}

// The place of a step's only region from an anchor: walking back from the line before it and on
// from the line after it, through lines the step left as they were, to an anchor. False when
// no anchor is within reach (or they were in the region).
bool PlaceNearAnchor(JournalRec& j, JournalRec::StepRecord& r) {
  const LineRec* back = r.Above;
  const LineRec* on = r.Below;
  if (back == nullptr) return false;
  for (uint32_t d = 0; d < kAnchorWalk && (back != nullptr || on != nullptr); ++d) {
    for (const auto& a : j.Anchors) {
      if (a.Line == nullptr) continue;
      if (back == a.Line) {  // Above is d lines after the anchor
        r.Pos = a.Pos + d + 1;
        return true;
      }
      if (on == a.Line) {  // Below stood d lines before it, the region before that
        if (a.Pos < d + r.Removed) return false;
        r.Pos = a.Pos - d - r.Removed;
        return true;
      }
    }
    if (back != nullptr) back = back->Prev;
    if (on != nullptr) on = on->Next;
    ++j.Walked;
  }
  return false;
}

// The place of a region by walking to the text's start; false when the region is in a text of
// no file (not the journaled one).
bool PlaceFromStart(JournalRec& j, JournalRec::StepRecord& r) {
  uint32_t pos = 0;
  const LineRec* start = r.Above != nullptr ? r.Above : r.Any;
  for (; start->Prev != nullptr; start = start->Prev) ++pos;
  j.Walked += pos;
  if (r.Above != nullptr) ++pos;
  if (start != TextFirstLine(j)) return false;
  r.Pos = pos;
  return true;
}

// The kept journal of the text whose first line is `first`; nullptr when none.
JournalRec* JournalOfFirstLine(const LineRec* first) {
  for (JournalRec& j : Journals) {
    if (j.Kept && TextFirstLine(j) == first) return &j;
  }
  return nullptr;
}

// A region of a step that lies in another text than j's (a block moved or deleted out of it):
// that text's journal no longer describes it and is taken anew from its whole text.
void RetakeOtherText(const JournalRec::StepRecord& r) {
  const LineRec* first = r.Above != nullptr ? r.Above : r.Any;
  while (first->Prev != nullptr) first = first->Prev;
  JournalRec* other = JournalOfFirstLine(first);
  if (other != nullptr && Recording(*other)) SetWhole(*other);
}

void EndStep(JournalRec& j) {
  // Where each region lies in the text after the step.
  const bool near = j.Step.size() == 1 && PlaceNearAnchor(j, j.Step[0]);
  if (!near) {
    std::vector<JournalRec::StepRecord> ours;
    for (auto& r : j.Step) {
      if (PlaceFromStart(j, r)) {
        ours.push_back(std::move(r));
      } else {
        RetakeOtherText(r);
      }
    }
    j.Step.swap(ours);
  }
  // The regions of a step never share lines: in the order of their places in the text after
  // it, each record finds the lines before it as the text has them.
  std::stable_sort(j.Step.begin(), j.Step.end(),
                   [](const auto& a, const auto& b) { return a.Pos < b.Pos; });
  // One record for the whole step: a journal cut anywhere gives a text the editor had.
  JournalRecordBuilder b;
  JournalRecordBegin(b);
  uint32_t lines = j.Lines;
  for (const auto& r : j.Step) {
    if (j.Whole || r.Pos > lines || r.Removed > lines - r.Pos) {
      SetWhole(j);  // the records so far do not describe the text: it is taken anew
      break;
    }
    JournalRecordPart(b, r.Pos, r.Removed);
    for (const LineRec* l : r.Lines) AddLine(b, l);
    lines = lines - r.Removed + static_cast<uint32_t>(r.Lines.size());
  }
  const bool any = !j.Step.empty();
  if (any && !j.Whole) {  // the anchor: where the last region begins, as the text is now
    const auto& last = j.Step.back();
    for (auto& a : j.Anchors) a = {};
    if (last.Above != nullptr) {
      j.Anchors[0] = {last.Above, last.Pos - 1};
    } else if (!last.Lines.empty()) {
      j.Anchors[0] = {last.Lines.front(), last.Pos};
    }
  }
  j.Step.clear();
  // The first change of a small text: the journal starts with the whole text after it.
  if (any && j.WholeFirst && !j.Started && j.Pending.empty()) SetWhole(j);
  if (j.Whole || !any) return;
  JournalRecordEnd(b, lines);
  j.Lines = lines;
  j.Pending += b.Bytes;
}

bool LargeText(const JournalRec& j) { return j.TextBytes > kSelfContainedBytes; }

void Idle(JournalRec& j) {
  if (!Recording(j)) return;
  const Clock::time_point now = Clock::now();
  if (j.Started && JournalStoreBroken(Slot(j)) && !j.Whole && now >= j.Retry) {
    j.Retry = now + kRetryPause;  // the store failed: written anew from the whole text
    SetWhole(j);
  }
  if (j.Whole) {
    const bool mayStop = LargeText(j) && now - j.WholeSince < kWholeWait;
    if (mayStop && !KeyQueueEmpty()) return;
    if (!TakeWholeText(j, mayStop)) return;
  } else if (j.Compact && KeyQueueEmpty()) {
    TakeWholeText(j, true);
  }
  if (j.Pending.empty()) return;
  if (!j.Started) {
    const std::string header = JournalHeader(j.Base);
    if (!JournalStoreOpen(Slot(j), j.Base.DosPath, header, !j.Adopt.empty(),
                          j.Supersedes)) {
      j.Refused = true;
      j.Pending.clear();
      return;
    }
    // The recovered journal is the store's to replace now.
    j.Adopt.clear();
    j.Supersedes.clear();
    j.Started = true;
  }
  JournalStoreAppend(Slot(j), j.Pending);
  j.Handed += static_cast<int64_t>(j.Pending.size());
  j.Pending.clear();
  if (j.Handed > std::max(kCompactFloor, 2 * j.TextBytes)) j.Compact = true;
}

// Memory the journal cannot have ends it for the text (the text itself and its commands never
// pay for the journal); the file made so far stays as it stands.
void GiveUp(JournalRec& j) {
  j.Refused = true;
  j.Step = {};
  j.Pending = std::string();
}

}  // namespace

// The undo history's steps are the current text's (a step of another text makes it current
// first).
void JournalNoteRegion(LineRec* above, LineRec* below, int32_t removed, LineRec* any) {
  JournalRec* j = CurrentJournal();
  if (j == nullptr) return;
  try {
    NoteRegion(*j, above, below, removed, any);
  } catch (const std::bad_alloc&) {
    GiveUp(*j);
  }
}

void JournalEndStep() {
  JournalRec* j = CurrentJournal();
  if (j == nullptr) return;
  try {
    EndStep(*j);
  } catch (const std::bad_alloc&) {
    GiveUp(*j);
  }
}

// Each text's journal in turn: what it gathered goes to its own file.
void JournalIdle() {
  for (JournalRec& j : Journals) {
    if (!j.Kept) continue;
    try {
      Idle(j);
    } catch (const std::bad_alloc&) {
      GiveUp(j);
    }
  }
}

void JournalLost() {
  JournalRec* j = CurrentJournal();
  if (j != nullptr && Recording(*j)) SetWhole(*j);
}

void JournalCommandEnded() {
  JournalRec* kept = CurrentJournal();
  if (kept == nullptr) return;
  JournalRec& j = *kept;
  // Only a number the line-number keeping vouches for, in the text the records describe (its
  // line count the one they leave), may place the next step.
  const WindowRec* w = CurrentWindow;
  if (!Recording(j) || j.Whole || w == nullptr || w->TextId != j.TextId ||
      !w->LineNoKept || w->CurLine == nullptr || w->LineNo < 1) {
    return;
  }
  const auto pos = static_cast<uint32_t>(w->LineNo - 1);
  if (pos >= j.Lines || (w->EndsKept && static_cast<uint32_t>(w->LineCount) != j.Lines)) {
    return;
  }
  // The lines beside the cursor line: the next change is most often of that line, which no
  // walk from its region reaches.
  const LineRec* line = w->CurLine;
  j.Anchors[1] = line->Prev != nullptr ? JournalRec::AnchorRec{line->Prev, pos - 1}
                                       : JournalRec::AnchorRec{};
  j.Anchors[2] = {line->Next, pos + 1};
}

// The current text's journal's.
uint64_t JournalLinesWalked() {
  const JournalRec* j = CurrentJournal();
  return j != nullptr ? j->Walked : 0;
}
