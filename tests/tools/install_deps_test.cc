// tools/install-deps decides what to install and how: every package there or some missing,
// as root, with a sudo that needs no password, or with neither. It runs with a PATH of
// stand-ins only: dpkg-query answers from a list of installed packages, apt-get and sudo
// write what they were asked into a log (apt-get install adds its packages to the list),
// id tells the user id the case gives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

const std::string kScript = std::string(YORLA_SOURCE_DIR) + "/tools/install-deps";

enum class Sudo { kNone, kPasswordless, kAsksPassword };

// The stand-ins, each a POSIX shell script using builtins only (PATH holds nothing else).
const char* const kDpkgQuery = R"(#!/bin/sh
# dpkg-query -W -f=FORMAT PACKAGE...: "ii |NAME" for each installed one.
rc=0
for p in "$@"; do
  case $p in -*) continue ;; esac
  found=
  while read -r q; do [ "$q" = "$p" ] && found=1; done < "$FAKE_STATE"
  if [ -n "$found" ]; then echo "ii |$p"; else echo "dpkg-query: no packages found matching $p" >&2; rc=1; fi
done
exit $rc
)";
const char* const kAptGet = R"(#!/bin/sh
echo "apt-get $*" >> "$FAKE_LOG"
[ -z "$FAKE_APT_FAILS" ] || exit 100
[ "$1" = install ] || exit 0
shift
skip=
for p in "$@"; do
  if [ -n "$skip" ]; then skip=; continue; fi
  case $p in -o) skip=1 ;; -*) ;; *) echo "$p" >> "$FAKE_STATE" ;; esac
done
)";
const char* const kSudo = R"(#!/bin/sh
echo "sudo $*" >> "$FAKE_LOG"
if [ "$FAKE_SUDO" != passwordless ]; then echo "sudo: a password is required" >&2; exit 1; fi
[ "$1" = -n ] && shift
[ "$1" = true ] && exit 0
exec "$@"
)";
const char* const kId = R"(#!/bin/sh
[ "$1" = -u ] && echo "$FAKE_UID"
)";

// The packages of the groups, as the script lists them.
std::vector<std::string> Packages(const std::string& groups) {
  std::vector<std::string> out;
  FILE* p = popen(("'" + kScript + "' --list " + groups).c_str(), "r");
  if (p == nullptr) return out;
  char line[256];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    out.push_back(s);
  }
  pclose(p);
  return out;
}

struct Outcome {
  int Status;          // the script's exit status
  std::string Output;  // what it wrote to stdout and stderr
  std::string Log;     // the calls of apt-get and sudo, one a line
};

// Runs the script for GROUPS with the stand-ins, the packages INSTALLED and the given user.
class Machine {
 public:
  Machine(const std::vector<std::string>& installed, bool root, Sudo sudo, bool aptFails = false)
      : root_(root), sudo_(sudo), aptFails_(aptFails) {
    std::string state;
    for (const std::string& p : installed) state += p + "\n";
    dir_.Write("state", state);
    dir_.Write("log", "");
    Tool("dpkg-query", kDpkgQuery);
    Tool("apt-get", kAptGet);
    Tool("id", kId);
    if (sudo != Sudo::kNone) Tool("sudo", kSudo);
    // apt-get runs through env, which the real one is.
    EXPECT_EQ(symlink("/usr/bin/env", (dir_ / "bin/env").c_str()), 0);
  }

  Outcome Install(const std::string& groups) {
    dir_.Write("log", "");
    std::string command = "env -i PATH='" + dir_ / "bin" + "' FAKE_STATE='" + dir_ / "state" +
                          "' FAKE_LOG='" + dir_ / "log" + "' FAKE_UID=" + (root_ ? "0" : "1000") +
                          " FAKE_SUDO=" +
                          (sudo_ == Sudo::kPasswordless ? "passwordless" : "password") +
                          (aptFails_ ? " FAKE_APT_FAILS=1" : "") + " /bin/bash '" + kScript +
                          "' " + groups + " >'" + dir_ / "out" + "' 2>&1";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir_.Read("out"), dir_.Read("log")};
  }

 private:
  void Tool(const std::string& name, const char* text) {
    dir_.Write("bin/" + name, text);
    EXPECT_EQ(chmod((dir_ / ("bin/" + name)).c_str(), 0755), 0);
  }

  TempDir dir_;
  bool root_;
  Sudo sudo_;
  bool aptFails_;
};

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::vector<std::string> Without(std::vector<std::string> all, const std::set<std::string>& gone) {
  std::vector<std::string> out;
  for (const std::string& p : all)
    if (!gone.count(p)) out.push_back(p);
  return out;
}

const std::string kInstallOptions =
    "-y -q -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold";

struct Case {
  const char* What;
  std::string Groups;                // the command line
  std::set<std::string> Missing;     // taken out of the groups' packages
  bool Root;
  Sudo With;
  int Status;                        // expected exit status
  std::string Log;                   // expected calls of apt-get and sudo
  std::string Message;               // expected in the output ("" for no output at all)
};

TEST(InstallDeps, DecidesByWhatIsMissingAndWhoRunsIt) {
  const std::string hunspell = "libhunspell-dev libcairo2-dev";
  const Case cases[] = {
      {"all there, root", "run", {}, true, Sudo::kPasswordless, 0, "", ""},
      {"all there, passwordless sudo", "run test", {}, false, Sudo::kPasswordless, 0, "", ""},
      {"all there, neither", "run test bench", {}, false, Sudo::kAsksPassword, 0, "", ""},
      {"some missing, root", "run", {"libhunspell-dev", "libcairo2-dev"}, true, Sudo::kNone, 0,
       "apt-get update -q\napt-get install " + kInstallOptions + " " + hunspell + "\n",
       "installing " + hunspell},
      {"some missing, passwordless sudo", "run", {"libhunspell-dev", "libcairo2-dev"}, false,
       Sudo::kPasswordless, 0,
       "sudo -n true\nsudo -n apt-get update -q\napt-get update -q\n"
       "sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install " + kInstallOptions + " " +
           hunspell + "\napt-get install " + kInstallOptions + " " + hunspell + "\n",
       "installing " + hunspell},
      {"some missing, sudo asks a password", "run", {"libhunspell-dev", "libcairo2-dev"}, false,
       Sudo::kAsksPassword, 1, "sudo -n true\n",
       "Missing Debian packages: " + hunspell + ". Install them with: sudo apt-get install " +
           hunspell + "\n"},
      {"some missing, no sudo at all", "run", {"libcairo2-dev"}, false, Sudo::kNone, 1, "",
       "Missing Debian packages: libcairo2-dev. Install them with: su -c 'apt-get install "
       "libcairo2-dev'\n"},
      {"only the test group's missing, root", "run test", {"googletest", "tmux"}, true,
       Sudo::kNone, 0,
       "apt-get update -q\napt-get install " + kInstallOptions + " googletest tmux\n",
       "installing googletest tmux"},
      {"a test package missing is not run's business", "run", {"googletest"}, false,
       Sudo::kAsksPassword, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Machine m(Without(Packages(c.Groups), c.Missing), c.Root, c.With);
    Outcome r = m.Install(c.Groups);
    EXPECT_EQ(r.Status, c.Status) << r.Output;
    EXPECT_EQ(r.Log, c.Log);
    if (c.Message.empty()) {
      EXPECT_EQ(r.Output, "");
    } else {
      EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
    }
  }
}

TEST(InstallDeps, SecondRunCallsNoApt) {
  Machine m(Without(Packages("run"), {"libcups2-dev"}), true, Sudo::kNone);
  Outcome first = m.Install("run");
  EXPECT_EQ(first.Status, 0) << first.Output;
  EXPECT_NE(first.Log.find("install"), std::string::npos);
  Outcome second = m.Install("run");
  EXPECT_EQ(second.Status, 0) << second.Output;
  EXPECT_EQ(second.Log, "");
  EXPECT_EQ(second.Output, "");
}

TEST(InstallDeps, FailedInstallFailsTheCommand) {
  Machine m(Without(Packages("run"), {"cmake"}), true, Sudo::kNone, /*aptFails=*/true);
  Outcome r = m.Install("run");
  EXPECT_NE(r.Status, 0) << r.Output;
}

TEST(InstallDeps, GroupsAreKnownAndPackagesNamedOnce) {
  std::vector<std::string> all = Packages("run test bench");
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << Join(all);
  for (const char* p : {"cmake", "libhunspell-dev", "googletest", "clang", "libbenchmark-dev"})
    EXPECT_NE(std::find(all.begin(), all.end(), p), all.end()) << p;
  Machine m({}, true, Sudo::kNone);
  Outcome r = m.Install("everything");
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Log, "");
}

}  // namespace
