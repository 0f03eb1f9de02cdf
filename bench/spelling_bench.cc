// Spelling with Debian's dictionaries: ^Q L through 10 MB of correctly spelt Russian and English
// prose (the first run loads the dictionaries and fills the verdict cache, the next runs find
// the verdicts cached), `hunspell -l` on the same text as a reference, and a key typed at the
// end of a 100 MB text with the spelling marks on and off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "edit/enter_char.h"
#include "edit/spell_check.h"
#include "frame/main_loop.h"
#include "platform/charset.h"
#include "platform/headless/headless.h"
#include "screen/spell_marks.h"
#include "spell/dictionary_encoding.h"
#include "spell/spelling.h"
#include "text/line.h"
#include "text/window.h"

namespace {

const char* const kVocabulary[] = {
    "the", "letter", "arrived", "on", "a", "cold", "morning", "and", "we", "read", "it", "twice",
    "before", "breakfast", "because", "our", "friends", "wrote", "about", "their", "journey",
    "through", "mountains", "rivers", "small", "towns", "where", "people", "were", "kind",
    "мы", "получили", "письмо", "холодным", "утром", "и", "прочитали", "его", "дважды", "до",
    "завтрака", "потому", "что", "наши", "друзья", "писали", "о", "своём", "путешествии",
    "через", "горы", "реки", "маленькие", "города", "где", "люди", "были", "добры", "к", "ним",
};

std::string ToEditor(const std::string& utf8) {
  std::string word;
  EditorFromUtf8(utf8, word);
  return word;
}

// The stems of a Debian dictionary, each once: prose that never repeats a word.
std::vector<std::string> DictionaryStems(const char* path, size_t most) {
  std::vector<std::string> words;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return words;
  char buf[512];
  std::fgets(buf, sizeof buf, f);  // the count
  while (words.size() < most && std::fgets(buf, sizeof buf, f) != nullptr) {
    std::string w(buf, std::strcspn(buf, "/\t\r\n"));
    std::string e;
    if (w.size() > 1 && EditorFromUtf8(w, e)) words.push_back(e);
  }
  std::fclose(f);
  return words;
}

// Lines of about 70 characters, `bytes` in all: from the known words of the vocabulary, or with
// `distinct`, from 50,000 stems of each dictionary in turn and then the vocabulary.
std::vector<std::string> Prose(size_t bytes, bool distinct = false) {
  std::vector<std::string> words;
  for (const char* w : kVocabulary) {
    const std::string e = ToEditor(w);
    if (WordKnown(e)) words.push_back(e);
  }
  if (distinct) {
    std::vector<std::string> stems = DictionaryStems("/usr/share/hunspell/en_US.dic", 50000);
    for (std::string& w : DictionaryStems("/usr/share/hunspell/ru_RU.dic", 50000)) {
      stems.push_back(std::move(w));
    }
    stems.insert(stems.end(), words.begin(), words.end());
    words.swap(stems);
  }
  std::vector<std::string> lines;
  size_t total = 0, k = 0;
  while (total < bytes) {
    std::string line;
    while (line.size() < 70) {
      line += words[distinct ? k % words.size() : (k * 7919 + k / 13) % words.size()];
      line += (++k % 11 == 0) ? ". " : " ";
    }
    total += line.size() + 2;
    lines.push_back(line);
  }
  return lines;
}

struct BigText {
  Headless pc;
  bool Ready = false;
  explicit BigText(size_t bytes, bool distinct = false) {
    pc.Install();
    InitGlobals();
    SplitWindow(22, 1);
    SelectWindow(2);
    if (StartSpelling() != 0) return;
    WindowRec* w = CurrentWindow;
    LineRec* first = w->CurLine;
    LineRec* last = first;
    bool firstLine = true;
    for (const std::string& s : Prose(bytes, distinct)) {
      LineRec* l = firstLine ? first : NewLine(static_cast<int32_t>(s.size()));
      if (firstLine) GrowLine(l, static_cast<int32_t>(s.size()));
      std::memcpy(l->Text + 1, s.data(), s.size());
      if (!firstLine) {
        l->Prev = last;
        l->Next = nullptr;
        last->Next = l;
        last = l;
      }
      firstLine = false;
    }
    Last = last;
    Ready = true;
    InitSpelling();  // the verdicts met while making the text are forgotten
    StartSpelling();
  }
  void CursorTo(LineRec* line, int32_t col) {
    WindowRec* w = CurrentWindow;
    w->CurLine = line;
    w->TopLine = line;
    w->CursorRow = 1;
    w->CursorCol = col;
    w->FirstCol = 1;
  }
  LineRec* First() {
    LineRec* p = Last;
    while (p->Prev != nullptr) p = p->Prev;
    return p;
  }
  LineRec* Last = nullptr;
};

constexpr size_t kTenMegabytes = 10u << 20;

void BM_FindNextMisspelling10MB(benchmark::State& state) {
  BigText t(kTenMegabytes);
  if (!t.Ready) {
    state.SkipWithError("ru_RU and en_US dictionaries are not installed");
    return;
  }
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold) {
      InitSpelling();
      StartSpelling();
    }
    LineRec* line = t.First();
    int32_t down = 0, from = 1;
    SpellWordRec word;
    state.ResumeTiming();
    // The search of ^Q L (without its closing message, which waits for ESC).
    if (NextMisspelling(line, down, from, word)) state.SkipWithError("a word was not known");
  }
  state.counters["MB"] = static_cast<double>(kTenMegabytes) / (1 << 20);
}
// The same through a text whose first 100,000 words are all different (the cache helps little):
// the dictionaries' stems, a few of which Hunspell does not take alone (counted).
void BM_FindNextMisspellingDistinct10MB(benchmark::State& state) {
  BigText t(kTenMegabytes, true);
  if (!t.Ready) {
    state.SkipWithError("ru_RU and en_US dictionaries are not installed");
    return;
  }
  int unknown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    InitSpelling();
    StartSpelling();
    LineRec* line = t.First();
    int32_t down = 0, from = 1;
    SpellWordRec word;
    unknown = 0;
    state.ResumeTiming();
    while (NextMisspelling(line, down, from, word)) ++unknown;
  }
  state.counters["unknown"] = unknown;
}
BENCHMARK(BM_FindNextMisspellingDistinct10MB)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_FindNextMisspelling10MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->ArgName("cold");

// The reference: Hunspell's own program listing the misspelt words of the same text (UTF-8).
void BM_HunspellListReference10MB(benchmark::State& state) {
  BigText t(kTenMegabytes);
  if (!t.Ready || std::system("command -v hunspell > /dev/null") != 0) {
    state.SkipWithError("hunspell or its dictionaries are not installed");
    return;
  }
  const std::string path = "/tmp/yorla-spelling-bench.txt";
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    for (LineRec* p = t.First(); p != nullptr; p = p->Next) {
      const std::string line = EditorToUtf8(
          std::string(reinterpret_cast<const char*>(p->Text) + 1, LastNonBlank(p)));
      std::fputs(line.c_str(), f);
      std::fputc('\n', f);
    }
    std::fclose(f);
  }
  const std::string command = "hunspell -d ru_RU,en_US -l " + path + " > /dev/null";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("hunspell failed");
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_HunspellListReference10MB)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A key typed at the end of a 100 MB text, and the idle pass after it, marks on or off.
void BM_KeyAtTheEndOf100MB(benchmark::State& state) {
  BigText t(100u << 20);
  if (!t.Ready) {
    state.SkipWithError("ru_RU and en_US dictionaries are not installed");
    return;
  }
  SetSpellMarks(state.range(0) != 0);
  const int32_t col = LastNonBlank(t.Last) + 1;
  t.CursorTo(t.Last, col);
  IdlePass();
  for (auto _ : state) {
    EnterChar('a');
    IdlePass();
    // The same key every time: the line would otherwise grow to its limit over the iterations.
    state.PauseTiming();
    t.Last->Text[col] = ' ';
    CurrentWindow->CursorCol = col;
    state.ResumeTiming();
  }
  state.counters["marks"] = SpellMarks.SpellMarksOn ? 1 : 0;
}
BENCHMARK(BM_KeyAtTheEndOf100MB)->Arg(1)->Arg(0)->ArgName("marks")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
