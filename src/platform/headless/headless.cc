// The headless host: the virtual PC driven by a test instead of a terminal.
//
// The program runs on a thread of its own. The test thread queues keys into a script; the
// program's keyboard pumps move them into the BIOS buffer. Settle() waits until the program
// blocks in Pump(true) with the script used up, so while the test looks at the machine the
// program is parked under the host's lock. DosExit on the program thread unwinds to the thread's
// top with an exception (the platform's own unwinding; the editor uses none), and stopping a
// program makes its next pump throw.
#include "platform/headless/headless.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/command_line.h"
#include "platform/dos_setup.h"
#include "platform/host.h"
#include "platform/pc_state.h"
#include "platform/platform_options.h"
#include "platform/scan_codes.h"

namespace {

std::string CurrentDir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? buf : "/";
}

std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string cwd = CurrentDir();
  return cwd == "/" ? "/" + path : cwd + "/" + path;
}

std::string RunningBinary() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? CurrentDir() : slash == 0 ? "/" : path.substr(0, slash);
}

constexpr auto kSettleLimit = std::chrono::seconds(120);
constexpr auto kStopLimit = std::chrono::seconds(20);

// Thrown into the program when the test stops it.
struct HeadlessStop {};

// One entry of the key script: a key, or a change of the flags byte by itself.
struct ScriptEntry {
  bool FlagsOnly;
  PcKey Key;
};

std::string StartDirOf(const HeadlessConfig& c) {
  return c.StartDir.empty() ? CurrentDir() : Absolute(c.StartDir);
}

PcMachine MachineFor(const HeadlessConfig& c) {
  PcMachine m;
  switch (c.Display) {
    case Adapter::Vga: m = {true, 16, 3, 0x3D4}; break;
    case Adapter::Ega: m = {true, 14, 3, 0x3D4}; break;
    case Adapter::Cga: m = {false, 8, 3, 0x3D4}; break;
    case Adapter::Monochrome: m = {false, 14, 7, 0x3B4}; break;
    case Adapter::UnknownPort: m = {false, 8, 3, c.CrtPort}; break;
  }
  m.CursorShape = c.StartCursorShape;
  m.HeapCapacity = c.HeapCapacity;
  return m;
}

// Control codes 28-31 and 127 come from keys UsKeyFor does not list.
struct ExtraCtrlKey {
  uint8_t Char, Scan;
};
constexpr ExtraCtrlKey kExtraCtrlKeys[] = {
    {28, 0x2B}, {29, 0x1B}, {30, 0x07}, {31, 0x0C}, {127, 0x0E},
};

}  // namespace

struct Headless::Impl final : Host {
  enum class RunMode { Idle, Installed, Running };

  HeadlessConfig Config;
  mutable std::mutex M;
  std::condition_variable Cv;
  std::deque<ScriptEntry> Script;
  // Keys a test queues while the program runs are held back until the test settles, so every
  // key queued between two settles reaches the program as one burst, as a terminal delivers a
  // paste, and no test depends on how fast the program thread happens to be.
  std::deque<ScriptEntry> Held;
  uint8_t Flags = 0;
  RunMode Mode = RunMode::Idle;
  bool Waiting = false;       // the program is parked in Pump(true) or PumpFor
  bool TimedWait = false;     // it is parked in PumpFor: a change of the printer wakes it
  bool Woken = false;         // the printer changed while it was parked there; not yet awake
  bool EndingPosted = false;  // EndSession was called and the program has not woken since
  bool Resized = false;       // the display's height changed and the program has not woken since
  bool StopRequested = false;
  bool EndedFlag = false;
  int Code = kStillRunning;
  std::string Failure;  // what killed the program, if it died of an exception
  std::thread Thread;
  std::vector<std::string> Console;
  int BellCount = 0;
  int64_t VirtualMs = 0;
  std::vector<uint8_t> Printer;
  std::vector<Headless::TerminalRun> Runs;  // RunOnTerminal's calls
  int RunCode = 0;                          // and what they answer
  std::vector<std::vector<uint8_t>> Sent;  // screens sent while the program was at work
  std::vector<int64_t> SentMs;              // the virtual clock at each
  int64_t LastSentMs = INT64_MIN / 2;

  // A screen as a terminal would be sent it while the program works. Called with M held.
  void SendScreen() {
    if (VirtualMs - LastSentMs < kSentScreenIntervalMs || Sent.size() >= kMaxSentScreens) return;
    if (!Sent.empty() && std::equal(Sent.back().begin(), Sent.back().end(), Pc.Screen)) return;
    LastSentMs = VirtualMs;
    Sent.emplace_back(Pc.Screen, Pc.Screen + Pc.TextRows * kScreenCols * 2);
    SentMs.push_back(VirtualMs);
  }
  void Busy() override {
    std::lock_guard lk(M);
    SendScreen();
  }
  int64_t NowMs() override {
    std::lock_guard lk(M);
    VirtualMs += Config.ClockStepMs;
    return VirtualMs;
  }

  void Queue(ScriptEntry e) {
    std::lock_guard lk(M);
    if (Mode == RunMode::Running) {
      Held.push_back(e);
      return;
    }
    Script.push_back(e);
    Cv.notify_all();
  }
  void QueueKey(uint8_t ch, uint8_t scan, uint8_t extraFlags) {
    Queue({false, {ch, scan, static_cast<uint8_t>(Flags | extraFlags)}});
  }

  // Moves the script into the BIOS buffer; a flags change waits until the keys before it are
  // taken. Yields whether anything happened. Called with M held.
  bool MoveScript() {
    bool moved = false;
    while (!Script.empty()) {
      ScriptEntry e = Script.front();
      if (e.FlagsOnly) {
        if (PcKeyInBuffer()) break;
        PcSetShiftFlags(e.Key.Flags);
      } else {
        PcPushKey(e.Key);
      }
      Script.pop_front();
      moved = true;
    }
    return moved;
  }

  void Pump(bool wait) override {
    std::unique_lock lk(M);
    if (StopRequested) throw HeadlessStop{};
    bool moved = MoveScript();
    if (!wait) SendScreen();
    // A terminal brings the screen up to date before every wait: its 50 ms start again here.
    if (wait) LastSentMs = VirtualMs;
    if (!wait || moved || PcKeyInBuffer() || PcEndingRequested()) return;
    if (Mode != RunMode::Running) {
      throw std::runtime_error("the program waits for a key, but no key is queued");
    }
    Waiting = true;
    Cv.notify_all();
    Cv.wait(lk, [&] { return !Script.empty() || StopRequested || EndingPosted || Resized; });
    Waiting = false;
    EndingPosted = false;
    Resized = false;
    if (StopRequested) throw HeadlessStop{};
    MoveScript();
  }
  // A wait with a limit is rest as well: the program waits for a busy printer, and nothing
  // changes until a key comes or the test changes the printer's status (SetPrinterStatus).
  // Virtual time does not pass, so a printer that stays busy keeps the program resting.
  void PumpFor(int ms) override {
    std::unique_lock lk(M);
    if (StopRequested) throw HeadlessStop{};
    bool moved = MoveScript();
    if (moved || PcKeyInBuffer() || PcEndingRequested()) return;
    if (Mode != RunMode::Running) {
      throw std::runtime_error("the program waits for the printer, but no key is queued");
    }
    Waiting = true;
    TimedWait = true;
    Cv.notify_all();
    auto wake = [&] {
      return !Script.empty() || StopRequested || EndingPosted || Woken || Resized;
    };
    if (PcPrinterJobRunning()) {
      Cv.wait_for(lk, std::chrono::milliseconds(ms), wake);  // a job may end meanwhile
    } else {
      Cv.wait(lk, wake);
    }
    Waiting = false;
    TimedWait = false;
    Woken = false;
    EndingPosted = false;
    Resized = false;
    if (StopRequested) throw HeadlessStop{};
    MoveScript();
  }
  void Bell() override {
    std::lock_guard lk(M);
    ++BellCount;
  }
  void ConsoleLine(const std::string& line) override {
    std::lock_guard lk(M);
    Console.push_back(line);
  }
  [[noreturn]] void Exit(int code) override {
    {
      std::lock_guard lk(M);
      if (Mode == RunMode::Installed) {
        EndedFlag = true;
        Code = code;
      }
    }
    throw HeadlessExit{code};
  }
  void Delay(int ms) override {
    std::lock_guard lk(M);
    VirtualMs += ms;
  }
  int RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                    int input) override {
    std::lock_guard lk(M);
    Headless::TerminalRun run{program, args, ""};
    char buf[65536];
    for (off_t at = 0;;) {
      ssize_t n = pread(input, buf, sizeof buf, at);
      if (n <= 0) break;
      run.Input.append(buf, static_cast<size_t>(n));
      at += n;
    }
    Runs.push_back(run);
    return RunCode;
  }

  void ReleaseHeld() {
    if (Held.empty()) return;
    Script.insert(Script.end(), Held.begin(), Held.end());
    Held.clear();
    Cv.notify_all();
  }

  // Waits for the program to rest; rethrows on the test thread what killed it.
  void SettleLocked(std::unique_lock<std::mutex>& lk) {
    if (Mode != RunMode::Running) return;
    ReleaseHeld();
    bool rested = Cv.wait_for(lk, kSettleLimit, [&] {
      return EndedFlag || (Waiting && Script.empty() && !EndingPosted && !Woken && !Resized);
    });
    if (!rested) throw std::runtime_error("the program did not come to rest (it runs or spins)");
    if (!Failure.empty()) throw std::runtime_error("the program died: " + Failure);
  }

  // Stops a program that still runs and joins its thread.
  void Stop() {
    if (!Thread.joinable()) return;
    {
      std::unique_lock lk(M);
      StopRequested = true;
      Cv.notify_all();
      if (!Cv.wait_for(lk, kStopLimit, [&] { return EndedFlag; })) {
        std::fprintf(stderr, "headless: the program does not stop (it never polls the keyboard)\n");
        std::abort();
      }
    }
    Thread.join();
  }
};

Headless::Headless(HeadlessConfig config) : impl_(std::make_unique<Impl>()) {
  impl_->Config = std::move(config);
  const char* outer = std::getenv("XDG_STATE_HOME");
  hadOuterState_ = outer != nullptr;
  if (outer != nullptr) outerState_ = outer;
  std::string base = outer != nullptr && outer[0] == '/' ? outerState_
                                                         : std::filesystem::temp_directory_path().string();
  std::error_code ec;
  std::filesystem::create_directories(base, ec);
  std::string pattern = base + "/machine-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) {
    stateDir_ = pattern;
    setenv("XDG_STATE_HOME", stateDir_.c_str(), 1);
  }
  PcSetHost(nullptr);
  const HeadlessConfig& c = impl_->Config;
  PcReset(MachineFor(c));
  PcSetMousePresent(true);  // tests feed mouse events as a mouse driver gives them
  CommandLine options = SplitCommandLine(c.Args);
  std::string binary = RunningBinary();
  DosConfigure(StartDirOf(c), c.ProgramDir.empty() ? DirectoryOf(binary) : Absolute(c.ProgramDir),
               c.ProgramFile.empty() ? binary : Absolute(c.ProgramFile), options.Params);
  SetUpMachine();
}

void Headless::Restart(const HeadlessConfig& config) {
  impl_->Stop();
  PcSetHost(nullptr);
  impl_ = std::make_unique<Impl>();
  impl_->Config = config;
  PcReset(MachineFor(config));
  DosRestart();
  SetUpMachine();
}

void Headless::SetUpMachine() {
  const HeadlessConfig& c = impl_->Config;
  CommandLine options = SplitCommandLine(c.Args);
  std::string start = StartDirOf(c);
  DosSetStartLine(options.StartLine);
  DosSetExtraNames(options.Ignored);
  DosSetNewFilesOwnForm(options.NewFilesOwn);
  DosSetFileEncoding(options.Encoding);
  // As on the terminal: --printer=PATH, else the configured path, else lpt1.prn in StartDir.
  PcSetPrinterPath(PrinterTarget(!options.PrinterPath.empty() ? options.PrinterPath
                                 : c.PrinterPath.rfind("cups:", 0) == 0 ? c.PrinterPath
                                                                         : Absolute(c.PrinterPath),
                                 start),
                   start);
  PcSetPrinterPaper(options.Paper);
  Pc.PrinterCapture = &impl_->Printer;
  PcSetMostTextRows(c.DisplayRows);
}

void Headless::Resize(int rows) {
  std::lock_guard lk(impl_->M);
  if (!PcSetMostTextRows(rows)) return;
  impl_->Resized = true;
  impl_->Cv.notify_all();
}

Headless::~Headless() {
  impl_->Stop();
  PcSetHost(nullptr);
  PcReset(PcVgaMachine());
  if (!stateDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(stateDir_, ec);
    if (hadOuterState_) {
      setenv("XDG_STATE_HOME", outerState_.c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }
}

void Headless::Start(std::function<void()> program) {
  if (impl_->Mode != Impl::RunMode::Idle) throw std::logic_error("Headless: started twice");
  impl_->Mode = Impl::RunMode::Running;
  PcSetHost(impl_.get());
  impl_->Thread = std::thread([impl = impl_.get(), program = std::move(program)] {
    int code = kStillRunning;
    std::string failure;
    try {
      program();
      code = 0;
    } catch (const HeadlessExit& e) {
      code = e.Code;
    } catch (const HeadlessStop&) {
      code = kStillRunning;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "an unknown exception";
    }
    std::lock_guard lk(impl->M);
    impl->EndedFlag = true;
    impl->Code = code;
    impl->Failure = failure;
    impl->Cv.notify_all();
  });
  Settle();
}

void Headless::Install() {
  if (impl_->Mode != Impl::RunMode::Idle) throw std::logic_error("Headless: installed twice");
  impl_->Mode = Impl::RunMode::Installed;
  PcSetHost(impl_.get());
}

int Headless::CallDirect(const std::function<void()>& routine) {
  if (impl_->Mode != Impl::RunMode::Installed) throw std::logic_error("CallDirect needs Install()");
  try {
    routine();
  } catch (const HeadlessExit& e) {
    return e.Code;
  }
  return kStillRunning;
}

void Headless::EndSession(int exitCode) {
  std::lock_guard lk(impl_->M);
  PcRequestEnding(exitCode);
  impl_->EndingPosted = impl_->Mode == Impl::RunMode::Running;
  impl_->Cv.notify_all();
}

void Headless::Key(uint8_t ch, uint8_t scan) { impl_->QueueKey(ch, scan, 0); }

void Headless::Type(const std::string& bytes) {
  for (char c : bytes) {
    auto ch = static_cast<uint8_t>(c);
    if (ch >= 128) {
      impl_->QueueKey(ch, 0, 0);
      continue;
    }
    UsKey k = UsKeyFor(ch);
    if (k.Scan != 0) {
      bool ctrl = ch >= 1 && ch <= 26 && ch != 8 && ch != 9 && ch != 13;
      impl_->QueueKey(ch, k.Scan, (k.Shift ? kFlagLeftShift : 0) | (ctrl ? kFlagCtrl : 0));
      continue;
    }
    uint8_t scan = 0, flags = 0;
    for (const ExtraCtrlKey& e : kExtraCtrlKeys) {
      if (e.Char == ch) scan = e.Scan, flags = kFlagCtrl;
    }
    impl_->QueueKey(ch, scan, flags);
  }
}

void Headless::Paste(const std::string& bytes) {
  for (char c : bytes) {
    auto ch = static_cast<uint8_t>(c == '\n' ? '\r' : c);
    uint8_t scan = ch < 128 ? UsKeyFor(ch).Scan : 0;
    impl_->Queue({false, {ch, scan, impl_->Flags, true}});
  }
}

void Headless::Ctrl(char letter) {
  // Ctrl+^ (the 6 key) and Ctrl+_ (the minus key) give the PC's codes 30 and 31.
  if (letter == '^' || letter == '_') {
    impl_->QueueKey(static_cast<uint8_t>(letter & 0x1F), letter == '^' ? 0x07 : 0x0C, kFlagCtrl);
    return;
  }
  uint8_t upper = static_cast<uint8_t>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
  if (upper < 'A' || upper > 'Z') throw std::invalid_argument("Ctrl() takes a letter");
  impl_->QueueKey(static_cast<uint8_t>(upper - 'A' + 1), UsKeyFor(upper + 32).Scan, kFlagCtrl);
}

void Headless::Mouse(const MouseEvent& event) {
  PcKey k{0, 0, impl_->Flags};
  k.IsMouse = true;
  k.Mouse = event;
  impl_->Queue({false, k});
}

void Headless::Click(int col, int row) {
  Mouse({MouseKind::Press, kMouseLeft, kMouseLeft, col - 1, row - 1, 0});
  Mouse({MouseKind::Release, kMouseLeft, 0, col - 1, row - 1, 0});
}

void Headless::Drag(int col, int fromRow, int toRow) {
  Mouse({MouseKind::Press, kMouseLeft, kMouseLeft, col - 1, fromRow - 1, 0});
  int step = toRow > fromRow ? 1 : -1;
  for (int r = fromRow + step; r != toRow + step; r += step) {
    Mouse({MouseKind::Drag, 0, kMouseLeft, col - 1, r - 1, 0});
  }
  Mouse({MouseKind::Release, kMouseLeft, 0, col - 1, toRow - 1, 0});
}

void Headless::Wheel(int notches, int col, int row) {
  MouseKind kind = notches > 0 ? MouseKind::WheelDown : MouseKind::WheelUp;
  for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
    Mouse({kind, 0, 0, col - 1, row - 1, 0});
  }
}

void Headless::Extended(uint8_t scan) { impl_->QueueKey(0, scan, 0); }
void Headless::Esc() { impl_->QueueKey(27, kScanEsc, 0); }
void Headless::Enter() { impl_->QueueKey(13, kScanEnter, 0); }

void Headless::SetFlags(uint8_t flags) {
  impl_->Flags = flags;
  impl_->Queue({true, {0, 0, flags}});
}

void Headless::Release() {
  std::lock_guard lk(impl_->M);
  impl_->ReleaseHeld();
}

void Headless::Settle() {
  std::unique_lock lk(impl_->M);
  if (impl_->Mode == Impl::RunMode::Installed) {
    impl_->MoveScript();
    return;
  }
  impl_->SettleLocked(lk);
}

bool Headless::SettlePrinterJobs(int seconds) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    Settle();
    {
      std::lock_guard lk(impl_->M);
      if (impl_->EndedFlag || !BiosPrinterJobsPending()) return true;
    }
    if (std::chrono::steady_clock::now() >= limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool Headless::Ended() const {
  std::lock_guard lk(impl_->M);
  return impl_->EndedFlag;
}

int Headless::ExitCode() const {
  std::lock_guard lk(impl_->M);
  return impl_->Code;
}

int Headless::Finish() {
  if (impl_->Mode == Impl::RunMode::Running) {
    std::unique_lock lk(impl_->M);
    impl_->SettleLocked(lk);
  }
  impl_->Stop();
  return ExitCode();
}

namespace {
int CellOffset(int col, int row) {
  if (col < 1 || col > kScreenCols || row < 1 || row > Pc.TextRows) {
    throw std::out_of_range("screen cell (" + std::to_string(col) + ", " + std::to_string(row) + ")");
  }
  return (row - 1) * kScreenCols * 2 + (col - 1) * 2;
}
}  // namespace

uint8_t Headless::Char(int col, int row) const { return Pc.Screen[CellOffset(col, row)]; }
uint8_t Headless::Attr(int col, int row) const { return Pc.Screen[CellOffset(col, row) + 1]; }

std::string Headless::RowText(int row) const {
  int at = CellOffset(1, row);
  std::string s(kScreenCols, ' ');
  for (int c = 0; c < kScreenCols; ++c) s[c] = static_cast<char>(Pc.Screen[at + c * 2]);
  return s;
}

int Headless::ScreenRows() const { return Pc.TextRows; }
int Headless::CursorCol() const { return Pc.CursorCol; }
int Headless::CursorRow() const { return Pc.CursorRow; }
uint16_t Headless::CursorShape() const { return Pc.CursorShape; }
uint8_t Headless::VideoMode() const { return Pc.VideoMode; }
const uint8_t* Headless::Framebuffer() const { return Pc.Framebuffer; }
const std::vector<uint8_t>& Headless::FontRam() const { return Pc.FontRam; }
int Headless::FontBytesPerChar() const { return Pc.FontBytesPerChar; }
const uint8_t* Headless::Vector1F() const { return Pc.Vector1F; }
uint8_t Headless::ShiftFlags() const { return Pc.ShiftFlags; }

uint8_t Headless::GraphicsChar(int col, int row) const {
  CellOffset(col, row);
  uint8_t ch;
  bool inverted;
  return PcReadGraphicsCell(col - 1, row - 1, ch, inverted) && !inverted ? ch : 0;
}

bool Headless::GraphicsInverted(int col, int row) const {
  CellOffset(col, row);
  uint8_t ch;
  bool inverted;
  return PcReadGraphicsCell(col - 1, row - 1, ch, inverted) && inverted;
}

std::string Headless::GraphicsRowText(int row) const {
  CellOffset(1, row);
  std::string s(kScreenCols, '\0');
  for (int c = 0; c < kScreenCols; ++c) {
    uint8_t ch;
    bool inverted;
    PcReadGraphicsCell(c, row - 1, ch, inverted);
    s[c] = static_cast<char>(ch);
  }
  return s;
}

std::vector<std::string> Headless::ConsoleLines() const {
  std::lock_guard lk(impl_->M);
  return impl_->Console;
}

int Headless::Beeps() const {
  std::lock_guard lk(impl_->M);
  return impl_->BellCount;
}

int64_t Headless::Clock() const {
  std::lock_guard lk(impl_->M);
  return impl_->VirtualMs;
}

void Headless::Pause(int ms) {
  std::lock_guard lk(impl_->M);
  impl_->VirtualMs += ms;
}

std::vector<uint8_t> Headless::PrinterBytes() const { return impl_->Printer; }
std::vector<Headless::TerminalRun> Headless::TerminalRuns() const {
  std::lock_guard lk(impl_->M);
  return impl_->Runs;
}
void Headless::SetTerminalRunCode(int code) {
  std::lock_guard lk(impl_->M);
  impl_->RunCode = code;
}
void Headless::SetPrinterStatus(int status) {
  std::lock_guard lk(impl_->M);
  Pc.PrinterStatusOverride = status < 0 ? -1 : status & 0xFF;
  if (impl_->TimedWait) {
    impl_->Woken = true;
    impl_->Cv.notify_all();
  }
}

FileFaults& Headless::Faults() { return DosFaults(); }

void Headless::SetHeapCapacity(int64_t bytes) { PcSetHeapCapacity(bytes); }
int64_t Headless::HeapCapacity() const { return PcHeapCapacity(); }
int64_t Headless::HeapInUse() const { return PcHeapInUse(); }

std::vector<std::vector<std::string>> Headless::SentScreens() const {
  std::lock_guard lk(impl_->M);
  std::vector<std::vector<std::string>> screens;
  for (const std::vector<uint8_t>& cells : impl_->Sent) {
    std::vector<std::string> rows;
    for (int r = 0; r < static_cast<int>(cells.size()) / (kScreenCols * 2); ++r) {
      std::string row;
      for (int c = 0; c < kScreenCols; ++c) row += static_cast<char>(cells[(r * kScreenCols + c) * 2]);
      rows.push_back(row);
    }
    screens.push_back(rows);
  }
  return screens;
}

std::vector<int64_t> Headless::SentScreenTimes() const {
  std::lock_guard lk(impl_->M);
  return impl_->SentMs;
}

void Headless::ClearSentScreens() {
  std::lock_guard lk(impl_->M);
  impl_->Sent.clear();
  impl_->SentMs.clear();
}
