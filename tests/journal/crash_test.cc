// The crash test: the editor types random keys (typing, deletes, block moves and copies,
// reformat, undo and redo) into a 1 MB text in a process of its own, which is killed with
// SIGKILL at a random moment; the editor started again on the file recovers the journal, and the
// text must be one the killed editor had at some moment no more than two seconds before the
// kill. The distribution of what was lost is printed.
//
// A few runs by default; YORLA_CRASH_RUNS=100 for the long run the README reports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <thread>

#include "files/files_fixture.h"
#include "journal/typist.h"

extern char** environ;

namespace {

constexpr int kDefaultRuns = 4;
constexpr auto kMaxLoss = std::chrono::seconds(2);
constexpr auto kKeyPeriod = std::chrono::milliseconds(20);  // a fast typist's keys
constexpr int kMostActions = 3000;  // a minute or more: the kill always comes first
constexpr const char* kDirVariable = "YORLA_CRASH_DIR";
constexpr const char* kSeedVariable = "YORLA_CRASH_SEED";

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The text's fingerprint: every line's characters and how it ends.
uint64_t HashOf(const Text& text) {
  uint64_t h = 1469598103934665603ULL;
  auto add = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ULL; };
  for (const TextLine& l : text) {
    for (char c : l.Chars) add(static_cast<unsigned char>(c));
    add(l.Soft ? 1 : 0);
    add(0xFF);
  }
  return h;
}

// About 1 MB of lines of words, the same every time.
Bytes BigText() {
  std::mt19937 rng(7);
  static const char* const kWords[] = {"the", "garden", "is", "green", "again", "and", "apple",
                                       "tree", "has", "more", "blossom", "than", "ever", "before",
                                       "come", "see", "it", "letter", "Ann", "Bob"};
  Bytes out;
  while (out.size() < (1u << 20)) {
    std::string line;
    while (line.size() < 60) line += std::string(kWords[rng() % 20]) + " ";
    line.pop_back();
    out += line + "\r\n";
  }
  return out;
}

void LogLine(int fd, const std::string& line) {
  const std::string l = line + "\n";
  ASSERT_EQ(write(fd, l.data(), l.size()), static_cast<ssize_t>(l.size()));
}

// The killed editor's side: it types until it is killed, writing to the log before each
// action ("K n time") and the text it has after it ("S n hash time").
TEST(JournalCrashChild, Types) {
  const char* dir = std::getenv(kDirVariable);
  const char* seed = std::getenv(kSeedVariable);
  if (dir == nullptr || seed == nullptr) GTEST_SKIP() << "run by JournalCrash";
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // a parent that stops waiting takes its typist with it
  Headless pc({.Args = {"big.txt"}, .StartDir = dir});
  setenv("XDG_STATE_HOME", (std::string(dir) + "/state").c_str(), 1);
  pc.Start();
  pc.Enter();  // the title box
  pc.Settle();
  ASSERT_FALSE(pc.Ended()) << "the editor did not start";
  ASSERT_GT(CurrentText().size(), 10000u) << "the 1 MB text was not read";
  const int log = open((std::string(dir) + "/log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ASSERT_GE(log, 0);
  LogLine(log, "S -1 " + std::to_string(HashOf(CurrentText())) + " " + std::to_string(NowNs()));
  std::mt19937 rng(static_cast<uint32_t>(std::atoi(seed)));
  for (int n = 0; n < kMostActions; ++n) {
    const auto start = std::chrono::steady_clock::now();
    LogLine(log, "K " + std::to_string(n) + " " + std::to_string(NowNs()));
    for (const auto& [isCtrl, k] : RandomAction(rng).Keys) {
      if (isCtrl) {
        pc.Ctrl(k);
      } else if (k == '\r') {
        pc.Enter();
      } else {
        pc.Type(std::string(1, k));
      }
      pc.Settle();
      // A message waits for ESC; a question is answered N.
      for (int row = 1; row <= 25; ++row) {
        const std::string r = pc.RowText(row);
        if (r.find("Press ESC") != std::string::npos) {
          pc.Esc();
          pc.Settle();
        } else if (r.find("(Y/N)") != std::string::npos) {
          pc.Type("N");
          pc.Settle();
        }
      }
    }
    ASSERT_FALSE(pc.Ended()) << "the typist's keys ended the editor";
    LogLine(log, "S " + std::to_string(n) + " " + std::to_string(HashOf(CurrentText())) + " " +
                     std::to_string(NowNs()));
    std::this_thread::sleep_until(start + kKeyPeriod);
  }
}

struct LogEntry {
  char Kind;  // 'K' an action begins, 'S' the text after it
  int N;
  uint64_t Hash;
  int64_t Ns;
};

std::vector<LogEntry> ReadLog(const std::string& path) {
  std::vector<LogEntry> entries;
  std::istringstream in(ReadHostFile(path));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    LogEntry e{};
    l >> e.Kind >> e.N;
    if (e.Kind == 'S') l >> e.Hash;
    l >> e.Ns;
    if (l) entries.push_back(e);  // a line the kill cut is left out
  }
  return entries;
}

// The text the editor started again on the file recovers (Y to the question): its fingerprint;
// the file's own when no journal was there.
uint64_t Recovered(const std::string& dir, bool& asked) {
  Headless pc({.Args = {"big.txt"}, .StartDir = dir});
  setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
  pc.Start();
  pc.Enter();
  pc.Settle();
  asked = false;
  for (int row = 1; row <= 25; ++row) asked |= pc.RowText(row).find("Recover (Y/N)?") != std::string::npos;
  if (asked) {
    pc.Type("Y");
    pc.Settle();
  }
  const Text text = CurrentText();
  EXPECT_GT(text.size(), 10000u) << "the editor started again did not read the text";
  const uint64_t h = HashOf(text);
  pc.Finish();
  return h;
}

TEST(JournalCrash, LosesAtMostTwoSeconds) {
  const char* runsText = std::getenv("YORLA_CRASH_RUNS");
  const int runs = runsText != nullptr ? std::max(1, std::atoi(runsText)) : kDefaultRuns;
  const Bytes big = BigText();
  std::mt19937 rng(2027);
  std::vector<double> lost;  // seconds, one per run
  int actions = 0;
  int asks = 0;  // runs whose start asked to recover
  for (int run = 0; run < runs; ++run) {
    const std::string dir = MakeTempDir();
    WriteHostFile(dir + "/big.txt", big);
    setenv(kDirVariable, dir.c_str(), 1);
    setenv(kSeedVariable, std::to_string(run + 1).c_str(), 1);
    const std::string filter = "--gtest_filter=JournalCrashChild.Types";
    const char* argv[] = {"/proc/self/exe", filter.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    unsetenv(kDirVariable);
    unsetenv(kSeedVariable);
    // Killed at a random moment after the typing began.
    const auto began = std::chrono::steady_clock::now();
    while (ReadHostFile(dir + "/log").empty() && std::chrono::steady_clock::now() - began < std::chrono::seconds(60)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 3000));
    const int64_t killNs = NowNs();
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the typist ended by itself";
    const std::vector<LogEntry> log = ReadLog(dir + "/log");
    ASSERT_FALSE(log.empty());
    bool asked = false;
    const uint64_t h = Recovered(dir, asked);
    // The newest text the killed editor had with that fingerprint, and when it stopped being
    // the text: when the next action began (the kill, for the last one).
    double loss = -1;
    for (size_t i = log.size(); i-- > 0;) {
      if (log[i].Kind != 'S' || log[i].Hash != h) continue;
      loss = 0;
      for (size_t j = i + 1; j < log.size(); ++j) {
        if (log[j].Kind == 'K') {
          loss = static_cast<double>(killNs - log[j].Ns) / 1e9;
          break;
        }
      }
      break;
    }
    // The text after an action the kill came before it was logged: nothing lost.
    if (loss < 0 && log.back().Kind == 'K') loss = 0;
    actions += log.back().N + 1;
    // No question when the kill came before the journal's first bytes were written: the text
    // is the file's, and what was lost is measured from the first key as for any run.
    asks += asked ? 1 : 0;
    EXPECT_GE(loss, 0) << "run " << run << ": the recovered text is none the editor had";
    EXPECT_LE(loss, std::chrono::duration<double>(kMaxLoss).count()) << "run " << run;
    lost.push_back(loss);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::sort(lost.begin(), lost.end());
  auto at = [&lost](double q) { return lost[static_cast<size_t>(q * static_cast<double>(lost.size() - 1))]; };
  const auto none = std::count(lost.begin(), lost.end(), 0.0);
  std::printf(
      "crash test: %d runs (%d asked to recover), %d actions; lost (s): none in %d runs, "
      "median %.3f, 90%% %.3f, max %.3f\n",
      runs, asks, actions, static_cast<int>(none), at(0.5), at(0.9), lost.back());
}

}  // namespace
