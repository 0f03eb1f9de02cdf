// The machine record, its power-on state, and the host seam.
#include "platform/pc_state.h"

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

PcState Pc;

namespace {

// Serves a program that runs with no host installed (a test calling a routine directly without
// a headless host): nothing arrives, and a wait or an exit is a fault of the caller.
class NoHost final : public Host {
 public:
  void Pump(bool wait) override {
    if (wait) throw std::logic_error("the program waits for a key, but no host is installed");
  }
  void PumpFor(int) override {
    throw std::logic_error("the program waits for the printer, but no host is installed");
  }
  void Bell() override {}
  void ConsoleLine(const std::string&) override {}
  [[noreturn]] void Exit(int code) override {
    throw std::logic_error("the program ended (exit code " + std::to_string(code) +
                           "), but no host is installed");
  }
  void Delay(int) override {}
};

NoHost noHost;
Host* currentHost = &noHost;

}  // namespace

void Host::Delay(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int Host::RunOnTerminal(const std::string&, const std::vector<std::string>&, int) { return -1; }

int64_t Host::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void PcSetHost(Host* host) { currentHost = host != nullptr ? host : &noHost; }
Host* PcHost() { return currentHost; }

PcMachine PcVgaMachine() { return PcMachine{}; }

void PcResetVideo();    // video.cc
void PcResetPrinter();  // printer.cc
void PcResetProcess();  // process.cc

void PcReset(const PcMachine& machine) {
  Pc.Machine = machine;
  PcResetVideo();
  Pc.Keys.clear();
  Pc.ShiftFlags = 0;
  Pc.MousePresent = false;
  PcHeapReleaseAll();
  PcSetHeapCapacity(machine.HeapCapacity);
  PcResetPrinter();
  Pc.ToneHz = 0;
  Pc.ToneMs = 0;
  Pc.ToneRang = false;
  PcResetProcess();
}
