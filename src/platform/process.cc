// Console output, the exit code, and the end of a session forced from outside.
#include <atomic>
#include <cstdlib>

#include "platform/pc_state.h"

namespace {

constexpr int kNoEnding = -1;
// Set from a signal handler, so it is a lock-free atomic and nothing else.
std::atomic<int> endingCode{kNoEnding};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void PcResetProcess() {
  endingCode.store(kNoEnding);
  Pc.EndingHandler = nullptr;
  Pc.InEndingHandler = false;
  Pc.CrashHandler = nullptr;
}

void ConsoleWriteLine(const std::string& line) { PcHost()->ConsoleLine(line); }

void DosExit(int code) {
  // Ending on an error (a fatal error screen) keeps unsaved text as a hang-up does.
  if (code != 0) PcRunEndingHandler();
  PcHost()->Exit(code);
  std::abort();  // Host::Exit does not return
}

void HostSetEndingHandler(HostEndingHandler handler) { Pc.EndingHandler = handler; }

void HostSetCrashHandler(HostCrashHandler handler) { Pc.CrashHandler = handler; }

void PcRunEndingHandler() {
  if (Pc.EndingHandler == nullptr || Pc.InEndingHandler) return;
  Pc.InEndingHandler = true;
  Pc.EndingHandler();
  Pc.InEndingHandler = false;
}

void PcRequestEnding(int exitCode) {
  int expected = kNoEnding;
  endingCode.compare_exchange_strong(expected, exitCode);
}

bool PcEndingRequested() { return endingCode.load(std::memory_order_relaxed) != kNoEnding; }

// Runs between two calls of the program, where its own state is consistent. The handler's own
// platform calls (it saves the text) come back here and pass.
void PcCheckEnding() {
  if (endingCode.load(std::memory_order_relaxed) == kNoEnding || Pc.InEndingHandler) return;
  int code = endingCode.exchange(kNoEnding);
  PcRunEndingHandler();
  PcHost()->Exit(code);
}
