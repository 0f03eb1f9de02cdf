// Starting a program of the editor's own as a child process (posix_spawn).
#include "platform/spawn_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

// Builds a null-terminated argument array, the descriptor actions and the signal attributes, then
// hands them to posix_spawn with the editor's own environment; the parent's streams and signal
// state stay as they were.
extern char** environ;

SpawnedRec SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                        const SpawnPlanRec& plan) {
  // argv holds pointers into these strings, so the vector is filled before they are taken and must
  // live until posix_spawn returns.
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&files, plan.Input, STDIN_FILENO);
  if (plan.Output >= 0) {
    posix_spawn_file_actions_adddup2(&files, plan.Output, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Exec keeps ignored signals ignored and blocked ones blocked, so both are reset or the child
  // would inherit them.
  sigset_t everySignal, none;
  sigfillset(&everySignal);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &everySignal);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (plan.OwnSession) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attr, flags);
  SpawnedRec child;
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return child;
  child.Pid = pid;
  // A failed syscall gives -1, so PidFd can be -1 while Pid is valid.
  child.PidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  return child;
}
