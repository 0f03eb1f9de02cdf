// The dictionaries behind the spelling checker, with a verdict cache in front of them.
#include "spell/spelling.h"

#include <hunspell/hunspell.hxx>

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/spell_files.h"
#include "spell/dictionary_encoding.h"
#include "spell/spell_words.h"
#include "ui/message_numbers.h"

namespace {

constexpr size_t kMostVerdicts = 1 << 20;  // the cache starts again beyond this many words

struct DictionaryRec {
  std::unique_ptr<Hunspell> Engine;
  const DictionaryEncodingRec* Encoding;
  bool Russian;  // its language is ru: the Cyrillic words go to it
};

struct SpellStateRec {
  bool Loaded = false;
  std::vector<DictionaryRec> Dictionaries;
  bool HaveRussian = false;
  bool HaveOther = false;
  std::unordered_map<std::string, bool> Verdicts;  // word (editor codes) -> known
  std::unordered_set<std::string> Ignored;
  std::vector<int> Said;  // messages of the loading still to be shown, first first
};

SpellStateRec& State() {
  static SpellStateRec state;
  return state;
}

// A dictionary of the Russian language: ru, ru_RU, ru-RU, ...
bool IsRussianName(const std::string& name) {
  return name.rfind("ru", 0) == 0 && (name.size() == 2 || name[2] == '_' || name[2] == '-');
}

WordScript ScriptOf(const std::string& word) {
  bool latin = false, cyrillic = false;
  for (char c : word) {
    const auto ch = static_cast<uint8_t>(c);
    latin = latin || IsLatinLetter(ch);
    cyrillic = cyrillic || IsCyrillicLetter(ch);
  }
  if (latin && cyrillic) return WordScript::Mixed;
  return cyrillic ? WordScript::Cyrillic : WordScript::Latin;
}

bool ServesScript(const DictionaryRec& d, WordScript script) {
  return script == WordScript::Cyrillic ? d.Russian : !d.Russian;
}

// Adds a word of the personal list (in the editor's codes) to every dictionary that can hold it.
void AddToDictionaries(const std::string& word) {
  for (DictionaryRec& d : State().Dictionaries) {
    std::string bytes;
    if (EncodeForDictionary(*d.Encoding, word, bytes)) d.Engine->add(bytes);
  }
}

// The message for a result of the host's word list.
int ListMessage(int rc) {
  if (rc == kWordListNotAFile) return kMsgWordListNotPlain;
  if (rc == kWordListTooLong) return kMsgWordListTooLong;
  return rc;
}

void Load() {
  SpellStateRec& s = State();
  s.Loaded = true;
  for (const std::string& name : HostDictionaryNames()) {
    std::string aff, dic;
    if (!HostFindDictionary(name, aff, dic)) continue;
    auto engine = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    const DictionaryEncodingRec* enc = FindDictionaryEncoding(engine->get_dict_encoding());
    if (enc == nullptr) continue;
    const bool russian = IsRussianName(name);
    s.Dictionaries.push_back(DictionaryRec{std::move(engine), enc, russian});
    (russian ? s.HaveRussian : s.HaveOther) = true;
  }
  if (s.Dictionaries.empty()) return;
  if (!s.HaveRussian) s.Said.push_back(kMsgNoRussianDictionary);
  if (!s.HaveOther) s.Said.push_back(kMsgNoEnglishDictionary);
  std::vector<std::string> personal;
  const int rc = HostReadWordList(personal);
  if (rc != 0) s.Said.push_back(ListMessage(rc));
  for (const std::string& line : personal) {
    std::string word;
    if (EditorFromUtf8(line, word)) AddToDictionaries(word);
  }
}

// Asks the dictionaries of the word's script; true when one knows it.
bool AskDictionaries(const std::string& word, WordScript script) {
  bool any = false;
  for (DictionaryRec& d : State().Dictionaries) {
    if (!ServesScript(d, script)) continue;
    any = true;
    std::string bytes;
    if (EncodeForDictionary(*d.Encoding, word, bytes) && d.Engine->spell(bytes)) return true;
  }
  return !any;  // no dictionary for the language: nothing to hold against the word
}

// A word of mixed scripts (a Russian compound with a Latin part) known whole to a Russian
// dictionary.
bool RussianDictionaryKnows(const std::string& word) {
  for (DictionaryRec& d : State().Dictionaries) {
    if (!d.Russian) continue;
    std::string bytes;
    if (EncodeForDictionary(*d.Encoding, word, bytes) && d.Engine->spell(bytes)) return true;
  }
  return false;
}

bool Judge(const std::string& word) {
  const WordScript script = ScriptOf(word);
  if (script == WordScript::Mixed ? RussianDictionaryKnows(word) : AskDictionaries(word, script)) {
    return true;
  }
  // A hyphenated word the dictionaries do not know whole is right when every part is, each in
  // its own script's dictionary (CD-диск: CD in the English one, диск in the Russian one); a
  // part that mixes scripts itself is not.
  if (word.find('-') == std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = word.find('-', start);
    const std::string part = word.substr(start, end - start);
    if (part.size() > 1) {
      const WordScript own = ScriptOf(part);
      if (own == WordScript::Mixed || !AskDictionaries(part, own)) return false;
    }
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

void InitSpelling() {
  SpellStateRec& s = State();
  s.Loaded = false;
  s.Dictionaries.clear();
  s.HaveRussian = s.HaveOther = false;
  s.Verdicts.clear();
  s.Ignored.clear();
}

int StartSpelling() {
  SpellStateRec& s = State();
  if (!s.Loaded) Load();
  if (s.Dictionaries.empty()) return kMsgNoDictionaries;
  if (s.Said.empty()) return 0;
  const int m = s.Said.front();
  s.Said.erase(s.Said.begin());
  return m;
}

bool WordKnown(const std::string& word) {
  SpellStateRec& s = State();
  if (!s.Loaded) Load();
  auto found = s.Verdicts.find(word);
  if (found != s.Verdicts.end()) return found->second;
  const bool known = s.Ignored.count(word) != 0 || Judge(word);
  if (s.Verdicts.size() >= kMostVerdicts) s.Verdicts.clear();
  s.Verdicts.emplace(word, known);
  return known;
}

std::vector<std::string> WordSuggestions(const std::string& word, size_t most) {
  std::vector<std::string> out;
  const WordScript script = ScriptOf(word);
  for (DictionaryRec& d : State().Dictionaries) {
    // A word of mixed scripts is offered what either language makes of it.
    if (script != WordScript::Mixed && !ServesScript(d, script)) continue;
    std::string bytes;
    if (!EncodeForDictionary(*d.Encoding, word, bytes)) continue;
    for (const std::string& s : d.Engine->suggest(bytes)) {
      std::string shown;
      if (!DecodeFromDictionary(*d.Encoding, s, shown) || shown.empty()) continue;
      bool twice = false;
      for (const std::string& o : out) twice = twice || o == shown;
      if (!twice && out.size() < most) out.push_back(shown);
    }
  }
  return out;
}

void IgnoreWord(const std::string& word) {
  State().Ignored.insert(word);
  State().Verdicts[word] = true;
}

int AddPersonalWord(const std::string& word) {
  const int rc = ListMessage(HostAppendWordList(EditorToUtf8(word)));
  if (rc != 0) {
    IgnoreWord(word);  // not kept on the host, but not asked about again in this run
    return rc;
  }
  AddToDictionaries(word);
  // Forms of the word the dictionaries now accept (capitalised, say) are judged again.
  State().Verdicts.clear();
  State().Verdicts[word] = true;
  return 0;
}
