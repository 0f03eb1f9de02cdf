// Where a job goes without --printer: the CUPS default destination when a CUPS server answers
// (a listener of the test's own stands for it), else a PDF beside the text.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/default_printer.h"
#include "support/temp_dir.h"

namespace {

// A TCP listener on a free loopback port; Port() 0 when none could be made.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      return;
    }
    port_ = ntohs(a.sin_port);
  }
  ~Listener() {
    if (fd_ >= 0) close(fd_);
  }
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct ServerEnv {
  explicit ServerEnv(const std::string& server) { setenv("CUPS_SERVER", server.c_str(), 1); }
  ~ServerEnv() { unsetenv("CUPS_SERVER"); }
};

TEST(DefaultPrinter, CupsWhenAServerAnswersElsePdf) {
  Listener open;
  ASSERT_NE(open.Port(), 0);
  int closedPort = 0;
  {
    Listener gone;
    closedPort = gone.Port();
  }
  TempDir dir;
  const std::string sock = dir / "cups.sock";
  const int u = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un ua{};
  ua.sun_family = AF_UNIX;
  std::strcpy(ua.sun_path, sock.c_str());
  ASSERT_EQ(bind(u, reinterpret_cast<sockaddr*>(&ua), sizeof ua), 0);
  ASSERT_EQ(listen(u, 4), 0);
  const struct {
    std::string Server, Target;
  } cases[] = {
      {"127.0.0.1:" + std::to_string(open.Port()), "cups:"},
      {"127.0.0.1:" + std::to_string(open.Port()) + "/version=1.1", "cups:"},
      {"[::1]:" + std::to_string(closedPort), "pdf:"},
      {"127.0.0.1:" + std::to_string(closedPort), "pdf:"},
      {sock, "cups:"},
      {dir / "no.sock", "pdf:"},
      {"no-such-host.invalid", "pdf:"},
  };
  for (const auto& c : cases) {
    ServerEnv env(c.Server);
    EXPECT_EQ(CupsServerAddress(), c.Server);
    EXPECT_EQ(DefaultPrinterTarget(), c.Target) << c.Server;
  }
  close(u);
}

}  // namespace

#include <filesystem>
#include <thread>

#include "pty_session.h"

namespace {

// The built editor without --printer and no CUPS server: File: Print writes letter.pdf beside
// the text and says so; no lpt1.prn appears.
TEST(DefaultPrinter, WithoutCupsTheJobIsAPdfBesideTheText) {
  TempDir dir;
  dir.Write("letter.txt", "Dear Ann,\r\nthe roses bloom.\r\n");
  int closedPort = 0;
  {
    Listener gone;
    closedPort = gone.Port();
  }
  PtySession s;
  if (!s.Start(dir.Path(), {"letter.txt"},
               {"HOME=" + dir.Path(), "CUPS_SERVER=127.0.0.1:" + std::to_string(closedPort)})) {
    GTEST_SKIP() << s.Error;
  }
  ASSERT_TRUE(s.WaitFor("Press any key")) << s.Output;
  s.Send(" ");
  s.Quiet();
  const size_t from = s.Output.size();
  s.Send("\x1b");
  s.Quiet();
  s.Send("fp");
  s.Quiet();
  s.Send("\r");  // the name offered: the text's own
  ASSERT_TRUE(s.WaitFor("Printing to letter.pdf", from)) << s.Output.substr(from);
  for (int i = 0; i < 200 && !std::filesystem::exists(dir / "letter.pdf"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s.ReadSome(0);
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "letter.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "lpt1.prn"));
  s.Send("\x1b\x1b");
  s.Quiet();
  s.Send("\x0bx");
  EXPECT_NE(s.WaitExit(), -1) << "still running";
}

}  // namespace
