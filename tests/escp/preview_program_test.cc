// yorla-render --preview on a terminal of the test's own (a pseudo-terminal whose other end the
// test holds, answering the questions as a real terminal would): sixels for a terminal that
// lists them, kitty graphics for one that answers the kitty query, character cells for one
// that does neither; PgDn turns the page and ESC ends with exit status 0.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "escp/preview_terminal.h"
#include "support/temp_dir.h"

namespace {

struct PreviewOnPty {
  pid_t Pid = -1;
  int Master = -1;
  std::string Output;

  bool Start(const std::string& job) {
    struct winsize ws = {25, 80, 0, 0};
    Pid = forkpty(&Master, nullptr, nullptr, &ws);
    if (Pid < 0) return false;
    if (Pid == 0) {
      std::string program = std::string(YORLA_BUILD_DIR) + "/yorla-render";
      execl(program.c_str(), program.c_str(), "--preview", "--title=TWO.TXT", job.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    return true;
  }
  // Reads until the output holds `text` (10 s at most).
  bool ReadUntil(const std::string& text) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Output.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > limit) return false;
      pollfd p{Master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[65536];
      ssize_t n = read(Master, buf, sizeof buf);
      if (n <= 0) return false;
      Output.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  void Send(const std::string& bytes) { (void)!write(Master, bytes.data(), bytes.size()); }
  int Wait() {
    int status = -1;
    for (int i = 0; i < 100; ++i) {
      char buf[4096];
      pollfd p{Master, POLLIN, 0};
      if (poll(&p, 1, 50) > 0 && read(Master, buf, sizeof buf) <= 0) break;
      if (waitpid(Pid, &status, WNOHANG) == Pid) return status;
    }
    waitpid(Pid, &status, 0);
    return status;
  }
  ~PreviewOnPty() {
    if (Master >= 0) close(Master);
  }
};

TEST(PreviewProgram, DrawsAsTheTerminalAnswers) {
  TempDir dir;
  dir.Write("two.prn", std::string("\x1bW\x01Heading\x1bW\x00\r\nText\r\n\x0cPage two\r\n\x0c", 33));
  const struct {
    const char* Name;
    std::string Answer;
    std::string Drawn;  // what the page is drawn with
    std::string NotDrawn;
  } cases[] = {
      {"sixel", "\x1b[6;20;10t\x1b[?63;1;2;4;6c", "\x1bP", "\xe2\xa0"},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;22c", "\x1b_Ga=", "\x1bP"},
      {"cells", "\x1b[?1;2c", "\xe2\xa0", "\x1bP"},  // braille shapes (U+28xx)
  };
  for (const auto& c : cases) {
    PreviewOnPty p;
    ASSERT_TRUE(p.Start(dir / "two.prn")) << c.Name;
    ASSERT_TRUE(p.ReadUntil(escp::kPreviewQuestions)) << c.Name << ": no questions asked";
    p.Send(c.Answer);
    ASSERT_TRUE(p.ReadUntil("Page 1 of 2")) << c.Name;
    size_t page1 = p.Output.find(escp::kPreviewQuestions);
    std::string drawn = p.Output.substr(page1);
    EXPECT_NE(drawn.find(c.Drawn), std::string::npos) << c.Name;
    EXPECT_EQ(drawn.find(c.NotDrawn), std::string::npos) << c.Name;
    p.Send("\x1b[6~");
    EXPECT_TRUE(p.ReadUntil("Page 2 of 2")) << c.Name;
    p.Send("\x1b");
    int status = p.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.Name << " " << status;
  }
}

}  // namespace
