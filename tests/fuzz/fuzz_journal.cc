// Any bytes as a journal of unsaved changes, replayed onto a small text: never a crash; a
// journal refused (foreign, newer, damaged) leaves the text as given; one taken is taken the
// same way again, and each of its prefixes is taken too (up to its last whole record).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "journal/journal_form.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

const std::vector<JournalLine> kBase = {{"Dear Ann,", false}, {"", false}, {"Yours, Bob", true}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<JournalLine> text = kBase;
  const JournalReading r = ReplayJournal(bytes, text);
  const bool taken = r.Verdict == JournalVerdict::Whole || r.Verdict == JournalVerdict::Cut;
  if (!taken) Check(text == kBase, "a refused journal left the text as it was");
  std::vector<JournalLine> again = kBase;
  const JournalReading r2 = ReplayJournal(bytes, again);
  Check(r2.Verdict == r.Verdict && r2.Records == r.Records && again == text, "the same again");
  if (taken && size > 0) {
    std::vector<JournalLine> shorter = kBase;
    const JournalReading p = ReplayJournal(bytes.substr(0, size - 1), shorter);
    Check(p.Verdict == JournalVerdict::Whole || p.Verdict == JournalVerdict::Cut ||
              p.Verdict == JournalVerdict::Foreign,
          "a prefix of a journal taken is taken or too short to be one");
    Check(p.Records <= r.Records, "a prefix holds no more records");
  }
  return 0;
}
