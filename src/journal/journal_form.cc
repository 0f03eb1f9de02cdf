// The journal's bytes: header, records and their checksums.
#include "journal/journal_form.h"

#include <array>

namespace {

// Writes a journal as bytes and reads it back into lines of text. After the magic and a version
// byte come frames, first the header and then the records, each a 4-byte length, the payload and a
// checksum of the payload, with numbers little-endian. A record is built by Begin, then each Part
// followed by its Lines, then End, which fills in the counts and the length left open before.
// Reading goes the other way: ReplayJournal checks the header, then applies the records in order
// to a copy of the caller's lines.
constexpr std::string_view kMagic = "YORLA JOURNAL\n";
constexpr uint8_t kSoftFlag = 1;
constexpr uint8_t kFirstVersion = 1;  // still read: its header lacks the writer
constexpr uint32_t kMaxRecord = 1u << 30;  // no record is larger: a larger length is damage

// Each entry is the checksum of one byte value worked out bit by bit, low bit first, so that Crc32
// needs one lookup per byte. Another constant here would make existing journals read as damaged.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

uint32_t Crc32(std::string_view s) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put64(std::string& s, uint64_t v) {
  for (int i = 0; i < 8; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Overwrites four bytes that are already there; unlike Put32 it does not grow the string, so the
// place must have been reserved.
void Set32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads little-endian numbers and byte strings off a view; Ok turns false past its end.
struct Cursor {
  std::string_view S;
  size_t At = 0;
  bool Ok = true;
  // At never passes the end, so the subtraction cannot wrap, whereas At + n could for a huge
  // length read from the file.
  bool Has(size_t n) const { return Ok && S.size() - At >= n; }
  // After one failed read Ok stays false and further reads give 0 or an empty view, so a caller
  // can read several fields and test Ok once.
  uint64_t Get(int bytes) {
    if (!Has(static_cast<size_t>(bytes))) {
      Ok = false;
      return 0;
    }
    uint64_t v = 0;
    // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set all
    // the higher bits.
    for (int i = 0; i < bytes; ++i) v |= uint64_t{static_cast<unsigned char>(S[At + i])} << (8 * i);
    At += static_cast<size_t>(bytes);
    return v;
  }
  std::string_view Take(size_t n) {
    if (!Has(n)) {
      Ok = false;
      return {};
    }
    std::string_view v = S.substr(At, n);
    At += n;
    return v;
  }
};

void AppendFramed(std::string& out, std::string_view payload) {
  Put32(out, static_cast<uint32_t>(payload.size()));
  out += payload;
  Put32(out, Crc32(payload));
}

// One framed record at c: its payload, or why there is none.
enum class Frame { Ok, End, Cut, Damaged };
Frame NextFrame(Cursor& c, std::string_view& payload) {
  if (c.At == c.S.size()) return Frame::End;
  if (!c.Has(4)) return Frame::Cut;
  const uint32_t n = static_cast<uint32_t>(c.Get(4));
  // Tested before the bytes left are counted, so that an impossible length is reported as damage
  // and not as a record cut short.
  if (n > kMaxRecord) return Frame::Damaged;
  if (!c.Has(size_t{n} + 4)) return Frame::Cut;
  payload = c.Take(n);
  const uint32_t crc = static_cast<uint32_t>(c.Get(4));
  return crc == Crc32(payload) ? Frame::Ok : Frame::Damaged;
}

// Applies one part of a record; false when the text does not have the lines it names.
bool ApplyPart(Cursor& c, std::vector<JournalLine>& text) {
  const uint32_t pos = static_cast<uint32_t>(c.Get(4));
  uint32_t removed = static_cast<uint32_t>(c.Get(4));
  const uint32_t added = static_cast<uint32_t>(c.Get(4));
  if (!c.Ok) return false;
  if (removed == kJournalAllLines) {
    if (pos != 0) return false;
    removed = static_cast<uint32_t>(text.size());
  }
  // The order matters: pos is known to be within the text before it is subtracted. With 10 lines,
  // pos 8 and removed 3 fail, since only 2 lines are left.
  if (pos > text.size() || removed > text.size() - pos) return false;
  std::vector<JournalLine> lines;
  // The count is not used to reserve memory; when it is larger than the lines that follow, the
  // first read past the end stops the loop.
  for (uint32_t i = 0; i < added; ++i) {
    const uint8_t flags = static_cast<uint8_t>(c.Get(1));
    const uint32_t n = static_cast<uint32_t>(c.Get(4));
    std::string_view chars = c.Take(n);
    if (!c.Ok || (flags & ~kSoftFlag) != 0) return false;
    lines.push_back({std::string(chars), (flags & kSoftFlag) != 0});
  }
  text.erase(text.begin() + pos, text.begin() + pos + removed);
  text.insert(text.begin() + pos, lines.begin(), lines.end());
  return true;
}

// Applies one record's payload, whole or not at all; false when it does not fit the text.
bool ApplyRecord(std::string_view payload, std::vector<JournalLine>& text) {
  Cursor c{payload};
  const uint32_t parts = static_cast<uint32_t>(c.Get(4));
  if (!c.Ok) return false;
  std::vector<JournalLine> work = text;
  // The parts work on the same copy one after another, so a part's position counts lines as the
  // parts before it left them. EndStep in the journal sorts its regions for this.
  for (uint32_t i = 0; i < parts; ++i) {
    if (!ApplyPart(c, work)) return false;
  }
  const uint32_t total = static_cast<uint32_t>(c.Get(4));
  // The payload must be used up exactly and the line count must match the one the writer stored;
  // either difference means the record does not belong to this text.
  if (!c.Ok || c.At != payload.size() || work.size() != total) return false;
  text.swap(work);
  return true;
}

// The first record (whole and sound) begins with a part that takes the whole text.
bool StartsWhole(std::string_view records) {
  Cursor c{records};
  std::string_view payload;
  if (NextFrame(c, payload) != Frame::Ok) return false;
  Cursor p{payload};
  const uint32_t parts = static_cast<uint32_t>(p.Get(4));
  const uint32_t pos = static_cast<uint32_t>(p.Get(4));
  const uint32_t removed = static_cast<uint32_t>(p.Get(4));
  return p.Ok && parts >= 1 && pos == 0 && removed == kJournalAllLines;
}

}  // namespace

std::string JournalHeader(const JournalBase& base) {
  std::string out(kMagic);
  // The version stands outside the frame, so a reader can tell a newer journal before it has to
  // understand the header's layout.
  out += static_cast<char>(kJournalVersion);
  std::string p;
  Put64(p, static_cast<uint64_t>(base.StartSeconds));
  p += static_cast<char>(base.FileExisted ? 1 : 0);
  Put64(p, static_cast<uint64_t>(base.FileSize));
  Put64(p, static_cast<uint64_t>(base.FileMtimeNs));
  Put32(p, base.Lines);
  Put32(p, static_cast<uint32_t>(base.DosPath.size()));
  p += base.DosPath;
  Put32(p, static_cast<uint32_t>(base.Pid));
  Put32(p, static_cast<uint32_t>(base.Host.size()));
  p += base.Host;
  // Last on purpose: ReadJournalHeader accepts a header that ends before this byte, so a field put
  // after it would need a rule of its own there.
  p += static_cast<char>(base.OwnForm ? 1 : 0);
  AppendFramed(out, p);
  return out;
}

void JournalRecordBegin(JournalRecordBuilder& b) {
  b.Start = b.Bytes.size();
  b.Parts = 0;
  Put32(b.Bytes, 0);  // the length, set at the end
  Put32(b.Bytes, 0);  // the count of parts
}

void JournalRecordPart(JournalRecordBuilder& b, uint32_t pos, uint32_t removed) {
  // The part before is complete only now, so its count of lines is filled in here, 8 bytes on,
  // past its position and removed count. JournalRecordEnd does the same for the last part.
  if (b.Parts > 0) Set32(b.Bytes, b.PartStart + 8, b.Added);
  ++b.Parts;
  b.PartStart = b.Bytes.size();
  b.Added = 0;
  Put32(b.Bytes, pos);
  Put32(b.Bytes, removed);
  Put32(b.Bytes, 0);  // the count of lines added
}

void JournalRecordLine(JournalRecordBuilder& b, const uint8_t* chars, uint32_t n, bool soft) {
  b.Bytes += static_cast<char>(soft ? kSoftFlag : 0);
  Put32(b.Bytes, n);
  b.Bytes.append(reinterpret_cast<const char*>(chars), n);
  ++b.Added;
}

void JournalRecordEnd(JournalRecordBuilder& b, uint32_t totalAfter) {
  if (b.Parts > 0) Set32(b.Bytes, b.PartStart + 8, b.Added);
  Set32(b.Bytes, b.Start + 4, b.Parts);
  Put32(b.Bytes, totalAfter);
  // The length leaves out its own 4 bytes and the checksum. One part with one line of 3 characters
  // gives 4 + 12 + 8 + 4 = 28. The checksum comes last because it covers the counts set above.
  const size_t payload = b.Bytes.size() - b.Start - 4;
  Set32(b.Bytes, b.Start, static_cast<uint32_t>(payload));
  Put32(b.Bytes, Crc32(std::string_view(b.Bytes).substr(b.Start + 4, payload)));
}

JournalReading ReadJournalHeader(std::string_view bytes) {
  JournalReading r;
  if (bytes.substr(0, kMagic.size()) != kMagic) return r;  // Foreign
  Cursor c{bytes, kMagic.size()};
  const uint8_t version = static_cast<uint8_t>(c.Get(1));
  if (!c.Ok) return r;
  if (version > kJournalVersion) {
    r.Verdict = JournalVerdict::Newer;
    return r;
  }
  if (version != kJournalVersion && version != kFirstVersion) return r;
  std::string_view payload;
  const Frame f = NextFrame(c, payload);
  if (f == Frame::Cut || f == Frame::End) {
    r.Verdict = JournalVerdict::Cut;  // made, never finished: nothing to recover
    return r;
  }
  if (f == Frame::Damaged) {
    r.Verdict = JournalVerdict::Damaged;
    return r;
  }
  Cursor h{payload};
  r.Base.StartSeconds = static_cast<int64_t>(h.Get(8));
  r.Base.FileExisted = h.Get(1) != 0;
  r.Base.FileSize = static_cast<int64_t>(h.Get(8));
  r.Base.FileMtimeNs = static_cast<int64_t>(h.Get(8));
  r.Base.Lines = static_cast<uint32_t>(h.Get(4));
  const uint32_t n = static_cast<uint32_t>(h.Get(4));
  r.Base.DosPath = std::string(h.Take(n));
  // A header of the first version ends after the path, so the writer's fields keep their defaults.
  if (version >= kJournalVersion) {
    r.Base.Pid = static_cast<int32_t>(h.Get(4));
    const uint32_t m = static_cast<uint32_t>(h.Get(4));
    r.Base.Host = std::string(h.Take(m));
    if (h.Ok && h.At < payload.size()) r.Base.OwnForm = h.Get(1) != 0;  // not in the earliest
  }
  if (!h.Ok || h.At != payload.size()) {
    r.Verdict = JournalVerdict::Damaged;
    return r;
  }
  r.Verdict = JournalVerdict::Whole;
  r.Records = static_cast<int32_t>(c.At);  // where the records begin (ReplayJournal's)
  return r;
}

JournalReading ReplayJournal(std::string_view bytes, std::vector<JournalLine>& text) {
  JournalReading r = ReadJournalHeader(bytes);
  if (r.Verdict != JournalVerdict::Whole) {
    if (r.Verdict == JournalVerdict::Cut) r.Records = 0;
    return r;
  }
  Cursor c{bytes, static_cast<size_t>(r.Records)};
  // Until here Records held the byte offset where the records begin; from now on it counts the
  // records applied.
  r.Records = 0;
  // A journal that starts whole replaces whatever lines the caller passed; any other, one without
  // records included, needs a text with the line count the header names.
  r.SelfContained = StartsWhole(bytes.substr(c.At));
  if (!r.SelfContained && text.size() != r.Base.Lines) {  // not the text it started from
    r.Verdict = JournalVerdict::Damaged;
    return r;
  }
  std::vector<JournalLine> work = text;
  for (;;) {
    std::string_view payload;
    const Frame f = NextFrame(c, payload);
    if (f == Frame::End) break;
    if (f == Frame::Cut) {
      // What came before the cut still counts: with the third record cut short, the caller gets
      // the text after the second, and Records is 2.
      r.Verdict = JournalVerdict::Cut;
      break;
    }
    if (f == Frame::Damaged || !ApplyRecord(payload, work)) {
      r.Verdict = JournalVerdict::Damaged;
      // Returns before the swap, so the caller's text stays as it was, though Records tells how
      // many records had been applied to the copy.
      return r;
    }
    ++r.Records;
  }
  text.swap(work);
  return r;
}
