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
#include "files/open_texts.h"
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

// The journal of the open file's text.
struct JournalRec {
  bool Kept = false;     // the text is journaled (a file is open)
  bool Started = false;  // the store holds a journal for it
  bool Refused = false;  // none could be made, or another is there: none until the next begin
  bool Whole = false;    // the next record takes the whole text
  bool WholeFirst = false;  // the journal's first record is to be the whole text
  bool Compact = false;     // the journal is to be written anew from the whole text
  bool OtherTextChanged = false;  // a step ended in a text this journal does not keep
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

void SetWhole() {
  if (!Journal.Whole) Journal.WholeSince = Clock::now();
  Journal.Whole = true;
  for (auto& a : Journal.Anchors) a = {};
}

// A record of the whole text, into `out`. With `mayStop`, a key that arrives meanwhile stops the
// walk: false, and nothing taken.
bool WholeRecord(bool mayStop, std::string& out, uint32_t& lines) {
  LineRec* first = TextFirstLine();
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
bool TakeWholeText(bool mayStop) {
  std::string record;
  uint32_t lines = 0;
  if (!WholeRecord(mayStop, record, lines)) return false;
  Journal.Whole = false;
  Journal.Compact = false;
  Journal.Step.clear();
  Journal.Lines = lines;
  Journal.TextBytes = static_cast<int64_t>(record.size());
  Journal.Handed = 0;
  if (Journal.Started) {
    JournalStoreRestart(JournalHeader(Journal.Base) + record);
    Journal.Pending.clear();
    Journal.Handed = static_cast<int64_t>(record.size());
  } else {
    Journal.Pending = std::move(record);
  }
  return true;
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
  // A recovered journal this text never replaced (none could be made) holds nothing the file
  // does not hold now.
  for (const std::string& left : {Journal.Adopt, Journal.Supersedes}) {
    if (!left.empty()) JournalStoreDelete(left);
  }
  Journal = JournalRec{};
  if (NoFile || CurrentWindow == nullptr) return;
  Journal.Kept = true;
  Journal.TextId = CurrentWindow->TextId;
  Journal.Base.DosPath = CurrentFileName;
  Journal.Base.StartSeconds = static_cast<int64_t>(std::time(nullptr));
  Journal.Base.Pid = JournalStoreProcess();
  Journal.Base.Host = JournalStoreMachine();
  Journal.Base.OwnForm = FileForm == TextForm::Own;
  DosFileStamp stamp;
  if (DosGetStamp(CurrentFileName, stamp) == 0 && stamp.Exists) {
    Journal.Base.FileExisted = true;
    Journal.Base.FileSize = stamp.Size;
    Journal.Base.FileMtimeNs = stamp.MtimeNs;
  }
  Journal.Lines = CountLines(TextFirstLine());
  Journal.Base.Lines = Journal.Lines;
  Journal.TextBytes = Journal.Base.FileSize;
  Journal.WholeFirst = Journal.TextBytes <= kSelfContainedBytes;
  // A text that already differs from its file (a read stopped part-way, a text recovered)
  // starts whole.
  if (TextChanged) SetWhole();
}

void JournalAdopt(const std::string& path, bool sameName) {
  // The one journal kept for another text: the recovered one stays on disk as it is, for this
  // text's next open (it never goes with the other text's journal).
  if (!Journal.Kept || CurrentWindow == nullptr || Journal.TextId != CurrentWindow->TextId) return;
  (sameName ? Journal.Adopt : Journal.Supersedes) = path;
}

void InitJournal() {
  JournalStoreLetGo();
  Journal = JournalRec{};
}

namespace {

// The journal kept and the recovered ones it stood for are removed; none is kept from now on.
void RemoveJournal() {
  JournalStoreRemove();
  for (const std::string& left : {Journal.Adopt, Journal.Supersedes}) {
    if (!left.empty()) JournalStoreDelete(left);
  }
  Journal = JournalRec{};
}

}  // namespace

void JournalEndText() {
  if (Journal.Kept && CurrentWindow != nullptr && Journal.TextId != CurrentWindow->TextId) return;
  RemoveJournal();
}

// On the way out every text was saved or abandoned, whichever text is current: the journal
// goes even when it is another text's.
void JournalDiscard() { RemoveJournal(); }

namespace {

void NoteRegion(LineRec* above, LineRec* below, int32_t removed, LineRec* any) {
  if (!Recording() || Journal.Whole) return;
  if (any == nullptr || removed < 0) {
    SetWhole();
    return;
  }
  JournalRec::StepRecord r{0, static_cast<uint32_t>(removed), above, below, any, {}};
  LineRec* first = above != nullptr ? above->Next : any;
  if (above == nullptr) {
    while (first->Prev != nullptr) first = first->Prev;
  }
  for (LineRec* l = first; l != below && l != nullptr; l = l->Next) r.Lines.push_back(l);
  Journal.Step.push_back(std::move(r));
}

// The place of a step's only region from an anchor: walking back from the line before it and on
// from the line after it, through lines the step left as they were, to an anchor. False when
// no anchor is within reach (or they were in the region).
bool PlaceNearAnchor(JournalRec::StepRecord& r) {
  const LineRec* back = r.Above;
  const LineRec* on = r.Below;
  if (back == nullptr) return false;
  for (uint32_t d = 0; d < kAnchorWalk && (back != nullptr || on != nullptr); ++d) {
    for (const auto& a : Journal.Anchors) {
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
    ++Journal.Walked;
  }
  return false;
}

// The place of a region by walking to the text's start; false when the region is in a text of
// no file (not the journaled one).
bool PlaceFromStart(JournalRec::StepRecord& r) {
  uint32_t pos = 0;
  const LineRec* start = r.Above != nullptr ? r.Above : r.Any;
  for (; start->Prev != nullptr; start = start->Prev) ++pos;
  Journal.Walked += pos;
  if (r.Above != nullptr) ++pos;
  if (start != TextFirstLine()) return false;
  r.Pos = pos;
  return true;
}

void EndStep() {
  // Where each region lies in the text after the step.
  const bool near = Journal.Step.size() == 1 && PlaceNearAnchor(Journal.Step[0]);
  if (!near) {
    std::vector<JournalRec::StepRecord> ours;
    for (auto& r : Journal.Step) {
      if (PlaceFromStart(r)) ours.push_back(std::move(r));
    }
    Journal.Step.swap(ours);
  }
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
      SetWhole();  // the records so far do not describe the text: it is taken anew
      break;
    }
    JournalRecordPart(b, r.Pos, r.Removed);
    for (const LineRec* l : r.Lines) AddLine(b, l);
    lines = lines - r.Removed + static_cast<uint32_t>(r.Lines.size());
  }
  const bool any = !Journal.Step.empty();
  if (any && !Journal.Whole) {  // the anchor: where the last region begins, as the text is now
    const auto& last = Journal.Step.back();
    for (auto& a : Journal.Anchors) a = {};
    if (last.Above != nullptr) {
      Journal.Anchors[0] = {last.Above, last.Pos - 1};
    } else if (!last.Lines.empty()) {
      Journal.Anchors[0] = {last.Lines.front(), last.Pos};
    }
  }
  Journal.Step.clear();
  // The first change of a small text: the journal starts with the whole text after it.
  if (any && Journal.WholeFirst && !Journal.Started && Journal.Pending.empty()) SetWhole();
  if (Journal.Whole || !any) return;
  JournalRecordEnd(b, lines);
  Journal.Lines = lines;
  Journal.Pending += b.Bytes;
}

bool LargeText() { return Journal.TextBytes > kSelfContainedBytes; }

void Idle() {
  if (!Recording()) return;
  const Clock::time_point now = Clock::now();
  if (Journal.Started && JournalStoreBroken() && !Journal.Whole && now >= Journal.Retry) {
    Journal.Retry = now + kRetryPause;  // the store failed: written anew from the whole text
    SetWhole();
  }
  if (Journal.Whole) {
    const bool mayStop = LargeText() && now - Journal.WholeSince < kWholeWait;
    if (mayStop && !KeyQueueEmpty()) return;
    if (!TakeWholeText(mayStop)) return;
  } else if (Journal.Compact && KeyQueueEmpty()) {
    TakeWholeText(true);
  }
  if (Journal.Pending.empty()) return;
  if (!Journal.Started) {
    const std::string header = JournalHeader(Journal.Base);
    if (!JournalStoreOpen(Journal.Base.DosPath, header, !Journal.Adopt.empty(),
                          Journal.Supersedes)) {
      Journal.Refused = true;
      Journal.Pending.clear();
      return;
    }
    // The recovered journal is the store's to replace now.
    Journal.Adopt.clear();
    Journal.Supersedes.clear();
    Journal.Started = true;
  }
  JournalStoreAppend(Journal.Pending);
  Journal.Handed += static_cast<int64_t>(Journal.Pending.size());
  Journal.Pending.clear();
  if (Journal.Handed > std::max(kCompactFloor, 2 * Journal.TextBytes)) Journal.Compact = true;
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
  if (CurrentWindow != nullptr && Journal.TextId != CurrentWindow->TextId) {
    Journal.OtherTextChanged = true;
  }
  try {
    EndStep();
  } catch (const std::bad_alloc&) {
    GiveUp();
  }
}

void JournalIdle() {
  // The current text has changes the journal does not keep, and the text it keeps has none
  // left: the journal goes over to the current text (whole, since it differs from its file).
  // Only after a change, so that going to another window never walks its text here.
  if (Journal.OtherTextChanged && TextChanged && CurrentWindow != nullptr &&
      Journal.TextId != CurrentWindow->TextId && !KeepsAnotherChangedText() && !NoFile) {
    JournalBeginText();
  }
  try {
    Idle();
  } catch (const std::bad_alloc&) {
    GiveUp();
  }
}

void JournalCommandEnded() {
  // Only a number the line-number keeping vouches for, in the text the records describe (its
  // line count the one they leave), may place the next step.
  const WindowRec* w = CurrentWindow;
  if (!Recording() || Journal.Whole || w == nullptr || w->TextId != Journal.TextId ||
      !w->LineNoKept || w->CurLine == nullptr || w->LineNo < 1) {
    return;
  }
  const auto pos = static_cast<uint32_t>(w->LineNo - 1);
  if (pos >= Journal.Lines || (w->EndsKept && static_cast<uint32_t>(w->LineCount) != Journal.Lines)) {
    return;
  }
  // The lines beside the cursor line: the next change is most often of that line, which no
  // walk from its region reaches.
  const LineRec* line = w->CurLine;
  Journal.Anchors[1] = line->Prev != nullptr ? JournalRec::AnchorRec{line->Prev, pos - 1}
                                             : JournalRec::AnchorRec{};
  Journal.Anchors[2] = {line->Next, pos + 1};
}

uint64_t JournalLinesWalked() { return Journal.Walked; }

void JournalLost() {
  if (Recording()) SetWhole();
}

