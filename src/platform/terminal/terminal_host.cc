// The terminal host: input, output, signals and the ways out.
#include "platform/terminal/terminal_host.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/charset.h"
#include "platform/pc_state.h"
#include "platform/terminal/frame_capture.h"
#include "platform/terminal/tty.h"

namespace {

constexpr uint8_t kLockFlags = kFlagScrollLock | kFlagCapsLock;
constexpr int kAnswerWaitMs = 150;     // for the terminal's answer to the start-up query
constexpr int kDeadTerminalWaits = 1000;  // waits answered with Esc after a hang-up, then the end
constexpr int kHangupExit = kSignalExitBase + SIGHUP;

int64_t NowUs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t NowMs() { return NowUs() / 1000; }

// The rows of a frame of `frameRows` the terminal shows: all of them, or as many as it has (the
// top ones; a 25-row screen on 24 rows through the view).
int ShownRows(int frameRows, int terminalRows) {
  return terminalRows > 0 ? std::min(frameRows, terminalRows) : frameRows;
}

}  // namespace

bool MouseWantedFrom(const char* value) { return value == nullptr || std::strcmp(value, "0") != 0; }

bool MouseOnScreen(MouseEvent& e, int viewTop, int rows) {
  e.Row += viewTop;
  const bool inside = e.Col >= 0 && e.Col < kScreenCols && e.Row >= 0 && e.Row < rows;
  if (inside) return true;
  // A drag or a release beside the screen still belongs to the press: at the nearest cell.
  if (e.Kind != MouseKind::Drag && e.Kind != MouseKind::Release) return false;
  e.Col = std::clamp(e.Col, 0, kScreenCols - 1);
  e.Row = std::clamp(e.Row, 0, rows - 1);
  return true;
}

std::string ConsoleText(const std::string& line, const TerminalEncoding* encoding) {
  std::string out;
  for (char c : line) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b >= 32 && b < 127) {
      out += c;
    } else {
      AppendGlyph(out, kCharsetUnicode, b, encoding);
    }
  }
  return out;
}

bool TerminalHost::Open(std::string& error) {
  TerminalCaps caps;
  if (!ReadTerminalCaps(std::getenv("TERM"), caps, error)) return false;
  if (!TtyOpen(error)) return false;
  decoder_.EraseChar = TtyEraseChar();
  // Through the live table: a code a text lends to a character of its own shows as that
  // character, and the character typed or pasted arrives as that code.
  decoder_.Charset = PcScreenCharset();
  decoder_.Lend = PcLendCode;
  decoder_.EscWaitMs = EscWaitFrom(std::getenv("YORLA_ESCDELAY"));
  writer_.Charset = PcScreenCharset();
  charsetStamp_ = PcScreenCharsetStamp();
  // A terminal whose locale names a character set of its own (KOI8-R, CP1251, ...) is written
  // and read in it; one that iconv does not know gets UTF-8, as every other terminal does.
  std::string codeset = LocaleCodeset();
  if (CodesetNeedsTable(codeset) && BuildTerminalEncoding(codeset, encoding_)) {
    decoder_.Encoding = &encoding_;
    writer_.Encoding = &encoding_;
  }
  writer_.UseColours = caps.Colours;
  writer_.UseInsertDelete = caps.InsertDelete;
  writer_.UseScrolling = caps.ScrollRegion;
  writer_.UseColumnMove = caps.ColumnMove;
  TtySetAltScreen(caps.AltScreen);
  mouse_ = MouseWantedFrom(std::getenv("YORLA_MOUSE"));
  TtySetMouse(mouse_);
  return true;
}

void TerminalHost::TakeOver() {
  PcSetMousePresent(mouse_);
  TtyTakeOver(true);
  InvalidateWriter(writer_);
  CheckSize();
  lastFlushMs_ = NowMs();
}

bool TerminalHost::CheckSize() {
  int cols = 0, rows = 0;
  bool known = TtySize(cols, rows);
  bool small = known && (cols < kScreenCols || rows < kViewRows);
  writer_.TerminalCols = known ? cols : 0;
  terminalRows_ = known ? rows : 0;
  bool offers = PcSetMostTextRows(known ? rows : kScreenRows);
  if (small) {
    TtyWrite(RenderSizeNotice(writer_, cols, rows));
    noticeShown_ = true;
  } else {
    InvalidateWriter(writer_);  // a new size (or the screen back): everything again
    noticeShown_ = false;
  }
  tooSmall_ = small;
  return offers;
}



void TerminalHost::Flush() {
  lastFlushMs_ = NowMs();
  if (terminalGone_ || tooSmall_ || !TtyTakenOver()) return;
  // Once the session is ending nothing more is shown: the text is saved first.
  if (PcEndingRequested() || Pc.InEndingHandler) return;
  // Codes that show other characters than before: every cell is written again (no clear).
  if (PcScreenCharsetStamp() != charsetStamp_) {
    charsetStamp_ = PcScreenCharsetStamp();
    std::memset(writer_.Known, 0, sizeof writer_.Known);
  }
  TerminalFrame f;
  CaptureFrame(f);
  writer_.Rows = ShownRows(f.Rows, terminalRows_);
  if (f.Rows == kScreenRows && writer_.Rows < kScreenRows) f = ViewOf(f, ChooseViewTop(view_, f));
  std::string out = RenderFrame(writer_, f);
  // A frame cut short leaves the terminal showing something else than the writer believes.
  if (!out.empty() && !TtyWrite(out)) InvalidateWriter(writer_);
}

void TerminalHost::PushKeys(bool& event) {
  if (decoder_.KittyAnswered) TtyPushKitty();
  // Nothing is typed into a screen nobody can see: the keys wait for the screen to come back;
  // a click on the notice is no click on the screen.
  if (tooSmall_) {
    std::erase_if(keys_, [](const PcKey& k) { return k.IsMouse; });
    return;
  }
  const int rows = ShownRows(Pc.TextRows, terminalRows_);
  const int top = Pc.TextRows == kScreenRows && rows < kScreenRows ? view_.Top : 0;
  for (PcKey& k : keys_) {
    if (k.IsMouse && !MouseOnScreen(k.Mouse, top, top + rows)) continue;
    PcPushKey(k);
  }
  if (!keys_.empty()) event = true;
  keys_.clear();
  // The locks the terminal stands in for (F12 for Scroll Lock) are live, as on a PC: once the
  // keys before a toggle are taken, the flags byte shows it.
  uint8_t live = static_cast<uint8_t>((Pc.ShiftFlags & ~kLockFlags) | decoder_.Locks);
  if (live != Pc.ShiftFlags && !PcKeyInBuffer()) {
    PcSetShiftFlags(live);
    event = true;
  }
}

void TerminalHost::ReadInput(bool& event) {
  if (terminalGone_) return;
  char buf[4096];
  for (;;) {
    struct pollfd p = {TtyFd(), POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
    ssize_t n = read(TtyFd(), buf, sizeof buf);
    if (n > 0) {
      DecodeKeys(decoder_, std::string_view(buf, static_cast<size_t>(n)), keys_);
      lastInputMs_ = NowMs();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    // End of input or an error: the terminal has gone away.
    terminalGone_ = true;
    PcRequestEnding(kHangupExit);
    event = true;
    break;
  }
  PushKeys(event);
}

void TerminalHost::TakeSignals(bool& event) {
  while (int sig = TtyTakeSignal()) {
    switch (sig) {
      case SIGWINCH:
        if (CheckSize()) event = true;  // the program may take the new height
        break;
      case SIGTSTP:
        TtySuspend();
        InvalidateWriter(writer_);
        if (CheckSize()) event = true;
        break;
      case SIGCONT:
        // Continued after a stop we did not make ourselves: the modes may have been changed.
        TtyTakeOver(false);
        if (decoder_.KittyAnswered) TtyPushKitty();
        InvalidateWriter(writer_);
        if (CheckSize()) event = true;
        break;
      default:  // SIGTERM, SIGHUP, SIGINT and the other ending signals
        PcRequestEnding(kSignalExitBase + sig);
        event = true;
        break;
    }
  }
  PushKeys(event);  // keys held back while the screen was too small
}

void TerminalHost::Pump(bool wait) {
  int64_t now = NowUs();
  if (!wait && now - lastCheckUs_ < kInputCheckIntervalUs) return;
  lastCheckUs_ = now;
  bool event = false;
  TakeSignals(event);
  ReadInput(event);
  if (PcEndingRequested()) PcCheckEnding();  // returns only inside the ending handler
  if (!wait) {
    // A busy program never sleeps in poll(), so the wait for the rest of a sequence (a lone
    // ESC above all, which a print job would otherwise hold back to its end) runs out here.
    if (!decoder_.Pending.empty() && NowMs() - lastInputMs_ >= DecoderWaitMs(decoder_)) {
      DecodeTimeout(decoder_, keys_);
      PushKeys(event);
    }
    // While the program is busy, the screen follows now and then.
    Busy();
    return;
  }
  Sleep(event, -1);
}

void TerminalHost::PumpFor(int ms) {
  lastCheckUs_ = NowUs();
  bool event = false;
  TakeSignals(event);
  ReadInput(event);
  if (PcEndingRequested()) PcCheckEnding();
  Sleep(event, NowMs() + ms);
}

void TerminalHost::Sleep(bool event, int64_t untilMs) {
  if (terminalGone_) {
    if (untilMs >= 0) return;  // a wait with a limit needs no answer
    // Nobody can answer any more: a wait gets Esc, which cancels whatever asks.
    if (++waitsWithoutTerminal_ > kDeadTerminalWaits) Exit(kHangupExit);
    PcPushKey(PcKey{27, 0x01, 0});
    return;
  }
  while (!event) {
    Flush();
    int timeout = DecoderWaitMs(decoder_);
    if (untilMs >= 0) {
      int64_t left = untilMs - NowMs();
      if (left <= 0) return;
      if (timeout < 0 || timeout > left) timeout = static_cast<int>(left);
    }
    struct pollfd fds[2] = {{TtyFd(), POLLIN, 0}, {TtySignalFd(), POLLIN, 0}};
    int r = poll(fds, 2, timeout);
    if (r < 0 && errno == EINTR) continue;  // a signal, noted in the pipe
    if (r < 0) {
      terminalGone_ = true;  // nothing left to wait on
      PcRequestEnding(kHangupExit);
      PcCheckEnding();
      return;
    }
    if (r == 0) {
      DecodeTimeout(decoder_, keys_);
      PushKeys(event);
      continue;
    }
    if (fds[1].revents != 0) TakeSignals(event);
    if (fds[0].revents != 0) ReadInput(event);
    if (PcEndingRequested()) PcCheckEnding();
  }
}

void TerminalHost::Busy() {
  if (NowMs() - lastFlushMs_ >= kMinFlushIntervalMs && decoder_.Pending.empty()) Flush();
}

int64_t TerminalHost::NowMs() { return ::NowMs(); }

void TerminalHost::Bell() {
  if (!terminalGone_) TtyWrite("\a");
}

void TerminalHost::Delay(int ms) {
  // A terminal plays no tones: its bell (rung once a tone is long enough to be a beep) sounds
  // by itself, so the program does not wait out the tone and the screen is not held back.
  if (Pc.ToneHz != 0) return;
  if (ms > 0) pausedMs_ += ms;
  Host::Delay(ms);
}

void TerminalHost::ConsoleLine(const std::string& line) {
  if (TtyTakenOver()) {
    console_.push_back(line);
    return;
  }
  std::string text = ConsoleText(line, writer_.Encoding) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void TerminalHost::LeaveTerminal() {
  if (!TtyTakenOver()) return;
  // An answer to the start-up query still on its way would land in the shell: take it first.
  int64_t until = NowMs() + kAnswerWaitMs;
  while (!terminalGone_ && !decoder_.AttributesAnswered && NowMs() < until) {
    struct pollfd p = {TtyFd(), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(until - NowMs())) <= 0) break;
    char buf[256];
    ssize_t n = read(TtyFd(), buf, sizeof buf);
    if (n <= 0) break;
    DecodeKeys(decoder_, std::string_view(buf, static_cast<size_t>(n)), keys_);
  }
  keys_.clear();
  TtyRestore();
}

void TerminalHost::Exit(int code) {
  PcFlushPrinter();
  LeaveTerminal();
  // The console may be the terminal that stalled: each line waits for it only a moment.
  std::fflush(stdout);
  for (const std::string& line : console_) {
    TtyWriteConsole(ConsoleText(line, writer_.Encoding) + "\n");
  }
  console_.clear();
  std::fflush(stdout);
  std::exit(code);
}
