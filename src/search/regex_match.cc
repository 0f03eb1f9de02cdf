// The regular-expression matcher: the pattern compiled once (and JIT-compiled where PCRE2 can),
// then run on each line's text with PCRE2's limits on every attempt.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>

#include "search/regex_match.h"
#include "search/search.h"

namespace {

// The compiled pattern and what it was compiled from.
struct CompiledRec {
  std::string Pattern;
  bool IgnoreCase = false;
  std::u32string Extras;  // the extra characters the tables were made for (256, or none)
  std::vector<uint8_t> Tables;  // outlive the code, which points at them
  pcre2_code* Code = nullptr;
  pcre2_match_data* Data = nullptr;
  pcre2_match_context* Context = nullptr;
  pcre2_jit_stack* Stack = nullptr;
};
CompiledRec Compiled;

// The last match found: the match and its groups as offsets into the line's text (-1: a group
// that took no part).
struct LastMatchRec {
  int32_t Start[kRegexGroups];
  int32_t End[kRegexGroups];
};
LastMatchRec Last;

void Release() {
  if (Compiled.Data != nullptr) pcre2_match_data_free(Compiled.Data);
  if (Compiled.Code != nullptr) pcre2_code_free(Compiled.Code);
  if (Compiled.Context != nullptr) pcre2_match_context_free(Compiled.Context);
  if (Compiled.Stack != nullptr) pcre2_jit_stack_free(Compiled.Stack);
  Compiled = CompiledRec{};
}

bool IsSeparator(const uint8_t* text, int32_t length, int32_t at) {
  return at < 0 || at >= length || WordSeparators.test(text[at]);
}

// One attempt from offset `from` of the line's text: the match's offsets, or false (no match,
// or stopped by the limits: RegexRanAway is set then).
bool MatchFrom(const LineRec* line, const uint8_t* text, int32_t length, int32_t from,
               int32_t& start, int32_t& end) {
  if (from > length) return false;
  const int rc = pcre2_match(Compiled.Code, text, static_cast<PCRE2_SIZE>(length),
                             static_cast<PCRE2_SIZE>(from), 0, Compiled.Data, Compiled.Context);
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
      rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT ||
      rc == PCRE2_ERROR_NOMEMORY) {
    Search.RegexRanAway = line;
    return false;
  }
  if (rc < 0) return false;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(Compiled.Data);
  start = static_cast<int32_t>(ov[0]);
  end = static_cast<int32_t>(ov[1]);
  if (end < start) end = start;  // \K in a lookahead: taken as empty
  return true;
}

void KeepGroups() {
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(Compiled.Data);
  const uint32_t pairs = pcre2_get_ovector_count(Compiled.Data);
  for (int g = 0; g < kRegexGroups; ++g) {
    const bool set = static_cast<uint32_t>(g) < pairs && ov[2 * g] != PCRE2_UNSET;
    Last.Start[g] = set ? static_cast<int32_t>(ov[2 * g]) : -1;
    Last.End[g] = set ? static_cast<int32_t>(ov[2 * g + 1]) : -1;
  }
}

// With W a match must stand between separators or the ends of the line's text.
bool StandsAlone(const uint8_t* text, int32_t length, int32_t start, int32_t end) {
  if (!Search.WholeWords) return true;
  return IsSeparator(text, length, start - 1) && IsSeparator(text, length, end);
}

// PCRE2's reasons that a user meets most, said short enough for the message line; any other in
// PCRE2's own words.
struct ReasonRec {
  int Code;
  const char* Text;
};
constexpr ReasonRec kShortReasons[] = {
    {PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS, "missing )"},
    {PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS, "unmatched )"},
    {PCRE2_ERROR_MISSING_SQUARE_BRACKET, "missing ]"},
    {PCRE2_ERROR_QUANTIFIER_INVALID, "nothing to repeat"},
    {PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER, "{n,m} out of order"},
    {PCRE2_ERROR_CLASS_RANGE_ORDER, "range out of order"},
    {PCRE2_ERROR_END_BACKSLASH, "\\ at the end"},
    {PCRE2_ERROR_UNKNOWN_POSIX_CLASS, "unknown [:class:]"},
    {PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE, "no such group"},
    {PCRE2_ERROR_LOOKBEHIND_NOT_FIXED_LENGTH, "lookbehind not fixed"},
    {PCRE2_ERROR_UTF_IS_DISABLED, "no UTF mode here"},
    {PCRE2_ERROR_UCP_IS_DISABLED, "no UCP mode here"},
};

std::string Reason(int code) {
  for (const ReasonRec& r : kShortReasons) {
    if (r.Code == code) return r.Text;
  }
  PCRE2_UCHAR text[256];
  if (pcre2_get_error_message(code, text, sizeof text) < 0) return "error " + std::to_string(code);
  return reinterpret_cast<const char*>(text);
}

}  // namespace

bool CompileRegex(const std::string& pattern, bool ignoreCase, std::string& error, size_t room,
                  const char32_t* extras) {
  const std::u32string lent = extras == nullptr ? std::u32string() : std::u32string(extras, 256);
  if (Compiled.Code != nullptr && Compiled.Pattern == pattern &&
      Compiled.IgnoreCase == ignoreCase && Compiled.Extras == lent) {
    return true;
  }
  Release();
  Compiled.Tables = MakeRegexTables(extras);
  const RegexSourceRec source = TranslatePattern(pattern);
  pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
  if (!Compiled.Tables.empty()) pcre2_set_character_tables(cc, Compiled.Tables.data());
  const uint32_t options = PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UTF |
                           PCRE2_NEVER_UCP | (ignoreCase ? PCRE2_CASELESS : 0);
  int code = 0;
  PCRE2_SIZE offset = 0;
  Compiled.Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.Pattern.data()),
                                source.Pattern.size(), options, &code, &offset, cc);
  pcre2_compile_context_free(cc);
  if (Compiled.Code == nullptr) {
    const size_t at = offset < source.Origin.size() ? static_cast<size_t>(source.Origin[offset])
                                                    : pattern.size();
    error = std::to_string(at + 1) + ": " + Reason(code);
    if (error.size() > room) error.resize(room);
    Release();
    return false;
  }
  pcre2_jit_compile(Compiled.Code, PCRE2_JIT_COMPLETE);  // without JIT the interpreter runs
  Compiled.Data = pcre2_match_data_create_from_pattern(Compiled.Code, nullptr);
  Compiled.Context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(Compiled.Context, kRegexMatchLimit);
  pcre2_set_depth_limit(Compiled.Context, kRegexDepthLimit);
  pcre2_set_heap_limit(Compiled.Context, kRegexHeapLimitKiB);
  Compiled.Stack = pcre2_jit_stack_create(32 * 1024, kRegexJitStackMax, nullptr);
  if (Compiled.Stack != nullptr) pcre2_jit_stack_assign(Compiled.Context, nullptr, Compiled.Stack);
  Compiled.Pattern = pattern;
  Compiled.IgnoreCase = ignoreCase;
  Compiled.Extras = lent;
  return true;
}

int32_t RegexNextInLine(const LineRec* line, int32_t col, int32_t& len) {
  if (Compiled.Code == nullptr) return 0;
  const uint8_t* text = line->Text + 1;
  const int32_t length = LastNonBlank(line);
  int32_t from = col < 1 ? 0 : col - 1;
  int32_t start = 0, end = 0;
  while (MatchFrom(line, text, length, from, start, end)) {
    if (StandsAlone(text, length, start, end)) {
      KeepGroups();
      len = end - start;
      return start + 1;
    }
    from = start + 1;
  }
  return 0;
}

int32_t RegexPrevInLine(const LineRec* line, int32_t col, int32_t& len) {
  if (Compiled.Code == nullptr || col < 1) return 0;
  const uint8_t* text = line->Text + 1;
  const int32_t length = LastNonBlank(line);
  const int32_t latest = col - 1 < length ? col - 1 : length;  // the last offset a match may start
  int32_t from = 0, start = 0, end = 0;
  int32_t found = -1;
  LastMatchRec best{};
  // The matches a forward search finds one after the other (each after the one before, an
  // empty one a position further), the last one starting at or before col kept.
  while (from <= latest && MatchFrom(line, text, length, from, start, end)) {
    if (start > latest) break;
    if (StandsAlone(text, length, start, end)) {
      KeepGroups();
      best = Last;
      found = start;
      len = end - start;
      from = end > start ? end : start + 1;
    } else {
      from = start + 1;
    }
  }
  if (Search.RegexRanAway != nullptr || found < 0) return 0;
  Last = best;
  return found + 1;
}

std::string ExpandReplacement(const LineRec* line, const std::string& replacement) {
  const uint8_t* text = line->Text + 1;
  std::string out;
  for (size_t i = 0; i < replacement.size(); ++i) {
    const char c = replacement[i];
    const char next = i + 1 < replacement.size() ? replacement[i + 1] : 0;
    if ((c == '\\' || c == '$') && next >= '0' && next <= '9') {
      const int g = next - '0';
      if (Last.Start[g] >= 0) {
        out.append(reinterpret_cast<const char*>(text) + Last.Start[g],
                   static_cast<size_t>(Last.End[g] - Last.Start[g]));
      }
      ++i;
    } else if (c == '\\' && next == '\\') {
      out += '\\';
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}
