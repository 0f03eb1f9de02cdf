// The offer of a journal left by an earlier session, and the text it gives.
#include "journal/journal_recovery.h"

#include <cstring>
#include <new>
#include <vector>

#include "block/block.h"
#include "files/file_commands.h"
#include "journal/journal_form.h"
#include "platform/journal_store.h"
#include "platform/pc.h"
#include "text/line.h"
#include "text/line_numbers.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

constexpr int32_t kQuestionRow = 10;
constexpr size_t kQuestionRoom = 74;  // a question box's text at most (the box is 5 wider)
// The names a recovered text takes beside its file, when the file changed: .REC, .RE1 to .RE9,
// then .R10 to .R99; the first that names nothing.
constexpr int kRecoveryNames = 100;

// The last part of a DOS path (LETTER.TXT of C:\HOME\ANN\LETTER.TXT).
std::string LastPart(const std::string& path) {
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A question that names a file: the name is cut from the left when the box would not hold it.
std::string NamingQuestion(const std::string& name, const std::string& rest) {
  std::string shown = name;
  if (shown.size() + rest.size() > kQuestionRoom) {
    const size_t room = kQuestionRoom > rest.size() + 3 ? kQuestionRoom - rest.size() - 3 : 0;
    shown = "..." + shown.substr(shown.size() - std::min(room, shown.size()));
  }
  return shown + rest;
}

std::vector<JournalLine> TextLines() {
  std::vector<JournalLine> lines;
  LineRec* line = CurrentWindow->TopLine;
  while (line->Prev != nullptr) line = line->Prev;
  for (; line != nullptr; line = line->Next) {
    lines.push_back({std::string(reinterpret_cast<const char*>(line->Text + 1),
                                 static_cast<size_t>(LastNonBlank(line))),
                     (line->Flags & kSoftBreak) != 0});
  }
  return lines;
}

// The current text becomes `lines`: made whole first, so memory that runs short leaves the text
// as it was (false).
bool PutText(const std::vector<JournalLine>& lines) {
  LineRec* first = nullptr;
  LineRec* last = nullptr;
  bool made = true;
  for (size_t i = 0; i < lines.size() || first == nullptr; ++i) {
    const std::string chars = i < lines.size() ? lines[i].Chars : std::string();
    if (chars.size() > static_cast<size_t>(kMaxLineChars)) {
      made = false;
      break;
    }
    LineRec* line = NewLine(static_cast<int32_t>(chars.size()));
    if (line == nullptr) {
      made = false;
      break;
    }
    std::memcpy(line->Text + 1, chars.data(), chars.size());
    if (i < lines.size() && lines[i].Soft) line->Flags |= kSoftBreak;
    line->Prev = last;
    line->Next = nullptr;
    (last != nullptr ? last->Next : first) = line;
    last = line;
  }
  if (!made) {
    while (first != nullptr) {
      LineRec* next = first->Next;
      FreeLine(first);
      first = next;
    }
    return false;
  }
  WindowRec* cw = CurrentWindow;
  LineRec* old = cw->TopLine;
  while (old->Prev != nullptr) old = old->Prev;
  while (old != nullptr) {
    LineRec* next = old->Next;
    if (old == Block.BlockBegin || old == Block.BlockEnd) {
      Block.BlockBegin = nullptr;
      Block.BlockEnd = nullptr;
      Block.BlockHidden = true;
    }
    FreeLine(old);
    old = next;
  }
  WindowRec* w = WindowRing;
  do {
    if (w->TextId == cw->TextId) {
      w->TopLine = first;
      w->CurLine = first;
      w->CursorRow = 1;
      w->CursorCol = 1;
      w->FirstCol = 1;
    }
    w = w->Next;
  } while (w != WindowRing);
  ForgetLineNumbers();
  return true;
}

// The first name beside the file for its recovered text that names nothing; "" when none is.
std::string RecoveryName(const std::string& file) {
  for (int k = 0; k < kRecoveryNames; ++k) {
    const std::string ext = k == 0 ? "REC" : (k < 10 ? "RE" : "R") + std::to_string(k);
    const std::string name = DosDerivedName(file, ext);
    if (name.empty()) return "";
    DosFileStamp there;
    if (DosGetStamp(name, there) != 0) return name;
  }
  return "";
}

// The file on disk is the one the journal began from.
bool FileAsItBegan(const JournalBase& base) {
  DosFileStamp now;
  const bool exists = DosGetStamp(CurrentFileName, now) == 0 && now.Exists;
  if (exists != base.FileExisted) return false;
  return !exists || (now.Size == base.FileSize && now.MtimeNs == base.FileMtimeNs);
}

// N to the recovery: the journal goes only when the user says so.
void OfferDelete(const JournalFound& found) {
  if (AskYesNo(kQuestionRow, "Delete the journal of these changes (Y/N)?") == 'Y') {
    JournalStoreDelete(found.Path);
  }
}

int RefusalMessage(JournalVerdict v) {
  switch (v) {
    case JournalVerdict::Newer:
      return kMsgJournalNewer;
    case JournalVerdict::Damaged:
      return kMsgJournalDamaged;
    default:
      return kMsgJournalForeign;
  }
}

JournalRecovery Offer() {
  JournalRecovery result;
  if (NoFile || CurrentFileName.empty() || CurrentWindow == nullptr) return result;
  const JournalFound found = JournalStoreFind(CurrentFileName);
  // One in use was asked about before the file was read (it is that session's).
  if (!found.There || found.InUse) return result;
  if (!found.Readable) {
    ShowMessage(kMsgJournalForeign);
    return result;
  }
  const JournalReading head = ReadJournalHeader(found.Bytes);
  if (head.Verdict == JournalVerdict::Cut) {  // made, never finished: it holds nothing
    JournalStoreDelete(found.Path);
    return result;
  }
  if (head.Verdict != JournalVerdict::Whole) {
    ShowMessage(RefusalMessage(head.Verdict));
    return result;
  }
  // A journal is believed only for the file its own name is made from.
  if (!JournalStoreBelongs(found.Path, head.Base.DosPath)) {
    ShowMessage(kMsgJournalForeign);
    return result;
  }
  const bool sameFile = FileAsItBegan(head.Base);
  std::vector<JournalLine> text = sameFile ? TextLines() : std::vector<JournalLine>{};
  const JournalReading r = ReplayJournal(found.Bytes, text);
  if (r.Verdict != JournalVerdict::Whole && r.Verdict != JournalVerdict::Cut) {
    ShowMessage(RefusalMessage(r.Verdict));
    return result;
  }
  if (!sameFile && !r.SelfContained) {
    // The journal holds changes to a file no longer there as it was.
    ShowMessageBox(kMsgJournalCannotApply, found.Path);
    OfferDelete(found);
    return result;
  }
  if (r.Records == 0) {  // nothing was changed
    JournalStoreDelete(found.Path);
    return result;
  }
  const std::string question = "Unsaved changes of " + JournalStoreTimeText(found.MtimeSeconds) +
                               " found. Recover (Y/N)?";
  if (AskYesNo(kQuestionRow, question) != 'Y') {
    OfferDelete(found);
    return result;
  }
  std::string newName;
  if (!sameFile) {
    newName = RecoveryName(CurrentFileName);
    if (newName.empty()) {
      ShowMessage(kMsgJournalCannotApply);
      return result;
    }
  }
  if (!PutText(text)) {
    ReportError(kMsgNoMemory);
    return result;
  }
  result.Recovered = true;
  result.NewName = newName;
  result.Journal = found.Path;
  if (!newName.empty()) ShowMessageBox(kMsgRecoveredAs, newName);
  if (r.Verdict == JournalVerdict::Cut) ShowMessage(kMsgJournalCut);
  return result;
}

}  // namespace

bool JournalOpenElsewhere(const std::string& dosPath) {
  const JournalFound found = JournalStoreFind(dosPath);
  return found.There && found.InUse;
}

bool JournalMayOpen(const std::string& dosPath) {
  const JournalFound found = JournalStoreFind(dosPath);
  if (!found.There || !found.InUse) return true;
  const JournalReading head = ReadJournalHeader(found.Bytes);
  const std::string process =
      head.Verdict == JournalVerdict::Whole && head.Base.Pid > 0
          ? " (process " + std::to_string(head.Base.Pid) + ")"
          : std::string();
  const std::string question = NamingQuestion(
      LastPart(dosPath), " is open in another Yorla" + process + ". Open anyway (Y/N)?");
  return AskYesNo(kQuestionRow, question) == 'Y';
}

JournalRecovery OfferJournalRecovery() {
  try {
    return Offer();
  } catch (const std::bad_alloc&) {
    // The text is as the file gave it; the journal stays for a later try.
    ReportError(kMsgNoMemory);
    return JournalRecovery{};
  }
}
