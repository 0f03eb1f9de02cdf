// The journal's file form, as pure functions over bytes: a header, then records, each framed as
// its payload's length (4 bytes, little-endian), the payload, and its CRC-32 (4 bytes). A record
// is one step of the editor's, in parts applied in turn, each "at line Pos (0-based), Removed
// lines give way to these lines"; it names the text's line count afterwards. The reader takes the records up to the last whole
// one, so a journal cut at any byte gives a text the editor really had.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr uint8_t kJournalVersion = 2;  // 1 had no writer's process in its header
constexpr uint32_t kJournalAllLines = 0xFFFFFFFF;  // Removed of a record of the whole text

// What the journal started from: the file as it stood on disk.
struct JournalBase {
  std::string DosPath;      // the file's full DOS path
  int64_t StartSeconds = 0;  // when the journal began (seconds since 1970, UTC)
  bool FileExisted = false;  // the file was there (else the text started empty)
  int64_t FileSize = 0;
  int64_t FileMtimeNs = 0;
  uint32_t Lines = 0;  // the text's line count as it started
  int32_t Pid = 0;      // the process that writes it (0: not known)
  std::string Host;     // the machine it runs on
  bool OwnForm = false;  // the text is saved in the editor's own form (else as UTF-8)
};

// One line of a text: its characters up to the last non-blank, and whether word wrap ended it.
struct JournalLine {
  std::string Chars;
  bool Soft = false;
  bool operator==(const JournalLine&) const = default;
};

std::string JournalHeader(const JournalBase& base);

// A record built in place: Begin; for each part, Part and its lines; End.
struct JournalRecordBuilder {
  std::string Bytes;
  size_t Start = 0;      // where the record begins in Bytes
  size_t PartStart = 0;  // where the open part begins
  uint32_t Parts = 0;
  uint32_t Added = 0;    // lines of the open part
};
void JournalRecordBegin(JournalRecordBuilder& b);
void JournalRecordPart(JournalRecordBuilder& b, uint32_t pos, uint32_t removed);
void JournalRecordLine(JournalRecordBuilder& b, const uint8_t* chars, uint32_t n, bool soft);
void JournalRecordEnd(JournalRecordBuilder& b, uint32_t totalAfter);

enum class JournalVerdict {
  Whole,    // every byte belongs to a whole record
  Cut,      // it ends in the middle of a record (taken up to the last whole one)
  Foreign,  // not a journal of this program
  Newer,    // a journal of a newer version
  Damaged,  // a whole record that is wrong (its checksum, or lines the text does not have)
};

struct JournalReading {
  JournalVerdict Verdict = JournalVerdict::Foreign;
  JournalBase Base;
  int32_t Records = 0;  // records applied
  // Its first record holds the whole text: it needs nothing of the file it started from.
  bool SelfContained = false;
};

// Reads the header alone.
JournalReading ReadJournalHeader(std::string_view bytes);
// Reads the journal and applies its records to `text` (the base the journal started from; any
// text, an empty one too, for a journal SelfContained): the text at the last whole record. For
// Foreign, Newer and Damaged, `text` is left as given.
JournalReading ReplayJournal(std::string_view bytes, std::vector<JournalLine>& text);
